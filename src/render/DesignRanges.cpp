#include "DesignRanges.h"

#include <array>

namespace vellumo {

namespace {

// Points are checked per coordinate: a size's sides, a tilt's two angles of drag.
constexpr std::array ranges{
    NumberRange{"mediaScale", 25, 95},
    NumberRange{"mediaOpacity", 20, 100},
    NumberRange{"mediaRotation", -180, 180},
    NumberRange{"mediaRadius", 0, 100},
    NumberRange{"mediaBorderWidth", 0, 100},
    NumberRange{"shadowOpacity", 0, 100},
    NumberRange{"shadowBlur", 0, 200},
    NumberRange{"shadowSpread", -20, 100},
    NumberRange{"shadowDistance", 0, 200},
    NumberRange{"backgroundRadius", 0, 100},
    NumberRange{"backgroundBorderWidth", 0, 100},
    NumberRange{"radialRadius", 0, 100},
    // The tilt follows the pointer without a stop; a drag across any screen stays far inside this.
    NumberRange{"mediaTilt", -100000, 100000},
    // Turns accumulate, only their remainder by 4 counts.
    NumberRange{"mediaQuarterTurns", -100000, 100000},
    NumberRange{"mediaSize", 0, DesignRanges::maxSide},
    // The canvas has its own check where a file is read (validCanvas), with the same largest side.
    NumberRange{"mediaAlignment", -1, 1},
    NumberRange{"watermarkAlignment", -1, 1},
    NumberRange{"radialCenter", -1, 1},
    NumberRange{"linearAlignment", -1, 1},
    NumberRange{"linearGradient", -1, 1},
    // The centre; the radius is radialRadius / 50.
    NumberRange{"radialGradient", -1, 1},
    NumberRange{"radialGradient.radius", 0, 2},
};

} // namespace

std::span<const NumberRange> DesignRanges::table()
{
    return ranges;
}

std::optional<NumberRange> DesignRanges::of(QAnyStringView field)
{
    for (const NumberRange &r : ranges) {
        if (QAnyStringView::compare(field, QLatin1StringView(r.field)) == 0)
            return r;
    }
    return std::nullopt;
}

QString DesignRanges::text(const NumberRange &range)
{
    return QStringLiteral("from %1 to %2").arg(range.min).arg(range.max);
}

} // namespace vellumo
