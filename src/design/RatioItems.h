#pragma once

#include <array>

namespace vellumo {

// One chip of the canvas panel's ratio row: the shown name and the ratio's two terms, width first.
struct RatioItem {
    const char *name;
    double width;
    double height;
};

// The ratio chips, in the order the panel shows them.
inline constexpr std::array<RatioItem, 4> ratioItems{{
    {"4:3", 4, 3},
    {"3:2", 3, 2},
    {"16:9", 16, 9},
    {"1:1", 1, 1},
}};

} // namespace vellumo
