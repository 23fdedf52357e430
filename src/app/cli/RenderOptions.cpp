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
#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace vellumo {

namespace {

std::optional<double> number(const QString &text, double min, double max)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < min || v > max)
        return std::nullopt;
    return v;
}

// A number for a field of the design, within the range the window's slider for it has.
std::optional<double> number(const QString &text, const char *field)
{
    const std::optional<NumberRange> range = DesignRanges::of(QLatin1StringView(field));
    return range ? number(text, range->min, range->max) : std::nullopt;
}

QString rangeOf(const char *field)
{
    const std::optional<NumberRange> range = DesignRanges::of(QLatin1StringView(field));
    return range ? DesignRanges::text(*range) : QString();
}

std::optional<QList<double>> numbers(const QString &text, int minCount, int maxCount)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < minCount || parts.size() > maxCount)
        return std::nullopt;
    QList<double> values;
    for (const QString &p : parts) {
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
    QString wanted = name.trimmed();
    wanted.remove(QLatin1Char('-'));
    for (const AlignmentItem &item : items) {
        if (wanted.compare(QLatin1String(item.name), Qt::CaseInsensitive) == 0)
            return item.alignment;
    }
    return std::nullopt;
}

QString alignmentNames(const auto &items)
{
    QStringList names;
    for (const AlignmentItem &item : items)
        names << QLatin1String(item.name);
    return names.join(QStringLiteral(", "));
}

// Whether the help lists the option as one that takes a value ("--scale PERCENT", "-o, --output PATH",
// "--shadow-opacity N, ..."): an option given last without its value is then missing the value, any
// other one is unknown.
bool listedWithValue(const QString &name)
{
    const QRegularExpression entry(
        QStringLiteral("(^|[\\s,])%1(, --[a-z-]+)? [A-Z]").arg(QRegularExpression::escape(name)),
        QRegularExpression::MultilineOption);
    return RenderOptions::helpText().contains(entry);
}

} // namespace

