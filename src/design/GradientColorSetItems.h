#pragma once

#include <QColor>
#include <QList>

#include <array>

namespace vellumo {

// The 66 gradient presets of the gradients strip: pairs of colours, the first at the gradient's start,
// the second at its end. Entries 17 and 18, and 19 and 21, hold the same pair; the second colours of
// entries 10 and 55 are translucent.
class GradientColorSetItems {
public:
    static constexpr int count = 66;
    static const std::array<std::array<QColor, 2>, count> &items();
    // The two colours of entry `index` as a gradient colour list; empty outside the list.
    static QList<QColor> colors(int index);
};

} // namespace vellumo
