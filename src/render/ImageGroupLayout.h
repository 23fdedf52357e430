#pragma once

#include "Design.h"
#include "DeviceCatalogue.h"

#include <QRectF>
#include <QTransform>

#include <optional>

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
    // The mockup stands on its side (a phone or tablet turned to landscape).
    bool deviceLandscape = false;
    // Device frame units to local coordinates: the mockup upright (or on its side), turned by the
    // quarter turns about its centre and fitted into the box.
    QTransform deviceTransform;
    // The picture's size in its original orientation as the layout takes it (from the media size): the
    // units of the two transforms below.
    QSizeF pictureSize;
    // The picture's pixels, in its original orientation, to frame units: covering or fitted into the
    // screen, upright on the device whichever way the device stands.
    QTransform pictureToFrame;
    // The picture's pixels, in its original orientation, to local coordinates: where each pixel is drawn
    // in the box (through the mockup when there is one).
    QTransform pictureTransform;
    double borderWidth = 0;
    double radius = 0;
    int quarterTurns = 0; // 0..3, clockwise
    // The shorter side of the (turned) media size, which divides the tilt.
    double shorterMediaSide = 0;
    // The watermark label in local coordinates; null when it is not shown.
    QRectF labelRect;
    // The canvas side the label is sized for: the canvas's longer side, or less where the label would
    // not fit between the image and the canvas's edge (a thin banner).
    double labelLonger = 0;
    // Local to canvas through the rotation and the tilt only: the coordinates in which drags are
    // measured (the scale is painted inside them).
    QTransform gestureTransform;
    // Local to canvas with everything: scale about the alignment point, tilt, rotation, placement.
    QTransform transform;
    // Local to canvas without the tilt: scale, rotation and placement, a similarity.
    QTransform flatTransform;

    static ImageGroupLayout compute(const Design &design);

    // Whether a phone or tablet stands on its side for this design: as chosen, or, left to itself, when
    // the picture (before the quarter turns, which turn device and picture together) is wider than high.
    static bool standsLandscape(const Design &design, const Device &device);

    // Where the picture's pixels land on the canvas, leaving out the tilt: a similarity. None while the
    // design has no image of a size, or no room for it.
    static std::optional<QTransform> pictureToCanvas(const Design &design);
    // How a point on the image moves on the canvas from one design to the next (the canvas, the ratio,
    // the alignment, the scale, the angle, the quarter turns, the frame or the device changed): the
    // similarity that the drawn objects follow. None when the image is another one or either design has
    // no place for it.
    static std::optional<QTransform> imageMove(const Design &before, const Design &after);

    // The margin around the image box: 30, plus 25 for the watermark.
    static double marginFor(const Design &design);

    // The perspective tilt as a projective transform of the z = 0 plane, about the origin: the 4 x 4
    // matrix (perspective entry 0.001 at row 3, column 2, then rotations about X and Y) reduced to its
    // rows and columns 0, 1 and 3.
    static QTransform tiltTransform(QPointF tilt, double shorterMediaSide);

    // Size of the watermark label (logical pixels) for a text on a canvas whose longer side is `longer`.
    static QSizeF labelSize(const QString &text, double longer);

private:
    // The smallest canvas side a label is sized for (a 2-pixel text): below it there is nothing to read.
    static constexpr double minimumLabelLonger = 100;
    static void placeLabel(ImageGroupLayout &layout, const Design &design, const QTransform &toCanvas,
                           double longer);
};

} // namespace vellumo
