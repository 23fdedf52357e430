#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>

namespace vellumo {

// Conversions between a capture overlay's logical coordinates and the native pixels of the frozen
// screen. A screen's top-left corner has the same value in both (Qt scales about the screen's origin),
// so a point on a screen with pixel ratio r is origin + (local point x r) in native pixels.
class CaptureGeometry {
public:
    static QPoint toNative(const QPointF &local, qreal pixelRatio, const QPoint &screenOrigin);
    static QRectF toLocal(const QRect &native, qreal pixelRatio, const QPoint &screenOrigin);
    // The native rectangle spanned by a drag from `from` to `to` (local points, in any direction): a
    // drag of 400 x 300 logical pixels on a screen of ratio 2 is 800 x 600 native pixels.
    static QRect selection(const QPointF &from, const QPointF &to, qreal pixelRatio,
                           const QPoint &screenOrigin);
};

} // namespace vellumo
