#include "SolidColorItems.h"

namespace vellumo {

const std::array<QColor, SolidColorItems::count> &SolidColorItems::items()
{
    static const std::array<QColor, count> list{{
        QColor::fromRgba(0xFF000000), // black
        QColor::fromRgba(0xFFFFFFFF), // white
        QColor::fromRgba(0xFFFF5252), // red A200
        QColor::fromRgba(0xFFFF4081), // pink A200
        QColor::fromRgba(0xFFE040FB), // purple A200
        QColor::fromRgba(0xFF7C4DFF), // deep purple A200
        QColor::fromRgba(0xFF536DFE), // indigo A200
        QColor::fromRgba(0xFF448AFF), // blue A200
        QColor::fromRgba(0xFF40C4FF), // light blue A200
        QColor::fromRgba(0xFF18FFFF), // cyan A200
        QColor::fromRgba(0xFF64FFDA), // teal A200
        QColor::fromRgba(0xFF69F0AE), // green A200
        QColor::fromRgba(0xFFB2FF59), // light green A200
        QColor::fromRgba(0xFFEEFF41), // lime A200
        QColor::fromRgba(0xFFFFFF00), // yellow A200
        QColor::fromRgba(0xFFFFD740), // amber A200
        QColor::fromRgba(0xFFFFAB40), // orange A200
        QColor::fromRgba(0xFFFF6E40), // deep orange A200
        QColor::fromRgba(0xFFF44336), // red 500
        QColor::fromRgba(0xFFE91E63), // pink 500
        QColor::fromRgba(0xFF9C27B0), // purple 500
        QColor::fromRgba(0xFF673AB7), // deep purple 500
        QColor::fromRgba(0xFF3F51B5), // indigo 500
        QColor::fromRgba(0xFF2196F3), // blue 500
        QColor::fromRgba(0xFF03A9F4), // light blue 500
        QColor::fromRgba(0xFF00BCD4), // cyan 500
        QColor::fromRgba(0xFF009688), // teal 500
        QColor::fromRgba(0xFF4CAF50), // green 500
        QColor::fromRgba(0xFF8BC34A), // light green 500
        QColor::fromRgba(0xFFCDDC39), // lime 500
        QColor::fromRgba(0xFFFFEB3B), // yellow 500
        QColor::fromRgba(0xFFFFC107), // amber 500
        QColor::fromRgba(0xFFFF9800), // orange 500
        QColor::fromRgba(0xFFFF5722), // deep orange 500
        QColor::fromRgba(0xFF795548), // brown 500
        QColor::fromRgba(0xFF607D8B), // blue grey 500
    }};
    return list;
}

} // namespace vellumo
