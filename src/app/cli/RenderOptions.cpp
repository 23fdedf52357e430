/*
 * Turns the arguments of a render command into one RenderOptions value, and prints the same
 * options as help text and as roff for a manual page. One table of rows drives all of it: parse
 * walks the arguments from left to right, finds the row of each option and lets it check and store
 * the value, while the help and manual builders read their names and texts from the same rows. A
 * setter returns a message on failure and an empty string on success, and the first failure ends
 * the parse. Options that follow a preset are also recorded by name, so their design fields can
 * override it.
 */
#include "app/cli/RenderOptions.h"

#include "design/LayoutController.h"
#include "design/MediaAlignmentItems.h"
#include "design/SizeItems.h"
#include "design/WatermarkAlignmentItems.h"
#include "render/ColorText.h"
#include "render/DesignRanges.h"
#include "render/DeviceCatalogue.h"
#include "render/PhotoFilters.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <vector>

namespace vellumo {

namespace {

// Reads the whole text as one number, spaces around it allowed, and gives nothing for trailing
// characters, empty text or a value outside the range. Both bounds are included: with 25 and 95,
// "25" and "95" pass and "24.9" does not.
std::optional<double> number(const QString &text, double min, double max)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < min || v > max)
        return std::nullopt;
    return v;
}

// Splits at commas and needs every part to be a number. Empty parts are kept by the split and then
// fail, so "30,,5", "30," and an empty text are all refused rather than shortened.
std::optional<QList<double>> numbers(const QString &text, int minCount, int maxCount)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < minCount || parts.size() > maxCount)
        return std::nullopt;
    QList<double> values;
    for (const QString &p : parts) {
        // The wide limit only keeps the values finite and of sensible size. Callers with a
        // narrower range, such as the shadow and the alignments, test the returned values
        // themselves.
        const auto v = number(p, -1e6, 1e6);
        if (!v)
            return std::nullopt;
        values << *v;
    }
    return values;
}

// The colour picker's parser: what the picker copies or accepts, the command line takes.
std::optional<QColor> color(const QString &text)
{
    return ColorText::parse(text);
}

