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

    // A mockup takes the place of the image at its own natural size, upright (or on its side) before the
    // quarter turns.
    QSizeF content = natural;
    if (d.deviceFrameEnabled && (l.device = DeviceCatalogue::find(d.device))) {
        l.deviceLandscape = standsLandscape(d, *l.device);
        content = l.device->frameSize;
        if ((l.quarterTurns % 2 == 1) != l.deviceLandscape)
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

    // The picture in its original orientation: the media size is the turned one.
    const QSizeF original = l.quarterTurns % 2 == 1 ? natural.transposed() : natural;
    l.pictureSize = original;
    const QTransform pictureCentred =
        QTransform::fromTranslate(-original.width() / 2, -original.height() / 2);
    if (l.device) {
        const QSizeF frame = l.device->frameSize;
        const QPointF centre = l.boxRect.center();
        // On its side the device turns a quarter anticlockwise (its top to the left, as a phone is
        // usually held) and the picture a quarter clockwise within it, so that the picture stays upright.
        const double side = l.deviceLandscape ? -90.0 : 0.0;
        l.deviceTransform = QTransform::fromTranslate(-frame.width() / 2, -frame.height() / 2) *
                            QTransform().rotate(side + 90.0 * l.quarterTurns) *
                            QTransform::fromScale(fit, fit) *
                            QTransform::fromTranslate(centre.x(), centre.y());
        const QRectF screen = l.device->screen;
        const QSizeF lying = l.deviceLandscape ? original.transposed() : original;
        const double kx = screen.width() / lying.width(), ky = screen.height() / lying.height();
        const double k = d.deviceFit == DeviceFit::Fit ? std::min(kx, ky) : std::max(kx, ky);
        l.pictureToFrame = pictureCentred * QTransform().rotate(-side) * QTransform::fromScale(k, k) *
                           QTransform::fromTranslate(screen.center().x(), screen.center().y());
        l.pictureTransform = l.pictureToFrame * l.deviceTransform;
    } else {
        // One factor for both directions: the fit keeps the aspect ratio.
        const double f = image.width() / (l.quarterTurns % 2 == 1 ? original.height() : original.width());
        const QPointF centre = l.imageRect.center();
        l.pictureTransform = pictureCentred * QTransform().rotate(90.0 * l.quarterTurns) *
                             QTransform::fromScale(f, f) * QTransform::fromTranslate(centre.x(), centre.y());
    }

    const QSizeF group(l.boxRect.width() + 2 * l.margin, l.boxRect.height() + 2 * l.margin);
    const QPointF groupPos = Alignment::pointIn(d.mediaAlignment, cw - group.width(), ch - group.height());
    l.groupRect = QRectF(groupPos, group);
    const QPointF boxPos = groupPos + QPointF(l.margin, l.margin);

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
    const QTransform placement = QTransform::fromTranslate(boxPos.x(), boxPos.y());
    l.gestureTransform = tilt * rotation * placement;
    l.transform = scale * l.gestureTransform;
    l.flatTransform = scale * rotation * placement;

    if (d.watermarkVisible && hasPicture)
        placeLabel(l, d, scale * placement, longer);
    return l;
}

void ImageGroupLayout::placeLabel(ImageGroupLayout &l, const Design &d, const QTransform &toCanvas,
                                  double longer)
{
    // The label's point named by the alignment touches the same point of the box from inside, then moves
    // one and a half label heights outwards: down for the bottom positions, up otherwise.
    const auto place = [&](double sizedFor) {
        const QSizeF size = labelSize(d.watermarkText, sizedFor);
        const QPointF anchor =
            Alignment::pointIn(d.watermarkAlignment, l.boxRect.width(), l.boxRect.height());
        QPointF topLeft = anchor - Alignment::pointIn(d.watermarkAlignment, size.width(), size.height());
        topLeft.ry() += (d.watermarkAlignment.y() >= 1.0 ? 1.5 : -1.5) * size.height();
        return QRectF(topLeft, size);
    };
    l.labelLonger = longer;
    l.labelRect = place(longer);
    // On a thin canvas the image fills its height, and a label sized for the longer side would reach past
    // the canvas's edge: it is sized for a shorter side until it fits (as the group stands unturned; an
    // angle or a tilt may still carry it out).
    const QRectF canvas(QPointF(0, 0), d.canvasSize);
    const QRectF box = toCanvas.mapRect(l.boxRect);
    const bool below = d.watermarkAlignment.y() >= 1.0;
    const double x = d.watermarkAlignment.x();
    // Beyond the box's edge the label reaches 1.5 of its heights; across, its width from its anchor.
    const double room = below ? canvas.bottom() - box.bottom() : box.top() - canvas.top();
    const double across =
        x <= 0.0   ? canvas.right() - box.left()
        : x >= 1.0 ? box.right() - canvas.left()
                   : 2 * std::min(box.center().x() - canvas.left(), canvas.right() - box.center().x());
    // The text's metrics do not scale quite in proportion: a second step takes up what is left.
    for (int step = 0; step < 2; ++step) {
        const QRectF shown = toCanvas.mapRect(l.labelRect);
        if (shown.isEmpty() || canvas.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown))
            return;
        const double factor =
            std::min(room / (1.5 * shown.height()), across / shown.width()) * (step == 0 ? 1.0 : 0.97);
        if (factor >= 1.0 || l.labelLonger <= minimumLabelLonger)
            return;
        l.labelLonger = std::max(minimumLabelLonger, l.labelLonger * std::max(factor, 0.0));
        l.labelRect = place(l.labelLonger);
    }
}

std::optional<QTransform> ImageGroupLayout::pictureToCanvas(const Design &design)
{
    const ImageGroupLayout l = compute(design);
    if (l.imageRect.isEmpty() || l.boxRect.isEmpty())
        return std::nullopt;
    const QTransform t = l.pictureTransform * l.flatTransform;
    if (!t.isInvertible() || t.determinant() <= 0)
        return std::nullopt;
    return t;
}

std::optional<QTransform> ImageGroupLayout::imageMove(const Design &before, const Design &after)
{
    // The same bytes are usually the same array: compared by address first, not byte by byte.
    const QByteArray &a = before.mediaBytes, &b = after.mediaBytes;
    if (!(a.constData() == b.constData() && a.size() == b.size()) && a != b)
        return std::nullopt;
    const std::optional<QTransform> from = pictureToCanvas(before);
    const std::optional<QTransform> to = pictureToCanvas(after);
    if (!from || !to)
        return std::nullopt;
    return from->inverted() * *to;
}

bool ImageGroupLayout::standsLandscape(const Design &d, const Device &device)
{
    if (device.kind != DeviceKind::Phone && device.kind != DeviceKind::Tablet)
        return false;
    switch (d.deviceOrientation) {
    case DeviceOrientation::Portrait:
        return false;
    case DeviceOrientation::Landscape:
        return true;
    case DeviceOrientation::Auto:
        break;
    }
    const int turns = ((d.mediaQuarterTurns % 4) + 4) % 4;
    QSizeF original = d.mediaSize;
    if (original.isEmpty() && !d.pictures.media.isNull()) {
        original = d.pictures.media.size();
    } else if (turns % 2 == 1) {
        original.transpose();
    }
    return original.width() > original.height();
}

} // namespace vellumo
