/*
 * Turns text into colours and colours back into text, and derives names and tones from a colour.
 * Reading goes from the narrowest form to the loosest: a prefixed code, then bare hexadecimal
 * digits, then a colour name, with one digit decoder behind the first two. The eight-digit forms
 * start from a single packed ARGB value. Naming searches a table of named colours that is built on
 * first use and shared afterwards; nothing else is kept between calls.
 */
#include "ColorText.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <limits>

namespace vellumo {

namespace {

// Stricter than toUInt, which in base 16 would also take a "0x" prefix, a sign or surrounding
// spaces. An empty text passes here and is turned away by the digit count in fromHexDigits.
bool isHexDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

std::optional<QColor> fromHexDigits(QStringView digits)
{
    if (!isHexDigits(digits))
        return std::nullopt;
    bool ok = false;
    // The count alone decides the meaning. With only digits left and at most eight of them, the
    // value always fits 32 bits.
    switch (digits.size()) {
    case 8:
        return QColor::fromRgba(digits.toUInt(&ok, 16));
    case 6:
        return QColor::fromRgba(0xFF000000u | digits.toUInt(&ok, 16));
    case 3: {
        const uint v = digits.toUInt(&ok, 16);
        // One digit per channel, doubled by multiplying with 17 (0x11): "3AF" gives 3, 10, 15 and
        // so 51, 170, 255.
        const uint r = (v >> 8) & 0xF, g = (v >> 4) & 0xF, b = v & 0xF;
        return QColor::fromRgb(int(r * 17), int(g * 17), int(b * 17));
    }
    default:
        return std::nullopt;
    }
}

// The words the web's colour names are made of, to write "darkslategray" as "Dark Slate Gray".
constexpr const char *nameWords[] = {
    "alice",      "almond",   "antique",   "aqua",     "aquamarine", "azure",     "beige",     "bisque",
    "black",      "blanched", "blue",      "blush",    "brick",      "brown",     "burly",     "cadet",
    "chartreuse", "chiffon",  "chocolate", "coral",    "cornflower", "cornsilk",  "cream",     "crimson",
    "cyan",       "dark",     "deep",      "dim",      "dodger",     "drab",      "fire",      "floral",
    "forest",     "fuchsia",  "gainsboro", "ghost",    "gold",       "golden",    "goldenrod", "gray",
    "green",      "grey",     "honeydew",  "hot",      "indian",     "indigo",    "ivory",     "khaki",
    "lace",       "lavender", "lawn",      "lemon",    "light",      "lime",      "linen",     "magenta",
    "maroon",     "marine",   "medium",    "midnight", "mint",       "misty",     "moccasin",  "navajo",
    "navy",       "old",      "olive",     "orange",   "orchid",     "pale",      "papaya",    "peach",
    "peru",       "pink",     "plum",      "powder",   "puff",       "purple",    "rebecca",   "red",
    "rose",       "rosy",     "royal",     "saddle",   "salmon",     "sandy",     "sea",       "seashell",
    "shell",      "sienna",   "silver",    "sky",      "slate",      "smoke",     "snow",      "spring",
    "steel",      "tan",      "teal",      "thistle",  "tomato",     "turquoise", "violet",    "wheat",
    "whip",       "white",    "wood",      "yellow",
};

// Splits a name of the list into its words, longest word first; a name that does not split is one word.
QString inWords(const QString &name)
{
    QStringList words;
    qsizetype at = 0;
    while (at < name.size()) {
        // Taking the longest match keeps "goldenrod" whole, where "gold" or "golden" would leave a
        // rest that is no word. There is no going back on a choice.
        qsizetype best = 0;
        for (const char *word : nameWords) {
            const QLatin1StringView w(word);
            if (w.size() > best && QStringView(name).mid(at).startsWith(w))
                best = w.size();
        }
        // Drops the words found so far and returns the entire name with a capital, so a partly
        // split name never appears.
        if (best == 0)
            return name.left(1).toUpper() + name.mid(1);
        const QString word = name.mid(at, best);
        words << word.left(1).toUpper() + word.mid(1);
        at += best;
    }
    return words.join(QLatin1Char(' '));
}

struct NamedColor {
    QString name;
    QRgb rgb;
};

const QList<NamedColor> &namedColors()
{
    static const QList<NamedColor> list = [] {
        QList<NamedColor> result;
        for (const QString &name : QColor::colorNames()) {
            // Distances ignore alpha, so this entry would count as a second black.
            if (name == QLatin1String("transparent"))
                continue;
            result.append({name, QColor::fromString(name).rgb()});
        }
        return result;
    }();
    return list;
}

// A cheap perceptual distance ("redmean"): weights the channels by how the eye tells them apart.
double distance(QRgb a, QRgb b)
{
    // The redder the pair, the more red counts and the less blue: the red weight runs from 2 to
    // almost 3, the blue one the other way. No square root is taken, so results serve only for
    // comparing.
    const double rMean = (qRed(a) + qRed(b)) / 2.0;
    const double dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return (2 + rMean / 256) * dr * dr + 4 * dg * dg + (2 + (255 - rMean) / 256) * db * db;
}

// Moves each channel by the given share, 0 to 1: 33 towards 255 at 0.9 gives 232.8, rounded to
// 233. Alpha comes from the first colour alone.
QColor mix(const QColor &from, const QColor &to, double amountOfTo)
{
    auto channel = [&](int a, int b) { return qRound(a + (b - a) * amountOfTo); };
    return QColor::fromRgb(channel(from.red(), to.red()), channel(from.green(), to.green()),
                           channel(from.blue(), to.blue()), from.alpha());
}

} // namespace

std::optional<QColor> ColorText::parse(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A text with this prefix is settled here and never tried as a name; three digits are accepted
    // only without it.
    if (t.startsWith(u"0x", Qt::CaseInsensitive)) {
        const QStringView digits = t.mid(2);
        if (digits.size() != 8 && digits.size() != 6)
            return std::nullopt;
        return fromHexDigits(digits);
    }
    if (t.startsWith(u'#'))
        return fromHexDigits(t.mid(1));
    // Digits go before names, so "bad" reads as BBAADD. Unlike the prefixed forms, a failure here
    // carries on to the names.
    if (const auto c = fromHexDigits(t))
        return c;
    // Only letters may name a colour; QColor would also read forms such as "#RRRGGGBBB".
    if (!std::all_of(t.begin(), t.end(), [](QChar c) { return c.isLetter() && c.unicode() < 128; }))
        return std::nullopt;
    const QColor named = QColor::fromString(t.toString().toLower());
    if (!named.isValid())
        return std::nullopt;
    return named;
}

QString ColorText::hexArgb(const QColor &color)
{
    return QStringLiteral("%1").arg(argb(color), 8, 16, QLatin1Char('0')).toUpper();
}

QString ColorText::clipboardText(const QColor &color)
{
    // The prefix is added after the upper-casing in hexArgb, which keeps its "x" small.
    return QStringLiteral("0x") + hexArgb(color);
}

QString ColorText::tileTooltip(const QColor &color)
{
    // Unpadded, so a small alpha shortens the text: alpha 0x0A over 112233 gives "#a112233".
    return QStringLiteral("#") + QString::number(argb(color), 16);
}

QString ColorText::tileLabel(const QColor &color)
{
    // The six colour digits, which for the opaque colours of the tiles is the tooltip without its "ff";
    // a translucent colour with a small alpha would otherwise lose colour digits along with the alpha.
    return QStringLiteral("#%1").arg(color.rgb() & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

quint32 ColorText::argb(const QColor &color)
{
    return color.rgba();
}

QString ColorText::name(const QColor &color)
{
    const QRgb rgb = color.rgb();
    const NamedColor *best = nullptr;
    double bestDistance = std::numeric_limits<double>::max();
    for (const NamedColor &named : namedColors()) {
        const double d = distance(rgb, named.rgb);
        // Strictly less, so of names sharing one value, such as aqua and cyan, the first in the
        // list wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = &named;
        }
    }
    return best ? inWords(best->name) : QString();
}

QList<QColor> ColorText::shades(const QColor &color)
{
    // The two tables are read side by side, and an index has a share above zero in at most one of
    // them. Index 5 is zero in both and yields the colour itself, which must stay in step with
    // shadeBaseIndex.
    static constexpr std::array<double, shadeCount> towardsWhite{0.9, 0.75, 0.6, 0.4, 0.2, 0, 0, 0, 0, 0};
    static constexpr std::array<double, shadeCount> towardsBlack{0, 0, 0, 0, 0, 0, 0.15, 0.3, 0.45, 0.6};
    const QColor c = color.toRgb();
    QList<QColor> result;
    for (int i = 0; i < shadeCount; ++i) {
        if (towardsWhite[i] > 0)
            result << mix(c, QColor(Qt::white), towardsWhite[i]);
        else if (towardsBlack[i] > 0)
            result << mix(c, QColor(Qt::black), towardsBlack[i]);
        else
            result << c;
    }
    return result;
}

} // namespace vellumo
