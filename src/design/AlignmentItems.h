#pragma once

#include <QPointF>
#include <QString>

#include <array>

namespace vellumo {

// The eight directions of the gradient options, each a pair of alignments (begin, end) of a linear
// gradient, the icon of an arrow pointing from begin to end, and the name of its end alignment (the
// tooltip). In radial mode the same items put the centre at their end.
struct DirectionItem {
    QPointF begin;
    QPointF end;
    const char *icon;    // a ligature of the Material icon font
    const char *endName; // "topCenter", ...
};

class AlignmentItems {
public:
    static constexpr int count = 8;
    static const std::array<DirectionItem, count> &items();
};

} // namespace vellumo