QString RenderOptions::helpText()
{
    return QStringLiteral(
        "Usage: vellumo render INPUT [INPUT...] -o OUTPUT [options]\n"
        "\n"
        "Renders screenshots the way the editor shows them right after an import, without a window, and\n"
        "writes each as a PNG file. Several inputs are rendered in parallel on every processor. A project\n"
        "file (.vellumo) as input renders as it was saved; of the options only the quality applies to it.\n"
        "\n"
        "  -o, --output PATH       the PNG file to write (one input), or a directory (any number of inputs;\n"
        "                          each is written there as NAME-vellumo.png, NAME-vellumo-2.png for the\n"
        "                          second input of the same name, and so on)\n"
        "  -q, --quality LEVEL     low, medium, high or ultra (default medium); the pixel ratio is\n"
        "                          (100 - scale + 50, 100, 150 or 200) / 100, as in the editor's export\n"
        "      --canvas SIZE       WIDTHxHEIGHT (both above 16), a ratio W:H applied to the image's width,\n"
        "                          or original (default: as an import lays it out: as wide as a landscape\n"
        "                          or square image and three quarters as high, as high as a portrait one\n"
        "                          and three quarters as wide),\n"
        "                          or a social-media size by its id: ig-story, ig-post, tw-1, yt-thumb, ...\n"
        "  -b, --background BG     photo[:N]   built-in photo N, 1 to 9 (default photo:1)\n"
        "                          auto        a gradient of the image's two main colours (the first\n"
        "                                      built-in photo when the image has no palette)\n"
        "                          N or gradient:N   gradient preset N, 0 to 65\n"
        "                          COLOUR      a solid colour: 0xAARRGGBB (as the colour picker copies\n"
        "                                      it), #AARRGGBB, #RRGGBB, #RGB, AARRGGBB, RRGGBB or a name\n"
        "                                      (\"navy\")\n"
        "                          FILE        a picture file, covering the canvas\n"
        "      --gradient-type T   linear or radial (default linear), for gradient presets and auto\n"
        "      --gradient-from A   where a linear gradient begins (default bottomLeft); A is topLeft,\n"
        "                          topCenter, topRight, centerLeft, center, centerRight, bottomLeft,\n"
        "                          bottomCenter, bottomRight (also top-left, top_left, ...) or X,Y from -1\n"
        "                          to 1\n"
        "      --gradient-to A     where it ends (default topRight)\n"
        "      --radial-center A   the centre of a radial gradient (default center)\n"
        "      --radial-radius PERCENT   its radius, 0 to 100 (default 50: the canvas's shorter side)\n"
        "      --background-border N     a border around the background, 0 to 100 pixels (default 0)\n"
        "      --background-border-color C   its colour (default #F5F5F5)\n"
        "      --background-radius N     the background's corner radius in thousandths of the canvas's\n"
        "                          longer side, 0 to 100 (default 0)\n"
        "      --no-background     hide the background: the picture is the image group alone\n"
        "      --scale PERCENT     size of the image group, 25 to 95 (default 90)\n"
        "      --radius N          corner radius in thousandths of the canvas's shorter side, 0 to 100\n"
        "                          (default 25)\n"
        "      --border N          frame width in thousandths of the shorter side, 0 to 100 (default 30)\n"
        "      --border-color C    frame colour (default: the image's top-left pixel)\n"
        "      --shadow VALUES     none, or OPACITY[,BLUR[,SPREAD[,DISTANCE]]] (default 30,20,-10,10)\n"
        "      --shadow-color C    shadow colour (default black)\n"
        "      --filter NAME       photo filter by its name, any case (default \"No Filter\");\n"
        "                          --list-filters prints the names\n"
        "      --watermark TEXT    watermark text, or none to hide it (default \"Made in Vellumo\")\n"
        "      --tilt DX,DY        three-dimensional tilt, as dragged in the editor (default 0,0)\n"
        "      --align WHERE       where the image sits: center, topCenter, topRight, centerRight,\n"
        "                          bottomRight, bottomCenter, bottomLeft, centerLeft or topLeft (default\n"
        "                          center)\n"
        "      --opacity PERCENT   image opacity, 20 to 100 (default 100)\n"
        "      --rotation DEGREES  image angle, -180 to 180 (default 0)\n"
        "      --turns N           clockwise quarter turns of the image (negative: anticlockwise), applied\n"
        "                          before the canvas is sized (default 0)\n"
        "      --hide-media        leave the image out (background and watermark only)\n"
        "      --shadow-opacity N, --shadow-blur N, --shadow-spread N, --shadow-distance N\n"
        "                          one shadow value each (ranges as for --shadow)\n"
        "      --watermark-position WHERE   topCenter, topRight, bottomRight, bottomCenter, bottomLeft or\n"
        "                          topLeft (default bottomLeft)\n"
        "      --device ID         show the image on the screen of a device mockup (iphone-13-pro-max,\n"
        "                          samsung-galaxy-s20, macbook-pro, ...); a name several groups share\n"
        "                          takes its group: windows/laptop, mac/large, android/phone/small;\n"
        "                          --list-devices prints them. Frame, corners and shadow of the image are\n"
        "                          then left out\n"
        "      --device-orientation WAY   auto (default: a phone or tablet on its side for a landscape\n"
        "                          image), portrait or landscape\n"
        "      --device-fit HOW    cover (default: the image fills the screen, centred, the overflow cut)\n"
        "                          or fit (the whole image on the screen)\n"
        "      --annotations FILE  draw the objects of FILE over the design: a JSON array of objects with\n"
        "                          \"kind\" (freehand, line, arrow, double_arrow, rectangle, oval, text),\n"
        "                          \"points\" [[x, y], ...] in pixels of the canvas as the import lays it\n"
        "                          out (or of a fixed --canvas WxH), and optional \"paint\", \"text\",\n"
        "                          \"textStyle\" and \"transform\" (see the README); the options that\n"
        "                          move the image move them with it\n"
        "  -p, --preset NAME|FILE  style with a saved preset (by its name in the presets folder, or a\n"
        "                          preset file); options after it change single fields of the preset\n"
        "  -j, --jobs N            images rendered at once (default: one per processor)\n"
        "      --list-filters      print the filter names and exit\n"
        "      --list-devices      print the devices (id, name, group, screen size) and exit\n"
        "  -h, --help              show this help and exit\n"
        "\n"
        "Progress is reported on standard error. Exit status: 0 all written; 2 bad options; 3 an input\n"
        "could not be read or is not a picture, or is not a regular file (the other inputs are still\n"
        "rendered); 4 an output could not be written, or exists and is not a regular file, or memory ran\n"
        "out (this wins over 3).\n"
        "\n"
        "Example: vellumo render shot.png -o framed.png -q ultra -b 32 --filter Amaro\n");
}

