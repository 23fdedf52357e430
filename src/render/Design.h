#pragma once

#include "Alignment.h"
#include "DesignTypes.h"

#include "annotations/Annotation.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <array>

namespace vellumo {

struct LinearGradientSpec {
    QList<QColor> colors;
    QPointF begin;
    QPointF end;
    bool operator==(const LinearGradientSpec &) const = default;
};

struct RadialGradientSpec {
    QList<QColor> colors;
    QPointF center;
    double radius = 0.5; // fraction of the shorter side of the painted box
    bool operator==(const RadialGradientSpec &) const = default;
};

using ColorMatrix = std::array<double, 20>;
inline constexpr ColorMatrix identityColorMatrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

// The decoded pictures a design refers to by its bytes and address. Nobody edits them: the picture
// resolver of the media layer fills them in before a design is rendered, and in the design state they
// stay empty.
struct DesignPictures {
    QImage media;      // from mediaBytes, premultiplied, in its original orientation; null until decoded
    QImage background; // from backgroundBytes (File) or backgroundUrl (Url); null until available
    bool operator==(const DesignPictures &) const = default;
};

// One design: the imported image, how it is placed and styled, the canvas, the background, the watermark,
// the filter and the device frame. The values a default-constructed Design holds are the design's
// defaults, here and nowhere else: a new editor starts from them and a reset returns to them. Lengths are
// logical pixels of the canvas, radii and the image frame in thousandths (see the field comments),
// opacities and scales in percent.
//
// Some fields are the editing input of others and are not painted: the gradient settings
// (gradientColors, linearAlignment, radialCenter, radialRadius) become linearGradient and radialGradient
// when the gradient is applied, autoGradient decides what an import does, and the bytes and the address
// are what the pictures are made from.
struct Design {
    MediaType mediaType = MediaType::None;
    QByteArray mediaBytes;  // the imported file as received
    QSizeF mediaSize{0, 0}; // pixel size of the decoded image, swapped on every odd quarter turn
    int mediaQuarterTurns = 0;
    bool mediaVisible = true;
    QPointF mediaAlignment = Alignment::center;
    double mediaScale = 90;
    double mediaOpacity = 100;
    double mediaRotation = 0; // degrees
    QPointF mediaTilt{0, 0};
    double mediaRadius = 25;      // per mille of the canvas's shorter side
    double mediaBorderWidth = 30; // per mille of the canvas's shorter side
    QColor mediaBorderColor = QColor::fromRgba(0xFFFFFFFF);

    QColor shadowColor = QColor::fromRgba(0xFF000000);
    double shadowOpacity = 30;
    double shadowBlur = 20;
    double shadowSpread = -10;
    double shadowDistance = 10;

    QSizeF canvasSize{1000, 1000};

    BackgroundType backgroundType = BackgroundType::None;
    bool backgroundVisible = true;
    QString backgroundUrl;
    QByteArray backgroundBytes; // the uploaded picture as received
    QString backgroundFit = QStringLiteral("cover");
    double backgroundRadius = 0;      // per mille of the canvas's longer side
    double backgroundBorderWidth = 0; // logical pixels
    QColor backgroundBorderColor = QColor::fromRgba(0xFFF5F5F5);
    QColor solidColor = QColor::fromRgba(0xFFFFFFFF);

    GradientType gradientType = GradientType::Linear;
    QList<QColor> gradientColors;
    bool autoGradient = false;
    // Built by appending: GCC warns wrongly about the constant array behind an initialiser list of points.
    QList<QPointF> linearAlignment = QList<QPointF>() << Alignment::bottomLeft << Alignment::topRight;
    QPointF radialCenter = Alignment::center;
    double radialRadius = 50; // percent; the radial gradient's radius is this / 50
    LinearGradientSpec linearGradient{{QColor::fromRgba(0xFFD558C8), QColor::fromRgba(0xFF24D292)},
                                      Alignment::centerLeft,
                                      Alignment::centerRight};
    RadialGradientSpec radialGradient{
        {QColor::fromRgba(0xFFD558C8), QColor::fromRgba(0xFF24D292)}, Alignment::center, 0.5};

    bool watermarkVisible = true;
    QString watermarkText;
    QPointF watermarkAlignment = Alignment::bottomLeft;

    // The photo filter by its name in the filter list (PhotoFilters); the name is its identity.
    QString filter = QStringLiteral("No Filter");

    bool deviceFrameEnabled = false;
    QString device = QStringLiteral("iphone-13-pro-max"); // an entry of the device catalogue
    DeviceOrientation deviceOrientation = DeviceOrientation::Auto;
    DeviceFit deviceFit = DeviceFit::Cover;

    // The drawn objects over the image group, in canvas coordinates; the drawing layer's list. They
    // belong to the image: the design state moves them with it when its place on the canvas changes.
    AnnotationList annotations;

    DesignPictures pictures;

    // An image is imported: its kind is set and its bytes are held.
    bool hasMedia() const { return mediaType != MediaType::None && !mediaBytes.isEmpty(); }
    // A colour or a gradient is a background on its own; pictures need their address or their bytes.
    bool hasBackground() const
    {
        switch (backgroundType) {
        case BackgroundType::None:
            return false;
        case BackgroundType::Solid:
        case BackgroundType::Gradient:
            return true;
        case BackgroundType::File:
        case BackgroundType::Url:
            break;
        }
        return !backgroundUrl.isEmpty() || !backgroundBytes.isEmpty();
    }

    bool operator==(const Design &) const = default;
};

} // namespace vellumo
