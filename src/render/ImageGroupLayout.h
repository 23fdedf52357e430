#pragma once

#include "Design.h"
#include "DeviceCatalogue.h"

#include <QRectF>
#include <QTransform>

namespace vellumo {

// Where the parts of the image group sit for one design: the group's rectangle on the canvas, the image
// box with its frame and the image inside it, the watermark label, and the transformations from the
// group's local coordinates (origin at the image box's top-left corner) to canvas coordinates. Shared
// by the renderer and the on-screen canvas, which hit-tests and maps drags with it.
struct ImageGroupLayout {
    // The group is drawn at all: there is media and it is visible.
    bool present = false;
    double margin = 0;
    // The group including its margin, in canvas coordinates; what an image-group render covers.
    QRectF groupRect;
    // The image box in local coordinates: (0, 0, width, height).
    QRectF boxRect;
    // The image inside the frame, local coordinates, in its turned orientation. With a device mockup,
    // the mockup's place: the whole box.
    QRectF imageRect;
    // The mockup drawn around the image; null when none is shown (also for a name the catalogue does not
    // know, which shows the image plainly).
    const Device *device = nullptr;
    // Device frame units to local coordinates: the mockup upright, turned by the quarter turns about its
    // centre and fitted into the box.
    QTransform deviceTransform;
    double borderWidth = 0;
    double radius = 0;
    int quarterTurns = 0; // 0..3, clockwise
    // The shorter side of the (turned) media size, which divides the tilt.
    double shorterMediaSide = 0;
    // The watermark label in local coordinates; null when it is not shown.
    QRectF labelRect;
    // Local to canvas through the rotation and the tilt only: the coordinates in which drags are
    // measured (the scale is painted inside them).
    QTransform gestureTransform;
    // Local to canvas with everything: scale about the alignment point, tilt, rotation, placement.
    QTransform transform;

    static ImageGroupLayout compute(const Design &design);

    // The margin around the image box: 30, plus 25 for the watermark.
    static double marginFor(const Design &design);

    // The perspective tilt as a projective transform of the z = 0 plane, about the origin: the 4 x 4
    // matrix (perspective entry 0.001 at row 3, column 2, then rotations about X and Y) reduced to its
    // rows and columns 0, 1 and 3.
    static QTransform tiltTransform(QPointF tilt, double shorterMediaSide);

    // Size of the watermark label (logical pixels) for a text on a canvas whose longer side is `longer`.
    static QSizeF labelSize(const QString &text, double longer);
};

} // namespace vellumo
