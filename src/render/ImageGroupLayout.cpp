#include "ImageGroupLayout.h"

#include "WatermarkLabel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vellumo {

double ImageGroupLayout::marginFor(const Design &design)
{
    return 30.0 + (design.watermarkVisible ? 25.0 : 0.0);
}

QTransform ImageGroupLayout::tiltTransform(QPointF tilt, double shorterMediaSide)
{
    if (shorterMediaSide <= 0)
        return {};
    const double ax = 0.3 / shorterMediaSide * tilt.y();
    const double ay = -0.3 / shorterMediaSide * tilt.x();

    // Column-vector 4 x 4 matrices: P (identity with P[3][2] = 0.001), then P * Rx(ax) * Ry(ay).
    using M4 = std::array<std::array<double, 4>, 4>;
    const auto mul = [](const M4 &a, const M4 &b) {
        M4 r{};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                for (int k = 0; k < 4; ++k)
                    r[i][j] += a[i][k] * b[k][j];
        return r;
    };
    M4 m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0.001, 1}}};
    const double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay);
    const M4 rx{{{1, 0, 0, 0}, {0, cx, -sx, 0}, {0, sx, cx, 0}, {0, 0, 0, 1}}};
    const M4 ry{{{cy, 0, sy, 0}, {0, 1, 0, 0}, {-sy, 0, cy, 0}, {0, 0, 0, 1}}};
    m = mul(mul(m, rx), ry);

    // A flat layer has z = 0, so column 2 never contributes and row 2 (the depth) is dropped. QTransform
    // multiplies row vectors, hence the transposition.
    return QTransform(m[0][0], m[1][0], m[3][0], m[0][1], m[1][1], m[3][1], m[0][3], m[1][3], m[3][3]);
}

QSizeF ImageGroupLayout::labelSize(const QString &text, double longer)
{
    return WatermarkLabel::size(text, longer);
}

ImageGroupLayout ImageGroupLayout::compute(const Design &d)
{
    ImageGroupLayout l;
    const double cw = d.canvasSize.width(), ch = d.canvasSize.height();
    const double shorter = std::min(cw, ch), longer = std::max(cw, ch);
    l.margin = marginFor(d);
    l.quarterTurns = ((d.mediaQuarterTurns % 4) + 4) % 4;

    // The image group is drawn around the decoded picture; a design whose picture is not in is drawn
    // without it.
    const bool hasPicture = !d.pictures.media.isNull();
    QSizeF natural = d.mediaSize;
    if (natural.isEmpty() && hasPicture) {
        natural = d.pictures.media.size();
        if (l.quarterTurns % 2 == 1)
            natural.transpose();
    }
    l.present = hasPicture && d.mediaVisible && !natural.isEmpty();
    if (natural.isEmpty())
        return l;
    l.shorterMediaSide = std::min(natural.width(), natural.height());

    // The frame and the rounding belong to the plain image box; a device mockup brings its own.
    if (!d.deviceFrameEnabled) {
        l.borderWidth = d.mediaBorderWidth != 0 ? d.mediaBorderWidth * shorter * 0.001 : 0.0;
        l.radius = d.mediaRadius * shorter * 0.001;
    }

    // A mockup takes the place of the image at its own natural size, upright before the quarter turns.
    QSizeF content = natural;
    if (d.deviceFrameEnabled && (l.device = DeviceCatalogue::find(d.device))) {
        content = l.device->frameSize;
        if (l.quarterTurns % 2 == 1)
            content.transpose();
    }

    // Natural size (one image pixel per logical pixel) unless the canvas less margins and frame is
    // smaller; then shrunk keeping the aspect ratio.
    const double availW = std::max(0.0, cw - 2 * l.margin - 2 * l.borderWidth);
    const double availH = std::max(0.0, ch - 2 * l.margin - 2 * l.borderWidth);
    const double fit = std::min({1.0, availW / content.width(), availH / content.height()});
    const QSizeF image = content * fit;
    l.imageRect = QRectF(QPointF(l.borderWidth, l.borderWidth), image);
    l.boxRect = QRectF(0, 0, image.width() + 2 * l.borderWidth, image.height() + 2 * l.borderWidth);
    if (l.device) {
        const QSizeF frame = l.device->frameSize;
        const QPointF centre = l.boxRect.center();
        l.deviceTransform = QTransform::fromTranslate(-frame.width() / 2, -frame.height() / 2) *
                            QTransform().rotate(90.0 * l.quarterTurns) * QTransform::fromScale(fit, fit) *
                            QTransform::fromTranslate(centre.x(), centre.y());
    }

    const QSizeF group(l.boxRect.width() + 2 * l.margin, l.boxRect.height() + 2 * l.margin);
    const QPointF groupPos = Alignment::pointIn(d.mediaAlignment, cw - group.width(), ch - group.height());
    l.groupRect = QRectF(groupPos, group);
    const QPointF boxPos = groupPos + QPointF(l.margin, l.margin);

    if (d.watermarkVisible && hasPicture) {
        // The label's point named by the alignment touches the same point of the box from inside, then
        // moves one and a half label heights outwards: down for the bottom positions, up otherwise.
        const QSizeF size = labelSize(d.watermarkText, longer);
        const QPointF anchor =
            Alignment::pointIn(d.watermarkAlignment, l.boxRect.width(), l.boxRect.height());
        QPointF topLeft = anchor - Alignment::pointIn(d.watermarkAlignment, size.width(), size.height());
        topLeft.ry() += (d.watermarkAlignment.y() >= 1.0 ? 1.5 : -1.5) * size.height();
        l.labelRect = QRectF(topLeft, size);
    }

    // Outside in: placement, rotation about the centre, tilt about the centre, scale about the alignment
    // point. QTransform composes row vectors, so the innermost step comes first in each product.
    const QPointF c = l.boxRect.center();
    const QPointF a = Alignment::pointIn(d.mediaAlignment, l.boxRect.width(), l.boxRect.height());
    const double k = d.mediaScale / 100.0;
    const QTransform scale = QTransform::fromTranslate(-a.x(), -a.y()) * QTransform::fromScale(k, k) *
                             QTransform::fromTranslate(a.x(), a.y());
    const QTransform tilt = QTransform::fromTranslate(-c.x(), -c.y()) *
                            tiltTransform(d.mediaTilt, l.shorterMediaSide) *
                            QTransform::fromTranslate(c.x(), c.y());
    const QTransform rotation = QTransform::fromTranslate(-c.x(), -c.y()) *
                                QTransform().rotate(d.mediaRotation) *
                                QTransform::fromTranslate(c.x(), c.y());
    l.gestureTransform = tilt * rotation * QTransform::fromTranslate(boxPos.x(), boxPos.y());
    l.transform = scale * l.gestureTransform;
    return l;
}

} // namespace vellumo
