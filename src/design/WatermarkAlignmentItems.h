#pragma once

#include "design/AlignmentItem.h"
#include "render/Alignment.h"

#include <array>

namespace vellumo {

// Where the watermark label can stand: always above or below the image, never beside it.
inline constexpr std::array<AlignmentItem, 6> watermarkAlignmentItems{{
    {"topCenter", "north", Alignment::topCenter},
    {"topRight", "north_east", Alignment::topRight},
    {"bottomRight", "south_east", Alignment::bottomRight},
    {"bottomCenter", "south", Alignment::bottomCenter},
    {"bottomLeft", "south_west", Alignment::bottomLeft},
    {"topLeft", "north_west", Alignment::topLeft},
}};

} // namespace vellumo
