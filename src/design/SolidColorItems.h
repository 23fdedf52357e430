#pragma once

#include <QColor>

#include <array>

namespace vellumo {

// The 36 colours of the colours strip: black, white, the 16 accent colours (A200) and the 18 primary
// colours (500) of the Material Design palette. The strip shows the picker in the place of entry 0
// (black), which is therefore reached through the picker only.
class SolidColorItems {
public:
    static constexpr int count = 36;
    static const std::array<QColor, count> &items();
};

} // namespace vellumo
