#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace vellumo {

// Colours written as text and read back: what the colour picker shows, copies and accepts, the labels of
// the colour tiles, and the colours the command line takes. One parser serves the picker's code field,
// its paste and `vellumo render`, so a colour copied from one is understood by the others.
class ColorText {
public:
    // Reads a colour. Accepted, with surrounding spaces and in either letter case:
    //   0xAARRGGBB, #AARRGGBB, AARRGGBB   eight digits, alpha first (the form the picker copies)
    //   0xRRGGBB, #RRGGBB, RRGGBB         six digits, opaque
    //   #RGB, RGB                         three digits, each doubled, opaque
    //   a colour name of the web's list   ("navy", "RebeccaPurple"), opaque, or "transparent"
    // Anything else (other digit counts, stray characters, an empty text) gives nothing.
    static std::optional<QColor> parse(QStringView text);

    // The eight upper-case hexadecimal digits of the ARGB value, alpha first: "FF2196F3".
    static QString hexArgb(const QColor &color);
    // What the picker puts on the clipboard: "0x" and the eight digits, "0xFF2196F3".
    static QString clipboardText(const QColor &color);
    // The tooltip of a colour tile: "#" and the lower-case ARGB digits without leading zeros, "#fff44336".
    static QString tileTooltip(const QColor &color);
    // The label of a colour tile: "#" and the six lower-case colour digits, "#f44336" (for an opaque
    // colour, the tooltip without its first two digits).
    static QString tileLabel(const QColor &color);
    // The unsigned 32-bit ARGB value, as the picker shows it: 4280391411 for 0xFF2196F3.
    static quint32 argb(const QColor &color);

    // The name of the nearest colour of the web's named colours, in words: "Dodger Blue". Alpha is
    // ignored.
    static QString name(const QColor &color);

    // Ten tones of the colour, lightest first: five tints mixed towards white, the colour itself (the
    // sixth, index 5), then four shades mixed towards black. Each keeps the colour's alpha.
    static QList<QColor> shades(const QColor &color);
    static constexpr int shadeCount = 10;
    static constexpr int shadeBaseIndex = 5;
};

} // namespace vellumo
