#pragma once

#include <QPainterPath>
#include <QRectF>

#include <algorithm>
#include <array>

namespace vellumo {

// A rectangle with round corners as a path; the radius is kept within half the shorter side, and no
// radius gives the plain rectangle.
inline QPainterPath roundedRectPath(const QRectF &rect, double radius)
{
    QPainterPath path;
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (r > 0)
        path.addRoundedRect(rect, r, r);
    else
        path.addRect(rect);
    return path;
}

// Squares of `side` in the four corners of `rect`: what a change of the corners' rounding can reach.
inline std::array<QRectF, 4> cornerSquares(const QRectF &rect, double side)
{
    const QSizeF size(side, side);
    return {QRectF(rect.topLeft(), size), QRectF(rect.topRight() - QPointF(side, 0), size),
            QRectF(rect.bottomLeft() - QPointF(0, side), size),
            QRectF(rect.bottomRight() - QPointF(side, side), size)};
}

} // namespace vellumo
