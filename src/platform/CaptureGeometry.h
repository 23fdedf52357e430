#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRegion>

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

    // A window's picture without the desktop behind it. `crop` is the frozen screen inside `cropRect`
    // (native pixels). Where the window has pixels of its own with alpha (`own`, covering `ownRect`),
    // those are taken instead of the screen's, so its rounded corners and soft edges keep their
    // transparency; every pixel outside `shape` (when it is not empty) becomes transparent. The result
    // stays opaque RGB32 when nothing is transparent.
    static QImage windowAlone(const QImage &crop, const QRect &cropRect, const QRegion &shape,
                              const QImage &own, const QRect &ownRect);
};

} // namespace vellumo
