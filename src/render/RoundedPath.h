#pragma once

#include <QPainterPath>
#include <QRectF>

#include <algorithm>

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

} // namespace vellumo