std::optional<QPointF> RenderOptions::alignmentFromText(const QString &text)
{
    static const QList<std::pair<QLatin1StringView, QPointF>> names{
        {QLatin1StringView("topleft"), {-1, -1}},   {QLatin1StringView("topcenter"), {0, -1}},
        {QLatin1StringView("topright"), {1, -1}},   {QLatin1StringView("centerleft"), {-1, 0}},
        {QLatin1StringView("center"), {0, 0}},      {QLatin1StringView("centerright"), {1, 0}},
        {QLatin1StringView("bottomleft"), {-1, 1}}, {QLatin1StringView("bottomcenter"), {0, 1}},
        {QLatin1StringView("bottomright"), {1, 1}},
    };
    QString key = text.trimmed().toLower();
    key.remove(QLatin1Char('-')).remove(QLatin1Char('_'));
    for (const auto &[name, point] : names) {
        if (key == name)
            return point;
    }
    const auto v = numbers(text, 2, 2);
    if (!v || std::abs(v->at(0)) > 1 || std::abs(v->at(1)) > 1)
        return std::nullopt;
    return QPointF(v->at(0), v->at(1));
}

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
        if (arg.startsWith(QLatin1String("--")) && arg.contains(QLatin1Char('='))) {
            name = arg.section(QLatin1Char('='), 0, 0);
            value = arg.section(QLatin1Char('='), 1);
            inlineValue = true;
        }
        auto take = [&]() -> std::optional<QString> {
            if (inlineValue)
                return value;
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++i];
        };
        if (name == QLatin1String("-h") || name == QLatin1String("--help")) {
            o.help = true;
            continue;
        }
        if (name == QLatin1String("--list-filters")) {
            o.listFilters = true;
            continue;
        }
        if (name == QLatin1String("--list-devices")) {
            o.listDevices = true;
            continue;
        }
        if (name == QLatin1String("--hide-media")) {
            if (!o.preset.isEmpty())
                o.presetOverrides << name;
            o.mediaVisible = false;
            continue;
        }
        if (name == QLatin1String("--no-background")) {
            if (!o.preset.isEmpty())
                o.presetOverrides << name;
            o.backgroundVisible = false;
            continue;
        }
        if (!name.startsWith(QLatin1Char('-')) || name == QLatin1String("-")) {
            o.inputs << arg;
            continue;
        }
        if (name == QLatin1String("--")) {
            o.inputs << arguments.mid(i + 1);
            break;
        }
        const std::optional<QString> v = take();
        if (!v)
            return fail(listedWithValue(name) ? QStringLiteral("option %1 needs a value").arg(name)
                                              : QStringLiteral("unknown option '%1'").arg(name));
        const QString &val = *v;
        if (!o.preset.isEmpty())
            o.presetOverrides << name;
        if (name == QLatin1String("-p") || name == QLatin1String("--preset")) {
            if (val.trimmed().isEmpty())
                return fail(QStringLiteral("--preset needs a name or a file"));
            o.preset = val;
            o.presetOverrides.clear();
        } else if (name == QLatin1String("-o") || name == QLatin1String("--output")) {
            o.output = val;
        } else if (name == QLatin1String("-q") || name == QLatin1String("--quality")) {
            const QString q = val.toLower();
            if (q == QLatin1String("low"))
                o.quality = 50;
            else if (q == QLatin1String("medium"))
                o.quality = 100;
            else if (q == QLatin1String("high"))
                o.quality = 150;
            else if (q == QLatin1String("ultra"))
                o.quality = 200;
            else
                return fail(QStringLiteral("unknown quality '%1' (low, medium, high or ultra)").arg(val));
        } else if (name == QLatin1String("--canvas")) {
            const QString c = val.toLower();
            if (c == QLatin1String("original")) {
                o.canvas = QSizeF(0, 0);
            } else if (c.contains(QLatin1Char(':'))) {
                const auto w = number(c.section(QLatin1Char(':'), 0, 0), 0.001, 1e6);
                const auto h = number(c.section(QLatin1Char(':'), 1), 0.001, 1e6);
                if (!w || !h || c.count(QLatin1Char(':')) != 1)
                    return fail(QStringLiteral("bad canvas ratio '%1' (for example 16:9)").arg(val));
                o.canvas = QSizeF(*w, *h);
            } else if (c.contains(QLatin1Char('x'))) {
                const auto w = number(c.section(QLatin1Char('x'), 0, 0), 17, 16384);
                const auto h = number(c.section(QLatin1Char('x'), 1), 17, 16384);
                if (!w || !h || c.count(QLatin1Char('x')) != 1)
                    return fail(QStringLiteral("bad canvas size '%1' (WIDTHxHEIGHT, each from 17 to 16384)")
                                    .arg(val));
                o.canvas = QSizeF(*w, *h);
            } else if (const SizeItem *preset = SizeItems::findById(c)) {
                o.canvas = QSizeF(preset->width, preset->height);
            } else {
                return fail(QStringLiteral(
                                "bad canvas '%1' (WIDTHxHEIGHT, W:H, original or a size id such as ig-story)")
                                .arg(val));
            }
        } else if (name == QLatin1String("-b") || name == QLatin1String("--background")) {
            const QString b = val.trimmed();
            bool isInt = false;
            const int n = b.toInt(&isInt);
            if (b == QLatin1String("auto")) {
                o.background = Background::Auto;
            } else if (b == QLatin1String("photo") || b.startsWith(QLatin1String("photo:"))) {
                const int p = b == QLatin1String("photo") ? 1 : b.mid(6).toInt(&isInt);
                if ((b != QLatin1String("photo") && !isInt) || p < 1 || p > 9)
                    return fail(QStringLiteral("built-in photos are numbered 1 to 9: '%1'").arg(val));
                o.background = Background::BuiltInPhoto;
                o.photo = p;
            } else if ((isInt && b.size() != 6 && b.size() != 8) ||
                       b.startsWith(QLatin1String("gradient:"))) {
                // Six or eight digits are a colour's, written without "#"; shorter numbers name presets.
                const int g = isInt ? n : b.mid(9).toInt(&isInt);
                if (!isInt || g < 0 || g > 65)
                    return fail(QStringLiteral("gradient presets are numbered 0 to 65: '%1'").arg(val));
                o.background = Background::Gradient;
                o.gradient = g;
            } else if (const auto c = color(b); c && !QFileInfo::exists(b)) {
                o.background = Background::Solid;
                o.solid = *c;
            } else {
                o.background = Background::Picture;
                o.picture = b;
            }
        } else if (name == QLatin1String("--gradient-type")) {
            const QString t = val.trimmed().toLower();
            if (t != QLatin1String("linear") && t != QLatin1String("radial"))
                return fail(QStringLiteral("gradient type must be linear or radial: '%1'").arg(val));
            o.radial = t == QLatin1String("radial");
        } else if (name == QLatin1String("--gradient-from") || name == QLatin1String("--gradient-to") ||
                   name == QLatin1String("--radial-center")) {
            const auto a = alignmentFromText(val);
            if (!a)
                return fail(
                    QStringLiteral("bad alignment '%1' (a name such as topLeft or center, or X,Y from "
                                   "-1 to 1)")
                        .arg(val));
            (name == QLatin1String("--gradient-from") ? o.gradientFrom
             : name == QLatin1String("--gradient-to") ? o.gradientTo
                                                      : o.radialCenter) = *a;
        } else if (name == QLatin1String("--radial-radius")) {
            const auto v = number(val, "radialRadius");
            if (!v)
                return fail(
                    QStringLiteral("radial radius must be %1: '%2'").arg(rangeOf("radialRadius"), val));
            o.radialRadius = *v;
        } else if (name == QLatin1String("--background-border")) {
            const auto v = number(val, "backgroundBorderWidth");
            if (!v)
                return fail(QStringLiteral("background border must be %1: '%2'")
                                .arg(rangeOf("backgroundBorderWidth"), val));
            o.backgroundBorder = *v;
        } else if (name == QLatin1String("--background-border-color")) {
            const auto c = color(val);
            if (!c)
                return fail(QStringLiteral("not a colour: '%1'").arg(val));
            o.backgroundBorderColor = *c;
        } else if (name == QLatin1String("--background-radius")) {
            const auto v = number(val, "backgroundRadius");
            if (!v)
                return fail(QStringLiteral("background radius must be %1: '%2'")
                                .arg(rangeOf("backgroundRadius"), val));
            o.backgroundRadius = *v;
        } else if (name == QLatin1String("--scale")) {
            const auto v = number(val, "mediaScale");
            if (!v)
                return fail(QStringLiteral("scale must be %1: '%2'").arg(rangeOf("mediaScale"), val));
            o.scale = *v;
        } else if (name == QLatin1String("--radius")) {
            const auto v = number(val, "mediaRadius");
            if (!v)
                return fail(QStringLiteral("radius must be %1: '%2'").arg(rangeOf("mediaRadius"), val));
            o.radius = *v;
        } else if (name == QLatin1String("--border")) {
            const auto v = number(val, "mediaBorderWidth");
            if (!v)
                return fail(QStringLiteral("border must be %1: '%2'").arg(rangeOf("mediaBorderWidth"), val));
            o.border = *v;
        } else if (name == QLatin1String("--border-color")) {
            const auto c = color(val);
            if (!c)
                return fail(QStringLiteral("not a colour: '%1'").arg(val));
            o.borderColor = *c;
        } else if (name == QLatin1String("--shadow")) {
            if (val == QLatin1String("none")) {
                o.shadowOpacity = 0;
            } else {
                const auto v = numbers(val, 1, 4);
                if (!v || v->at(0) < 0 || v->at(0) > 100 ||
                    (v->size() > 1 && (v->at(1) < 0 || v->at(1) > 200)) ||
                    (v->size() > 2 && (v->at(2) < -20 || v->at(2) > 100)) ||
                    (v->size() > 3 && (v->at(3) < 0 || v->at(3) > 200)))
                    return fail(QStringLiteral("bad shadow '%1' (none, or OPACITY 0-100, BLUR 0-200, SPREAD "
                                               "-20-100, DISTANCE 0-200)")
                                    .arg(val));
                o.shadowOpacity = v->at(0);
                if (v->size() > 1)
                    o.shadowBlur = v->at(1);
                if (v->size() > 2)
                    o.shadowSpread = v->at(2);
                if (v->size() > 3)
                    o.shadowDistance = v->at(3);
            }
        } else if (name == QLatin1String("--shadow-color")) {
            const auto c = color(val);
            if (!c)
                return fail(QStringLiteral("not a colour: '%1'").arg(val));
            o.shadowColor = *c;
        } else if (name == QLatin1String("--filter")) {
            o.filter = filterName(val);
            if (!o.filter)
                return fail(QStringLiteral("unknown filter '%1' (see --list-filters)").arg(val));
        } else if (name == QLatin1String("--watermark")) {
            if (val == QLatin1String("none"))
                o.watermarkVisible = false;
            else if (val.size() > LayoutController::maxWatermarkLength)
                return fail(
                    QStringLiteral("the watermark text may be at most %1 characters, as in the window")
                        .arg(LayoutController::maxWatermarkLength));
            else
                o.watermark = val;
        } else if (name == QLatin1String("--tilt")) {
            const auto v = numbers(val, 2, 2);
            if (!v)
                return fail(QStringLiteral("bad tilt '%1' (DX,DY)").arg(val));
            o.tilt = QPointF(v->at(0), v->at(1));
        } else if (name == QLatin1String("--align")) {
            const auto a = alignmentNamed(mediaAlignmentItems, val);
            if (!a)
                return fail(QStringLiteral("unknown alignment '%1' (%2)")
                                .arg(val, alignmentNames(mediaAlignmentItems)));
            o.alignment = *a;
        } else if (name == QLatin1String("--watermark-position")) {
            const auto a = alignmentNamed(watermarkAlignmentItems, val);
            if (!a)
                return fail(QStringLiteral("unknown watermark position '%1' (%2)")
                                .arg(val, alignmentNames(watermarkAlignmentItems)));
            o.watermarkAlignment = *a;
        } else if (name == QLatin1String("--opacity")) {
            const auto v = number(val, "mediaOpacity");
            if (!v)
                return fail(QStringLiteral("opacity must be %1: '%2'").arg(rangeOf("mediaOpacity"), val));
            o.opacity = *v;
        } else if (name == QLatin1String("--rotation")) {
            const auto v = number(val, "mediaRotation");
            if (!v)
                return fail(QStringLiteral("rotation must be %1: '%2'").arg(rangeOf("mediaRotation"), val));
            o.rotation = *v;
        } else if (name == QLatin1String("--turns")) {
            const auto v = number(val, -1000, 1000);
            if (!v || *v != std::floor(*v))
                return fail(QStringLiteral("turns must be a whole number: '%1'").arg(val));
            o.quarterTurns = int(*v);
        } else if (name == QLatin1String("--shadow-opacity") || name == QLatin1String("--shadow-blur") ||
                   name == QLatin1String("--shadow-spread") || name == QLatin1String("--shadow-distance")) {
            const bool spread = name == QLatin1String("--shadow-spread");
            const bool opacity = name == QLatin1String("--shadow-opacity");
            const auto v = number(val, spread ? -20 : 0, opacity ? 100 : spread ? 100 : 200);
            if (!v)
                return fail(QStringLiteral("%1 must be from %2 to %3: '%4'")
                                .arg(name.mid(2))
                                .arg(spread ? -20 : 0)
                                .arg(opacity || spread ? 100 : 200)
                                .arg(val));
            double &field = opacity                                  ? o.shadowOpacity
                            : spread                                 ? o.shadowSpread
                            : name == QLatin1String("--shadow-blur") ? o.shadowBlur
                                                                     : o.shadowDistance;
            field = *v;
        } else if (name == QLatin1String("--device")) {
            QString why;
            const Device *device = DeviceCatalogue::resolve(val, &why);
            if (!device)
                return fail(why);
            o.device = device->key;
        } else if (name == QLatin1String("--device-orientation")) {
            const QString way = val.toLower();
            if (way == QLatin1String("auto"))
                o.deviceOrientation = DeviceOrientation::Auto;
            else if (way == QLatin1String("portrait"))
                o.deviceOrientation = DeviceOrientation::Portrait;
            else if (way == QLatin1String("landscape"))
                o.deviceOrientation = DeviceOrientation::Landscape;
            else
                return fail(
                    QStringLiteral("unknown device orientation '%1' (auto, portrait or landscape)").arg(val));
        } else if (name == QLatin1String("--device-fit")) {
            const QString how = val.toLower();
            if (how == QLatin1String("cover"))
                o.deviceFit = DeviceFit::Cover;
            else if (how == QLatin1String("fit"))
                o.deviceFit = DeviceFit::Fit;
            else
                return fail(QStringLiteral("unknown device fit '%1' (cover or fit)").arg(val));
        } else if (name == QLatin1String("--annotations")) {
            o.annotations = val;
        } else if (name == QLatin1String("-j") || name == QLatin1String("--jobs")) {
            const auto v = number(val, 1, 256);
            if (!v || *v != std::floor(*v))
                return fail(QStringLiteral("jobs must be a whole number from 1 to 256: '%1'").arg(val));
            o.jobs = int(*v);
        } else {
            return fail(QStringLiteral("unknown option '%1'").arg(name));
        }
    }
    if (o.help || o.listFilters || o.listDevices)
        return o;
    if (o.inputs.isEmpty())
        return fail(QStringLiteral("no input image given"));
    if (o.output.isEmpty())
        return fail(QStringLiteral("no output given (-o FILE or -o DIRECTORY)"));
    return o;
}