// The filter's own name for a name typed in any case.
std::optional<QString> filterName(const QString &name)
{
    // Returns the spelling of the filter list, not the typed one, so " amaro" is stored as the
    // list writes it and later code can compare names exactly.
    for (const ColorMatrixFilter &filter : PhotoFilters::filterItems()) {
        if (filter.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return filter.name;
    }
    return std::nullopt;
}

// An alignment chip's point for its name ("topRight"; any case, "top-right" too).
template <size_t N>
std::optional<QPointF> alignmentNamed(const std::array<AlignmentItem, N> &items, const QString &name)
{
    // Only hyphens are dropped here, and the comparison ignores case: "Top-Right" becomes
    // "TopRight" and matches "topRight". Underscores stay and prevent a match, unlike in
    // alignmentFromText.
    QString wanted = name.trimmed();
    wanted.remove(QLatin1Char('-'));
    for (const AlignmentItem &item : items) {
        if (wanted.compare(QLatin1String(item.name), Qt::CaseInsensitive) == 0)
            return item.alignment;
    }
    return std::nullopt;
}

// Lists the names of a table for an error message, so a message shows what that very table
// accepts, even after an entry is added.
QString alignmentNames(const auto &items)
{
    QStringList names;
    for (const AlignmentItem &item : items)
        names << QLatin1String(item.name);
    return names.join(QStringLiteral(", "));
}

// A colour option's value.
QString setColor(std::optional<QColor> &field, const QString &value)
{
    // The field is written only after the text has parsed, so a bad colour leaves the earlier
    // value, or the unset state, as it was.
    const auto c = color(value);
    if (!c)
        return QStringLiteral("not a colour: '%1'").arg(value);
    field = *c;
    return {};
}

// One option of `vellumo render`: what it is called, what it takes, what the help says about it and what
// it sets. Parse, help and the manual page are all read from the rows below, so an option is written once.
struct OptionRow {
    const char *shortName = nullptr; // "-o"
    const char *name = nullptr;      // "--output"
    const char *argument = nullptr;  // the help's name of its value; none for a switch
    // The help's lines after the option's column. None: the option is listed on the line of the row
    // before it and shares its text.
    const char *help = nullptr;
    // The design fields (as DesignFields names them) the option sets, so that an option after a preset
    // changes only its own fields.
    QStringList designFields = {};
    // A plain number within the range DesignRanges has for the option's design field (the window's
    // slider for it); a message names it as `what`.
    double RenderOptions::*number = nullptr;
    // Must be given on each row that sets `number`, because apply builds the range message from
    // it; rows with a setter write their own messages.
    const char *what = nullptr;
    // Any other option: sets its value, or returns why it cannot.
    QString (*set)(RenderOptions &o, const QString &value) = nullptr;

    // The argument's name decides two things at once: the help prints it, and parse takes the next
    // argument as the value. A row given one by mistake would swallow an input file.
    bool takesValue() const { return argument != nullptr; }
    bool isNamed(QStringView option) const
    {
        // The null test matters for an empty argument: a view of a null name is empty too and
        // would compare equal, so "" would match the first row that has no short name.
        return option == QLatin1StringView(name) || (shortName && option == QLatin1StringView(shortName));
    }
};

// Serves the gradient's points, which may lie anywhere in the canvas. The image and the watermark
// use alignmentNamed instead and accept just the names in their tables.
QString setAlignment(QPointF &field, const QString &value)
{
    const auto a = RenderOptions::alignmentFromText(value);
    if (!a)
        return QStringLiteral("bad alignment '%1' (a name such as topLeft or center, or X,Y from -1 to 1)")
            .arg(value);
    field = *a;
    return {};
}

// Built once, on the first call, and not changed afterwards, so findOption may hand out pointers
// into it. The order of rows is the order of the help, and a row without help text has to stand
// directly after the row whose text it shares.
const std::vector<OptionRow> &optionRows()
{
    using O = RenderOptions;
    static const std::vector<OptionRow> rows{
        {
            .shortName = "-o",
            .name = "--output",
            .argument = "PATH",
            .help = "the PNG file to write (one input), or a directory (any number of inputs;\n"
                    "each is written there as NAME-vellumo.png, NAME-vellumo-2.png for the\n"
                    "second input of the same name, and so on)",
            .set =
                [](O &o, const QString &v) {
                    // Kept as typed. Whether it names a file or a directory is not decided here,
                    // and an empty path is caught by parse after the last argument.
                    o.output = v;
                    return QString();
                },
        },
        {
            .shortName = "-q",
            .name = "--quality",
            .argument = "LEVEL",
            .help = "low, medium, high or ultra (default medium); the pixel ratio is\n"
                    "(100 - scale + 50, 100, 150 or 200) / 100, as in the editor's export",
            .set =
                [](O &o, const QString &v) {
                    // Only the quality term of the pixel ratio is stored. The ratio itself also
                    // depends on the scale, which a later option may still change, so it cannot be
                    // worked out at this point.
                    static const QList<std::pair<QLatin1StringView, double>> levels{
                        {QLatin1StringView("low"), 50},
                        {QLatin1StringView("medium"), 100},
                        {QLatin1StringView("high"), 150},
                        {QLatin1StringView("ultra"), 200},
                    };
                    const QString q = v.toLower();
                    for (const auto &[level, quality] : levels) {
                        if (q == level) {
                            o.quality = quality;
                            return QString();
                        }
                    }
                    return QStringLiteral("unknown quality '%1' (low, medium, high or ultra)").arg(v);
                },
        },
        {
            .name = "--canvas",
            .argument = "SIZE",
            .help = "WIDTHxHEIGHT (both above 16), a ratio W:H applied to the image's width,\n"
                    "or original (default: as an import lays it out: as wide as a landscape\n"
                    "or square image and three quarters as high, as high as a portrait one\n"
                    "and three quarters as wide),\n"
                    "or a social-media size by its id: ig-story, ig-post, tw-1, yt-thumb, ...",
            .designFields = {"canvasSize"},
            .set =
                [](O &o, const QString &v) {
                    // The forms are tried in a fixed order: the word, then anything with a colon,
                    // then anything with an "x", then the size ids. An id containing either
                    // character would never reach the lookup, and since the text is lowered first,
                    // ids must be findable in lower case.
                    const QString c = v.toLower();
                    if (c == QLatin1String("original")) {
                        // Zero by zero stands for "original". No typed ratio or size can collide
                        // with it, as their smallest sides are 0.001 and 17.
                        o.canvas = QSizeF(0, 0);
                    } else if (c.contains(QLatin1Char(':'))) {
                        const auto w = number(c.section(QLatin1Char(':'), 0, 0), 0.001, 1e6);
                        const auto h = number(c.section(QLatin1Char(':'), 1), 0.001, 1e6);
                        // The second section holds everything after the first colon, so "16:9:1"
                        // yields "9:1", which is no number. The count states the rule of exactly
                        // one colon outright.
                        if (!w || !h || c.count(QLatin1Char(':')) != 1)
                            return QStringLiteral("bad canvas ratio '%1' (for example 16:9)").arg(v);
                        // A ratio goes into the same field as a size in pixels: "16:9" is stored
                        // as 16 by 9.
                        o.canvas = QSizeF(*w, *h);
                    } else if (c.contains(QLatin1Char('x'))) {
                        // 17 is the least side because the help promises sizes above 16:
                        // "1920x1080" passes, "16x9" is refused and has to be written as a ratio.
                        const auto w = number(c.section(QLatin1Char('x'), 0, 0), 17, 16384);
                        const auto h = number(c.section(QLatin1Char('x'), 1), 17, 16384);
                        if (!w || !h || c.count(QLatin1Char('x')) != 1)
                            return QStringLiteral(
                                       "bad canvas size '%1' (WIDTHxHEIGHT, each from 17 to 16384)")
                                .arg(v);
                        o.canvas = QSizeF(*w, *h);
                    } else if (const SizeItem *preset = SizeItems::findById(c)) {
                        o.canvas = QSizeF(preset->width, preset->height);
                    } else {
                        return QStringLiteral("bad canvas '%1' (WIDTHxHEIGHT, W:H, original or a size id "
                                              "such as ig-story)")
                            .arg(v);
                    }
                    return QString();
                },
        },
        {
            .shortName = "-b",
            .name = "--background",
            .argument = "BG",
            .help = "photo[:N]   built-in photo N, 1 to 9 (default photo:1)\n"
                    "auto        a gradient of the image's two main colours (the first\n"
                    "            built-in photo when the image has no palette)\n"
                    "N or gradient:N   gradient preset N, 0 to 65\n"
                    "COLOUR      a solid colour: 0xAARRGGBB (as the colour picker copies\n"
                    "            it), #AARRGGBB, #RRGGBB, #RGB, AARRGGBB, RRGGBB or a name\n"
                    "            (\"navy\")\n"
                    "FILE        a picture file, covering the canvas",
            .designFields = {"backgroundType", "backgroundUrl", "backgroundBytes", "solidColor",
                             "gradientColors", "linearGradient", "radialGradient"},
            .set =
                [](O &o, const QString &v) {
                    // The order of the tests below settles ambiguous values: the words come first,
                    // then numbers, then colours, and a file name last. A picture that is itself
                    // called "auto" therefore has to be given with a path, such as "./auto".
                    const QString b = v.trimmed();
                    bool isInt = false;
                    const int n = b.toInt(&isInt);
                    if (b == QLatin1String("auto")) {
                        o.background = O::Background::Auto;
                    } else if (b == QLatin1String("photo") || b.startsWith(QLatin1String("photo:"))) {
                        // "photo:3" has its number after six characters. The flag from the whole
                        // text is used again for that number; for a bare "photo" it is false,
                        // which is why the next test exempts that word.
                        const int p = b == QLatin1String("photo") ? 1 : b.mid(6).toInt(&isInt);
                        if ((b != QLatin1String("photo") && !isInt) || p < 1 || p > 9)
                            return QStringLiteral("built-in photos are numbered 1 to 9: '%1'").arg(v);
                        o.background = O::Background::BuiltInPhoto;
                        o.photo = p;
                    } else if ((isInt && b.size() != 6 && b.size() != 8) ||
                               b.startsWith(QLatin1String("gradient:"))) {
                        // Six or eight digits are a colour's, written without "#"; shorter numbers name
                        // presets.
                        const int g = isInt ? n : b.mid(9).toInt(&isInt);
                        // "32" and "gradient:32" both give 32. "000080" has six digits and goes on
                        // to the colour test, while "123" counts as a preset number and is refused
                        // here, not read as a short colour.
                        if (!isInt || g < 0 || g > 65)
                            return QStringLiteral("gradient presets are numbered 0 to 65: '%1'").arg(v);
                        o.background = O::Background::Gradient;
                        o.gradient = g;
                    } else if (const auto c = color(b); c && !QFileInfo::exists(b)) {
                        // Reached only if no file has this name: with a file called "navy" in the
                        // working directory, "navy" means that picture and not the colour.
                        o.background = O::Background::Solid;
                        o.solid = *c;
                    } else {
                        // Whatever no earlier test recognised is taken for a file name. The file
                        // is not opened here, so a wrong name is not reported by the parse.
                        o.background = O::Background::Picture;
                        o.picture = b;
                    }
                    return QString();
                },
        },
        {
            .name = "--gradient-type",
            .argument = "T",
            .help = "linear or radial (default linear), for gradient presets and auto",
            .designFields = {"gradientType"},
            .set =
                [](O &o, const QString &v) {
                    const QString t = v.trimmed().toLower();
                    if (t != QLatin1String("linear") && t != QLatin1String("radial"))
                        return QStringLiteral("gradient type must be linear or radial: '%1'").arg(v);
                    o.radial = t == QLatin1String("radial");
                    return QString();
                },
        },
        {
            .name = "--gradient-from",
            .argument = "A",
            .help = "where a linear gradient begins (default bottomLeft); A is topLeft,\n"
                    "topCenter, topRight, centerLeft, center, centerRight, bottomLeft,\n"
                    "bottomCenter, bottomRight (also top-left, top_left, ...) or X,Y from -1\n"
                    "to 1",
            .designFields = {"linearAlignment"},
            .set = [](O &o, const QString &v) { return setAlignment(o.gradientFrom, v); },
        },
        {
            .name = "--gradient-to",
            .argument = "A",
            .help = "where it ends (default topRight)",
            .designFields = {"linearAlignment"},
            .set = [](O &o, const QString &v) { return setAlignment(o.gradientTo, v); },
        },
        {
            .name = "--radial-center",
            .argument = "A",
            .help = "the centre of a radial gradient (default center)",
            .designFields = {"radialCenter"},
            .set = [](O &o, const QString &v) { return setAlignment(o.radialCenter, v); },
        },
        {
            .name = "--radial-radius",
            .argument = "PERCENT",
            .help = "its radius, 0 to 100 (default 50: the canvas's shorter side)",
            .designFields = {"radialRadius"},
            .number = &O::radialRadius,
            .what = "radial radius",
        },
        {
            .name = "--background-border",
            .argument = "N",
            .help = "a border around the background, 0 to 100 pixels (default 0)",
            .designFields = {"backgroundBorderWidth"},
            .number = &O::backgroundBorder,
            .what = "background border",
        },
        {
            .name = "--background-border-color",
            .argument = "C",
            .help = "its colour (default #F5F5F5)",
            .designFields = {"backgroundBorderColor"},
            .set = [](O &o, const QString &v) { return setColor(o.backgroundBorderColor, v); },
        },
        {
            .name = "--background-radius",
            .argument = "N",
            .help = "the background's corner radius in thousandths of the canvas's\n"
                    "longer side, 0 to 100 (default 0)",
            .designFields = {"backgroundRadius"},
            .number = &O::backgroundRadius,
            .what = "background radius",
        },
        {
            .name = "--no-background",
            .help = "hide the background: the picture is the image group alone",
            .designFields = {"backgroundVisible"},
            .set =
                [](O &o, const QString &) {
                    o.backgroundVisible = false;
                    return QString();
                },
        },
        {
            .name = "--scale",
            .argument = "PERCENT",
            .help = "size of the image group, 25 to 95 (default 90)",
            .designFields = {"mediaScale"},
            .number = &O::scale,
            .what = "scale",
        },
        {
            .name = "--radius",
            .argument = "N",
            .help = "corner radius in thousandths of the canvas's shorter side, 0 to 100\n"
                    "(default 25)",
            .designFields = {"mediaRadius"},
            .number = &O::radius,
            .what = "radius",
        },
        {
            .name = "--border",
            .argument = "N",
            .help = "frame width in thousandths of the shorter side, 0 to 100 (default 30)",
            .designFields = {"mediaBorderWidth"},
            .number = &O::border,
            .what = "border",
        },
        {
            .name = "--border-color",
            .argument = "C",
            .help = "frame colour (default: the image's top-left pixel)",
            .designFields = {"mediaBorderColor"},
            .set = [](O &o, const QString &v) { return setColor(o.borderColor, v); },
        },
        {
            .name = "--shadow",
            .argument = "VALUES",
            .help = "none, or OPACITY[,BLUR[,SPREAD[,DISTANCE]]] (default 30,20,-10,10)",
            .designFields = {"shadowOpacity", "shadowBlur", "shadowSpread", "shadowDistance"},
            .set =
                [](O &o, const QString &v) {
                    // Only the opacity changes. Blur, spread and distance keep their values, so a
                    // later --shadow-opacity brings the shadow back with them.
                    if (v == QLatin1String("none")) {
                        o.shadowOpacity = 0;
                        return QString();
                    }
                    // The four values in the order written, each within its field's range.
                    static constexpr std::array fields{"shadowOpacity", "shadowBlur", "shadowSpread",
                                                       "shadowDistance"};
                    // One to four values may be given. "40,25" sets the opacity to 40 and the blur
                    // to 25, and leaves spread and distance alone.
                    const auto values = numbers(v, 1, 4);
                    bool inRange = bool(values);
                    // A failed parse makes the flag false before the loop starts, so the empty
                    // optional is never read. Each name in the list above must be known to
                    // DesignRanges, since its result is used without a test.
                    for (qsizetype k = 0; inRange && k < values->size(); ++k)
                        inRange = DesignRanges::of(QLatin1StringView(fields[k]))->contains(values->at(k));
                    // All values are checked before the first is stored, so "40,999" does not
                    // change the opacity on its way to the error.
                    if (!inRange)
                        return QStringLiteral("bad shadow '%1' (none, or OPACITY 0-100, BLUR 0-200, SPREAD "
                                              "-20-100, DISTANCE 0-200)")
                            .arg(v);
                    // Must stay in the same order as the names in `fields`: the range is looked up
                    // and the target chosen by the same index.
                    double *targets[] = {&o.shadowOpacity, &o.shadowBlur, &o.shadowSpread, &o.shadowDistance};
                    for (qsizetype k = 0; k < values->size(); ++k)
                        *targets[k] = values->at(k);
                    return QString();
                },
        },
        {
            .name = "--shadow-color",
            .argument = "C",
            .help = "shadow colour (default black)",
            .designFields = {"shadowColor"},
            .set = [](O &o, const QString &v) { return setColor(o.shadowColor, v); },
        },
        {
            .name = "--filter",
            .argument = "NAME",
            .help = "photo filter by its name, any case (default \"No Filter\");\n"
                    "--list-filters prints the names",
            .designFields = {"filter"},
            .set =
                [](O &o, const QString &v) {
                    // An unknown name empties the field, but the message that follows makes parse
                    // drop the whole object, so no caller of parse sees that state.
                    o.filter = filterName(v);
                    if (!o.filter)
                        return QStringLiteral("unknown filter '%1' (see --list-filters)").arg(v);
                    return QString();
                },
        },
        {
            .name = "--watermark",
            .argument = "TEXT",
            .help = "watermark text, or none to hide it (default \"Made in Vellumo\")",
            .designFields = {"watermarkText", "watermarkVisible"},
            .set =
                [](O &o, const QString &v) {
                    // The word is compared exactly, so "None" is a text to draw. Any other text is
                    // stored as typed, with its outer spaces, up to and including the maximum
                    // length.
                    if (v == QLatin1String("none"))
                        o.watermarkVisible = false;
                    else if (v.size() > LayoutController::maxWatermarkLength)
                        return QStringLiteral(
                                   "the watermark text may be at most %1 characters, as in the window")
                            .arg(LayoutController::maxWatermarkLength);
                    else
                        o.watermark = v;
                    return QString();
                },
        },
        {
            .name = "--tilt",
            .argument = "DX,DY",
            .help = "three-dimensional tilt, as dragged in the editor (default 0,0)",
            .designFields = {"mediaTilt"},
            .set =
                [](O &o, const QString &v) {
                    // Exactly two values are needed. They have no range of their own beyond the
                    // wide limit in numbers.
                    const auto t = numbers(v, 2, 2);
                    if (!t)
                        return QStringLiteral("bad tilt '%1' (DX,DY)").arg(v);
                    o.tilt = QPointF(t->at(0), t->at(1));
                    return QString();
                },
        },
        {
            .name = "--align",
            .argument = "WHERE",
            .help = "where the image sits: center, topCenter, topRight, centerRight,\n"
                    "bottomRight, bottomCenter, bottomLeft, centerLeft or topLeft (default\n"
                    "center)",
            .designFields = {"mediaAlignment"},
            .set =
                [](O &o, const QString &v) {
                    // Only names from this table are accepted, not coordinates, so "0.5,0" is an
                    // error here although --gradient-from would take it.
                    const auto a = alignmentNamed(mediaAlignmentItems, v);
                    if (!a)
                        return QStringLiteral("unknown alignment '%1' (%2)")
                            .arg(v, alignmentNames(mediaAlignmentItems));
                    o.alignment = *a;
                    return QString();
                },
        },
        {
            .name = "--opacity",
            .argument = "PERCENT",
            .help = "image opacity, 20 to 100 (default 100)",
            .designFields = {"mediaOpacity"},
            .number = &O::opacity,
            .what = "opacity",
        },
        {
            .name = "--rotation",
            .argument = "DEGREES",
            .help = "image angle, -180 to 180 (default 0)",
            .designFields = {"mediaRotation"},
            .number = &O::rotation,
            .what = "rotation",
        },
        {
            .name = "--turns",
            .argument = "N",
            .help = "clockwise quarter turns of the image (negative: anticlockwise), applied\n"
                    "before the canvas is sized (default 0)",
            .set =
                [](O &o, const QString &v) {
                    const auto t = number(v, -1000, 1000);
                    // The text is read as a decimal number and then tested for a fraction: "3",
                    // "-1" and "2.0" pass, "1.5" does not. The limit of 1000 either way keeps the
                    // conversion to int exact.
                    if (!t || *t != std::floor(*t))
                        return QStringLiteral("turns must be a whole number: '%1'").arg(v);
                    o.quarterTurns = int(*t);
                    return QString();
                },
        },
        {
            .name = "--hide-media",
            .help = "leave the image out (background and watermark only)",
            .designFields = {"mediaVisible"},
            .set =
                [](O &o, const QString &) {
                    o.mediaVisible = false;
                    return QString();
                },
        },
        {
            .name = "--shadow-opacity",
            .argument = "N",
            .help = "one shadow value each (ranges as for --shadow)",
            .designFields = {"shadowOpacity"},
            .number = &O::shadowOpacity,
            .what = "shadow-opacity",
        },
        {
            .name = "--shadow-blur",
            .argument = "N",
            .designFields = {"shadowBlur"},
            .number = &O::shadowBlur,
            .what = "shadow-blur",
        },
        {
            .name = "--shadow-spread",
            .argument = "N",
            .designFields = {"shadowSpread"},
            .number = &O::shadowSpread,
            .what = "shadow-spread",
        },
        {
            .name = "--shadow-distance",
            .argument = "N",
            .designFields = {"shadowDistance"},
            .number = &O::shadowDistance,
            .what = "shadow-distance",
        },
        {
            .name = "--watermark-position",
            .argument = "WHERE",
            .help = "topCenter, topRight, bottomRight, bottomCenter, bottomLeft or\n"
                    "topLeft (default bottomLeft)",
            .designFields = {"watermarkAlignment"},
            .set =
                [](O &o, const QString &v) {
                    // The same lookup as for --align but in the watermark's own table, so a place
                    // the image may take, such as center, can be refused here.
                    const auto a = alignmentNamed(watermarkAlignmentItems, v);
                    if (!a)
                        return QStringLiteral("unknown watermark position '%1' (%2)")
                            .arg(v, alignmentNames(watermarkAlignmentItems));
                    o.watermarkAlignment = *a;
                    return QString();
                },
        },
        {
            .name = "--device",
            .argument = "ID",
            .help = "show the image on the screen of a device mockup (iphone-13-pro-max,\n"
                    "samsung-galaxy-s20, macbook-pro, ...); a name several groups share\n"
                    "takes its group: windows/laptop, mac/large, android/phone/small;\n"
                    "--list-devices prints them. Frame, corners and shadow of the image are\n"
                    "then left out",
            .designFields = {"device", "deviceFrameEnabled"},
            .set =
                [](O &o, const QString &v) {
                    QString why;
                    // resolve has to fill `why` whenever it returns null: an empty message would
                    // be read as success by parse, and the device would silently stay unset.
                    const Device *device = DeviceCatalogue::resolve(v, &why);
                    if (!device)
                        return why;
                    // The key of the device found is stored, not the text typed, so a group path
                    // and a plain id for the same device end up as the same value.
                    o.device = device->key;
                    return QString();
                },
        },
        {
            .name = "--device-orientation",
            .argument = "WAY",
            .help = "auto (default: a phone or tablet on its side for a landscape\n"
                    "image), portrait or landscape",
            .designFields = {"deviceOrientation"},
            .set =
                [](O &o, const QString &v) {
                    const QString way = v.toLower();
                    if (way == QLatin1String("auto"))
                        o.deviceOrientation = DeviceOrientation::Auto;
                    else if (way == QLatin1String("portrait"))
                        o.deviceOrientation = DeviceOrientation::Portrait;
                    else if (way == QLatin1String("landscape"))
                        o.deviceOrientation = DeviceOrientation::Landscape;
                    else
                        return QStringLiteral("unknown device orientation '%1' (auto, portrait or landscape)")
                            .arg(v);
                    return QString();
                },
        },
        {
            .name = "--device-fit",
            .argument = "HOW",
            .help = "cover (default: the image fills the screen, centred, the overflow cut)\n"
                    "or fit (the whole image on the screen)",
            .designFields = {"deviceFit"},
            .set =
                [](O &o, const QString &v) {
                    const QString how = v.toLower();
                    if (how == QLatin1String("cover"))
                        o.deviceFit = DeviceFit::Cover;
                    else if (how == QLatin1String("fit"))
                        o.deviceFit = DeviceFit::Fit;
                    else
                        return QStringLiteral("unknown device fit '%1' (cover or fit)").arg(v);
                    return QString();
                },
        },
        {
            .name = "--annotations",
            .argument = "FILE",
            .help = "draw the objects of FILE over the design: a JSON array of objects with\n"
                    "\"kind\" (freehand, line, arrow, double_arrow, rectangle, oval, text),\n"
                    "\"points\" [[x, y], ...] in pixels of the canvas as the import lays it\n"
                    "out (or of a fixed --canvas WxH), and optional \"paint\", \"text\",\n"
                    "\"textStyle\" and \"transform\" (see the README); the options that\n"
                    "move the image move them with it",
            .set =
                [](O &o, const QString &v) {
                    // Only the file's name is kept; nothing is read or checked during the parse.
                    o.annotations = v;
                    return QString();
                },
        },
        {
            .shortName = "-p",
            .name = "--preset",
            .argument = "NAME|FILE",
            .help = "style with a saved preset (by its name in the presets folder, or a\n"
                    "preset file); options after it change single fields of the preset",
            .set =
                [](O &o, const QString &v) {
                    // An empty preset means "no preset" to parse when it decides whether to record
                    // overrides, so a blank name may not be stored.
                    if (v.trimmed().isEmpty())
                        return QStringLiteral("--preset needs a name or a file");
                    o.preset = v;
                    // Overrides count from the last preset on. In "-p A --scale 50 -p B --radius
                    // 10" the list holds --scale until B is read and ends with --radius alone.
                    o.presetOverrides.clear();
                    return QString();
                },
        },
        {
            .shortName = "-j",
            .name = "--jobs",
            .argument = "N",
            .help = "images rendered at once (default: one per processor)",
            .set =
                [](O &o, const QString &v) {
                    const auto j = number(v, 1, 256);
                    // The range already excludes 0 and negative counts, so this only rejects
                    // fractions such as "2.5".
                    if (!j || *j != std::floor(*j))
                        return QStringLiteral("jobs must be a whole number from 1 to 256: '%1'").arg(v);
                    o.jobs = int(*j);
                    return QString();
                },
        },
        {
            .name = "--list-filters",
            .help = "print the filter names and exit",
            .set =
                [](O &o, const QString &) {
                    // Nothing is printed here. The flag also lets parse succeed without inputs or
                    // an output, as for the other options that print and exit.
                    o.listFilters = true;
                    return QString();
                },
        },
        {
            .name = "--list-devices",
            .help = "print the devices (id, name, group, screen size) and exit",
            .set =
                [](O &o, const QString &) {
                    o.listDevices = true;
                    return QString();
                },
        },
        {
            .shortName = "-h",
            .name = "--help",
            .help = "show this help and exit",
            .set =
                [](O &o, const QString &) {
                    o.help = true;
                    return QString();
                },
        },
    };
    return rows;
}

// Names must match in full and in case, so neither "--out" nor "-ofile" finds the --output row.
// Null does not mean an error yet: inputs and "--" give it too, and parse tells them apart.
const OptionRow *findOption(QStringView option)
{
    for (const OptionRow &row : optionRows()) {
        if (row.isNamed(option))
            return &row;
    }
    return nullptr;
}

// Sets what the row sets from `value`, or returns why it cannot.
QString apply(const OptionRow &row, RenderOptions &o, const QString &value)
{
    // A row has either a setter or a number field. If a row had both, the setter would win and the
    // number would be ignored.
    if (row.set)
        return row.set(o, value);
    // The first design field names the range, so a number row must list the field that it sets
    // first. Without a known range no value is accepted: --scale 20 fails because it lies below
    // the 25 of mediaScale, and an unknown field would fail every number.
    const std::optional<NumberRange> range = DesignRanges::of(row.designFields.value(0));
    const auto v = range ? number(value, range->min, range->max) : std::nullopt;
    if (!v)
        return QStringLiteral("%1 must be %2: '%3'")
            .arg(QLatin1StringView(row.what), range ? DesignRanges::text(*range) : QString(), value);
    // The member pointer is taken from the row and then applied to this object, which lets one
    // piece of code serve all the plain number options.
    o.*row.number = *v;
    return {};
}

// The rows as the help lists them: the option's names and argument, then its text from the 27th column,
// or from the 33rd for longer names, or after three spaces for longer ones still; rows sharing a text
// are listed on one line with the text under it.
struct HelpEntry {
    // Includes the indent and the short name, so its length is the width already used on the help
    // line.
    QString head;
    QStringList lines;
};

// Both the help and the manual start from these entries, which keeps their order and grouping the
// same. Each entry's text is split at its line breaks, so the two can indent or join the lines in
// their own way.
QList<HelpEntry> helpEntries()
{
    QList<HelpEntry> entries;
    for (const OptionRow &row : optionRows()) {
        QString head = QLatin1StringView(row.name);
        if (row.takesValue())
            head += QLatin1Char(' ') + QLatin1StringView(row.argument);
        // A row without help joins the entry before it, giving "--shadow-opacity N, --shadow-blur
        // N" and so on. Only its long name is added, so a short name on such a row would not show
        // in the help.
        if (!row.help && !entries.isEmpty()) {
            entries.last().head += QStringLiteral(", ") + head;
            continue;
        }
        // "  -o, " is six characters wide, just like the blank prefix, so the long names line up
        // whether or not there is a short one.
        const QString prefix = row.shortName ? QStringLiteral("  %1, ").arg(QLatin1StringView(row.shortName))
                                             : QString(6, QLatin1Char(' '));
        entries << HelpEntry{prefix + head, QString::fromUtf8(row.help).split(QLatin1Char('\n'))};
    }
    return entries;
}

// Counted in characters before the text, so the text starts in the column after it. Continuation
// lines use this indent for every entry, however wide its head is.
constexpr int helpColumn = 26;

QString helpOptions()
{
    QString text;
    const QString indent(helpColumn, QLatin1Char(' '));
    for (const HelpEntry &entry : helpEntries()) {
        // "  -o, --output PATH" is 19 wide and gets 7 spaces, up to 26. "      --background-border
        // N" is 27 wide and is padded to 32. With --background-border-color C the width is 33 and
        // three spaces follow. A head wider than 36, such as the shared shadow line, has its text
        // start on the next line.
        const qsizetype width = entry.head.size();
        text += entry.head;
        if (width <= helpColumn - 2)
            text += QString(helpColumn - width, QLatin1Char(' '));
        else if (width <= helpColumn + 3)
            text += QString(helpColumn + 6 - width, QLatin1Char(' '));
        else if (width <= helpColumn + 10)
            text += QStringLiteral("   ");
        else
            text += QLatin1Char('\n') + indent;
        text += entry.lines.join(QLatin1Char('\n') + indent) + QLatin1Char('\n');
    }
    return text;
}

// Text as roff prints it literally: backslashes and minus signs escaped.
QString roff(QString text)
{
    // Backslashes have to go first. Done the other way round, the backslash put before each minus
    // sign would itself be turned into "\e" and be printed.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\e")).replace(QLatin1Char('-'), QStringLiteral("\\-"));
    return text;
}

} // namespace

