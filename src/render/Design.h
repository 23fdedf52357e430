#pragma once

#include "Alignment.h"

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

// A plain copy of everything the renderer needs to paint one design: the values of the design state plus
// the decoded pictures. Lengths are logical pixels of the canvas, radii and the image frame in thousandths
// (see the field comments), opacities and scales in percent.
struct Design {
    // The image. `media` is the decoded picture in its original orientation; `mediaSize` is already
    // swapped for odd quarter turns.
    QImage media;
    QSizeF mediaSize;
    bool hasMedia = false;
    int mediaQuarterTurns = 0;
    bool mediaVisible = true;
    QPointF mediaAlignment = Alignment::center;
    double mediaScale = 90;
    double mediaOpacity = 100;
    double mediaRotation = 0;
    QPointF mediaTilt;
    double mediaRadius = 25;      // per mille of the canvas's shorter side
    double mediaBorderWidth = 30; // per mille of the canvas's shorter side
    QColor mediaBorderColor = Qt::white;

    QColor shadowColor = Qt::black;
    double shadowOpacity = 30;
    double shadowBlur = 20;
    double shadowSpread = -10;
    double shadowDistance = 10;

    QSizeF canvasSize{1000, 1000};

    // The background. `backgroundImage` is the decoded picture of a "file" or "url" background, or null
    // while it is not available.
    QString backgroundType;
    bool backgroundVisible = true;
    QString backgroundUrl;
    QImage backgroundImage;
    QString backgroundFit = QStringLiteral("cover");
    double backgroundRadius = 0;      // per mille of the canvas's longer side
    double backgroundBorderWidth = 0; // logical pixels
    QColor backgroundBorderColor = QColor(0xFF, 0xF5, 0xF5, 0xF5);
    QColor solidColor = Qt::white;
    QString gradientType = QStringLiteral("linear");
    LinearGradientSpec linearGradient;
    RadialGradientSpec radialGradient;

    bool watermarkVisible = true;
    QString watermarkText;
    QPointF watermarkAlignment = Alignment::bottomLeft;

    // The photo filter, by its index in the filter list (PhotoFilters); 0 is "No Filter". The renderer
    // takes the folded matrix from the list, so the index is the only place the choice is held.
    int filter = 0;

    bool deviceFrameEnabled = false;
    QString device;

    bool operator==(const Design &) const = default;
};

} // namespace vellumo