QStringList RenderOptions::designFieldsOf(const QString &option)
{
    static const QHash<QString, QStringList> fields{
        {"--canvas", {"canvasSize"}},
        {"--background",
         {"backgroundType", "backgroundUrl", "backgroundBytes", "solidColor", "gradientColors",
          "linearGradient", "radialGradient"}},
        {"--gradient-type", {"gradientType"}},
        {"--gradient-from", {"linearAlignment"}},
        {"--gradient-to", {"linearAlignment"}},
        {"--radial-center", {"radialCenter"}},
        {"--radial-radius", {"radialRadius"}},
        {"--background-border", {"backgroundBorderWidth"}},
        {"--background-border-color", {"backgroundBorderColor"}},
        {"--background-radius", {"backgroundRadius"}},
        {"--no-background", {"backgroundVisible"}},
        {"--scale", {"mediaScale"}},
        {"--radius", {"mediaRadius"}},
        {"--border", {"mediaBorderWidth"}},
        {"--border-color", {"mediaBorderColor"}},
        {"--shadow", {"shadowOpacity", "shadowBlur", "shadowSpread", "shadowDistance"}},
        {"--shadow-opacity", {"shadowOpacity"}},
        {"--shadow-blur", {"shadowBlur"}},
        {"--shadow-spread", {"shadowSpread"}},
        {"--shadow-distance", {"shadowDistance"}},
        {"--shadow-color", {"shadowColor"}},
        {"--filter", {"filter"}},
        {"--watermark", {"watermarkText", "watermarkVisible"}},
        {"--watermark-position", {"watermarkAlignment"}},
        {"--tilt", {"mediaTilt"}},
        {"--align", {"mediaAlignment"}},
        {"--opacity", {"mediaOpacity"}},
        {"--rotation", {"mediaRotation"}},
        {"--hide-media", {"mediaVisible"}},
        {"--device", {"device", "deviceFrameEnabled"}},
        {"--device-orientation", {"deviceOrientation"}},
        {"--device-fit", {"deviceFit"}},
    };
    return fields.value(option == QLatin1String("-b") ? QStringLiteral("--background") : option);
}

} // namespace vellumo
