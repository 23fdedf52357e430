#pragma once

#include "design/AlignmentItem.h"
#include "render/Alignment.h"

#include <array>

namespace vellumo {

// Where the image can sit on the canvas, in the order of the media panel's chips.
inline constexpr std::array<AlignmentItem, 9> mediaAlignmentItems{{
    {"center", "filter_center_focus", Alignment::center},
    {"topCenter", "north", Alignment::topCenter},
    {"topRight", "north_east", Alignment::topRight},
    {"centerRight", "east", Alignment::centerRight},
    {"bottomRight", "south_east", Alignment::bottomRight},
    {"bottomCenter", "south", Alignment::bottomCenter},
    {"bottomLeft", "south_west", Alignment::bottomLeft},
    {"centerLeft", "west", Alignment::centerLeft},
    {"topLeft", "north_west", Alignment::topLeft},
}};

} // namespace vellumo
