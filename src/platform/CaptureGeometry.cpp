/*
 * Maps between an overlay's logical points and native desktop pixels by scaling about the screen's
 * origin; a drag becomes a native rectangle by converting both ends first.
 */
#include "CaptureGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace vellumo {

// Rounds to the nearest pixel after scaling: x 10.3 at ratio 1.5 is 15.45, so 15 pixels right of
// the origin.
QPoint CaptureGeometry::toNative(const QPointF &local, qreal pixelRatio, const QPoint &screenOrigin)
{
    return screenOrigin + (local * pixelRatio).toPoint();
}

QRectF CaptureGeometry::toLocal(const QRect &native, qreal pixelRatio, const QPoint &screenOrigin)
{
    return QRectF(QPointF(native.topLeft() - screenOrigin) / pixelRatio, QSizeF(native.size()) / pixelRatio);
}

// Taking the smaller coordinate as the corner lets a drag run in any direction.
QRect CaptureGeometry::selection(const QPointF &from, const QPointF &to, qreal pixelRatio,
                                 const QPoint &screenOrigin)
{
    const QPoint a = toNative(from, pixelRatio, screenOrigin);
    const QPoint b = toNative(to, pixelRatio, screenOrigin);
    // The corners are pixel edges, so the rectangle is |b - a| wide, not one more.
    return QRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()),
                 std::abs(b.y() - a.y()));
}

} // namespace vellumo
