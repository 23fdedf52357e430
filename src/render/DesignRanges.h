#pragma once

#include <QAnyStringView>
#include <QString>

#include <optional>
#include <span>

namespace vellumo {

// The range of every number of a design, by the name of its field: the range of the control that sets it
// (the sliders of the media, shadow and background panels), or for fields no slider sets, the range the
// renderer can paint (alignments from -1 to 1, whole canvases). Files from elsewhere are read against
// this table and the command line's options are checked with it, so nothing the window could not make
// reaches the renderer.
struct NumberRange {
    const char *field;
    double min;
    double max;

    bool contains(double value) const { return value >= min && value <= max; }
};

namespace DesignRanges {

// Alignment points (image, watermark, gradient ends and centre) are fractions of the half-size.
inline constexpr NumberRange alignment{"alignment", -1, 1};
// A canvas or picture side in logical pixels.
inline constexpr double maxSide = 65536;

std::span<const NumberRange> table();
// The range of a numeric field, or nothing for a field that holds no number.
std::optional<NumberRange> of(QAnyStringView field);
// "from MIN to MAX", as messages say it.
QString text(const NumberRange &range);

} // namespace DesignRanges

} // namespace vellumo
