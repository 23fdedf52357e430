#pragma once

#include <QPointF>

namespace vellumo {

// A point of a box given by x and y from -1 (left, top) to 1 (right, bottom), and the nine named points.
namespace Alignment {
inline constexpr QPointF topLeft{-1, -1};
inline constexpr QPointF topCenter{0, -1};
inline constexpr QPointF topRight{1, -1};
inline constexpr QPointF centerLeft{-1, 0};
inline constexpr QPointF center{0, 0};
inline constexpr QPointF centerRight{1, 0};
inline constexpr QPointF bottomLeft{-1, 1};
inline constexpr QPointF bottomCenter{0, 1};
inline constexpr QPointF bottomRight{1, 1};

// The point of a box of the given size that an alignment names, in the box's coordinates.
inline QPointF pointIn(QPointF alignment, double width, double height)
{
    return {(alignment.x() + 1.0) * width / 2.0, (alignment.y() + 1.0) * height / 2.0};
}
} // namespace Alignment

} // namespace vellumo
