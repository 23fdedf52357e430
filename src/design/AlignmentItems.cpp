/*
 * Holds the one constant table of gradient directions; callers address its rows by index and get
 * the same array on every call.
 */
#include "AlignmentItems.h"

#include "render/Alignment.h"

namespace vellumo {

const std::array<DirectionItem, AlignmentItems::count> &AlignmentItems::items()
{
    using namespace Alignment;
    // Rows run clockwise from north, so the opposite direction is four places on: 0 is north, 4 is
    // south.
    static const std::array<DirectionItem, count> list{{
        {bottomCenter, topCenter, "north", "topCenter"},
        {bottomLeft, topRight, "north_east", "topRight"},
        {centerLeft, centerRight, "east", "centerRight"},
        {topLeft, bottomRight, "south_east", "bottomRight"},
        {topCenter, bottomCenter, "south", "bottomCenter"},
        {topRight, bottomLeft, "south_west", "bottomLeft"},
        {centerRight, centerLeft, "west", "centerLeft"},
        {bottomRight, topLeft, "north_west", "topLeft"},
    }};
    return list;
}

} // namespace vellumo