// The option list comes from the table, but the rest is fixed text. The exit statuses named in it
// have to be kept in step with RenderCommand::ExitCode by hand.
QString RenderOptions::helpText()
{
    return QStringLiteral("Usage: vellumo render INPUT [INPUT...] -o OUTPUT [options]\n"
                          "\n"
                          "Renders screenshots the way the editor shows them right after an import, without "
                          "a window, and\n"
                          "writes each as a PNG file. Several inputs are rendered in parallel on every "
                          "processor. A project\n"
                          "file (.vellumo) as input renders as it was saved; of the options only the quality "
                          "applies to it.\n"
                          "\n") +
           helpOptions() +
           QStringLiteral(
               "\n"
               "Progress is reported on standard error. Exit status: 0 all written; 2 bad options; 3 an "
               "input\n"
               "could not be read or is not a picture, or is not a regular file (the other inputs are still\n"
               "rendered); 4 an output could not be written, or exists and is not a regular file, or memory "
               "ran\n"
               "out (this wins over 3).\n"
               "\n"
               "Example: vellumo render shot.png -o framed.png -q ultra -b 32 --filter Amaro\n");
}

// Gives only the list of options, one tagged paragraph for each help entry; the page's header and
// other sections are not part of the result.
QString RenderOptions::manualText()
{
    // A line with its own column ("auto        a gradient ...") starts a new line on the page, its column
    // a dash.
    static const QRegularExpression column(QStringLiteral("\\S {3,}"));
    // Also swallows longer runs, so "auto        a gradient" becomes "auto", a dash and "a
    // gradient", whatever width the help used to line up its columns.
    static const QRegularExpression gap(QStringLiteral(" {3,}"));
    QString text;
    for (const HelpEntry &entry : helpEntries()) {
        // The names in bold, the arguments in italics.
        QStringList options;
        // Trimming removes the help's indent, and the split turns "-o, --output PATH" into "-o"
        // and "--output PATH". An argument name may therefore not contain a comma followed by a
        // space.
        for (const QString &option : entry.head.trimmed().split(QStringLiteral(", "))) {
            // Without an argument the position is -1, for which left() returns the whole text, so
            // a switch or a short name is set in bold in full.
            const qsizetype space = option.indexOf(QLatin1Char(' '));
            // Only the pieces are escaped, not the finished string, because the font changes
            // around them need their backslashes intact.
            options << QStringLiteral("\\fB%1\\fR").arg(roff(option.left(space))) +
                           (space > 0 ? QStringLiteral(" \\fI%1\\fR").arg(roff(option.mid(space + 1)))
                                      : QString());
        }
        // roff takes the line after .TP as the tag and the lines after that as the indented text,
        // so all names of an entry must stay on one line.
        text += QStringLiteral(".TP\n") + options.join(QStringLiteral(", ")) + QLatin1Char('\n');
        QStringList lines;
        for (const QString &line : entry.lines) {
            // The pattern needs a character before the spaces, so a line that is merely indented,
            // like "            built-in photo when ...", flows on from the one before. The first
            // line needs no break because it already follows the tag.
            if (!lines.isEmpty() && line.contains(column))
                lines << QStringLiteral(".br");
            // Escaping comes before the dash is put in; the other way round, the dash's own
            // backslash would be escaped and its code would appear as text.
            QString l = roff(line.trimmed()).replace(gap, QStringLiteral(" \\(en "));
            // roff reads a line that begins with a dot or an apostrophe as a command and would not
            // print it. The zero-width "\&" in front stops that, and is added after escaping so
            // that it works as a code itself.
            if (l.startsWith(QLatin1Char('.')) || l.startsWith(QLatin1Char('\'')))
                l.prepend(QStringLiteral("\\&"));
            lines << l;
        }
        text += lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return text;
}

// Takes a name or a pair of coordinates. The horizontal value runs from -1 at the left to 1 at the
// right, the vertical one from -1 at the top to 1 at the bottom, so "topRight" and "1,-1" give the
// same point.
std::optional<QPointF> RenderOptions::alignmentFromText(const QString &text)
{
    static const QList<std::pair<QLatin1StringView, QPointF>> names{
        {QLatin1StringView("topleft"), {-1, -1}},   {QLatin1StringView("topcenter"), {0, -1}},
        {QLatin1StringView("topright"), {1, -1}},   {QLatin1StringView("centerleft"), {-1, 0}},
        {QLatin1StringView("center"), {0, 0}},      {QLatin1StringView("centerright"), {1, 0}},
        {QLatin1StringView("bottomleft"), {-1, 1}}, {QLatin1StringView("bottomcenter"), {0, 1}},
        {QLatin1StringView("bottomright"), {1, 1}},
    };
    // A separate copy is cleaned for the names. The coordinates below are read from the untouched
    // text, since dropping hyphens would turn "-1,0" into "1,0".
    QString key = text.trimmed().toLower();
    key.remove(QLatin1Char('-')).remove(QLatin1Char('_'));
    for (const auto &[name, point] : names) {
        if (key == name)
            return point;
    }
    const auto v = numbers(text, 2, 2);
    // The bounds themselves are allowed. numbers has only applied its wide limit, so "2,0" gets
    // this far and is refused here.
    if (!v || std::abs(v->at(0)) > 1 || std::abs(v->at(1)) > 1)
        return std::nullopt;
    return QPointF(v->at(0), v->at(1));
}

// Later options overwrite earlier ones. On failure the result is empty and the message is written
// through `error`, which must not be null; on success `error` is left untouched.
std::optional<RenderOptions> RenderOptions::parse(const QStringList &arguments, QString *error)
{
    RenderOptions o;
    auto fail = [error](const QString &text) -> std::optional<RenderOptions> {
        *error = text;
        return std::nullopt;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString arg = arguments[i];
        QString name = arg, value;
        bool inlineValue = false;
        // Only long options may carry their value after an equals sign. The split is at the first
        // one, so "--watermark=a=b" sets the text "a=b", while "-o=x" stays whole and ends as an
        // unknown option.
        if (arg.startsWith(QLatin1String("--")) && arg.contains(QLatin1Char('='))) {
            name = arg.section(QLatin1Char('='), 0, 0);
            value = arg.section(QLatin1Char('='), 1);
            // A flag of its own is needed because the value may be empty: "--watermark=" must not
            // go on to take the next argument.
            inlineValue = true;
        }
        const OptionRow *row = findOption(name);
        if (row && !row->takesValue()) {
            // Switches that change the design are overrides of a preset; the ones that print are not.
            if (!o.preset.isEmpty() && !row->designFields.isEmpty())
                o.presetOverrides << name;
            // The result is not looked at because every switch's setter returns an empty text.
            apply(*row, o, QString());
            continue;
        }
        // A lone "-" is passed on as an input like any other name. The full argument is added, so
        // an equals sign in a file name is kept.
        if (!name.startsWith(QLatin1Char('-')) || name == QLatin1String("-")) {
            o.inputs << arg;
            continue;
        }
        // Everything after "--" is an input, even if it begins with a hyphen or spells an option.
        // The marker itself is not added.
        if (name == QLatin1String("--")) {
            o.inputs << arguments.mid(i + 1);
            break;
        }
        if (!row)
            return fail(QStringLiteral("unknown option '%1'").arg(name));
        if (!inlineValue) {
            if (i + 1 >= arguments.size())
                return fail(QStringLiteral("option %1 needs a value").arg(name));
            // The next argument is taken whatever it looks like, which is what makes "--rotation
            // -45" work. Moving the index on keeps the loop from reading the value again as an
            // option.
            value = arguments[++i];
        }
        // Recorded as typed, short or long, and before the value is applied: a second --preset
        // first adds its own name and then clears the list, so it is not left there as an override
        // of itself. The first one is not recorded, as no preset is set yet.
        if (!o.preset.isEmpty())
            o.presetOverrides << name;
        if (const QString why = apply(*row, o, value); !why.isEmpty())
            return fail(why);
    }
    // Tested after the loop, so --help needs neither input nor output, but a bad option anywhere
    // on the line is still reported first.
    if (o.help || o.listFilters || o.listDevices)
        return o;
    if (o.inputs.isEmpty())
        return fail(QStringLiteral("no input image given"));
    // Also catches an output that was given as an empty text, which would otherwise look like a
    // path further on.
    if (o.output.isEmpty())
        return fail(QStringLiteral("no output given (-o FILE or -o DIRECTORY)"));
    return o;
}

// Takes a name in either form, as presetOverrides stores it: "-b" gives the fields of
// --background. An unknown name and an option without design fields, such as --turns, both give an
// empty list.
QStringList RenderOptions::designFieldsOf(const QString &option)
{
    const OptionRow *row = findOption(option);
    return row ? row->designFields : QStringList();
}

} // namespace vellumo
