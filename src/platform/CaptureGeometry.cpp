/*
 * Maps points and rectangles between an overlay's local coordinates and native pixels, and cuts a
 * window's picture out of the frozen screen. Selections go through toNative, so both corners are
 * rounded alike. windowAlone works in native desktop coordinates and shifts them by the crop's
 * corner when painting.
 */
#include "CaptureGeometry.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace vellumo {

QPoint CaptureGeometry::toNative(const QPointF &local, qreal pixelRatio, const QPoint &screenOrigin)
{
    // Rounds to the nearest pixel: (10.3, 5) at ratio 1.5 on a screen at (1920, 0) gives (1935,
    // 8).
    return screenOrigin + (local * pixelRatio).toPoint();
}

QRectF CaptureGeometry::toLocal(const QRect &native, qreal pixelRatio, const QPoint &screenOrigin)
{
    return QRectF(QPointF(native.topLeft() - screenOrigin) / pixelRatio, QSizeF(native.size()) / pixelRatio);
}

QRect CaptureGeometry::selection(const QPointF &from, const QPointF &to, qreal pixelRatio,
                                 const QPoint &screenOrigin)
{
    const QPoint a = toNative(from, pixelRatio, screenOrigin);
    const QPoint b = toNative(to, pixelRatio, screenOrigin);
    // The corners are pixel edges, so the rectangle is |b - a| wide, not one more.
    return QRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()),
                 std::abs(b.y() - a.y()));
}

QImage CaptureGeometry::windowAlone(const QImage &crop, const QRect &cropRect, const QRegion &shape,
                                    const QImage &own, const QRect &ownRect)
{
    const QRect ownPart = own.isNull() ? QRect() : ownRect.intersected(cropRect);
    // An empty shape means nothing is cut away, not that everything is.
    const QRegion outside = shape.isEmpty() ? QRegion() : QRegion(cropRect) - shape;
    if (ownPart.isEmpty() && outside.isEmpty())
        return crop;
    QImage alone = crop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&alone);
    // Source mode replaces pixels, alpha included; the default blending would let the desktop show
    // through, and a transparent fill would change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!ownPart.isEmpty())
        painter.drawImage(ownPart.topLeft() - cropRect.topLeft(), own,
                          ownPart.translated(-ownRect.topLeft()));
    for (const QRect &rect : outside)
        painter.fillRect(rect.translated(-cropRect.topLeft()), Qt::transparent);
    painter.end();
    // One pixel with alpha below 255 is enough to return the ARGB copy; otherwise the crop goes
    // back as it came.
    for (int y = 0; y < alone.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(alone.constScanLine(y));
        for (int x = 0; x < alone.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return alone;
        }
    }
    return crop;
}

} // namespace vellumo
