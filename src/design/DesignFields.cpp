/*
 * Converts a Design to JSON and back and copies groups of its fields, all driven by one table with
 * a row per saved member. Each row binds a name and a kind to functions that write, read, copy and
 * compare that member; the Codec for the member's type does the conversion, and DesignRanges
 * supplies the limits by name. Reading fills a copy of the design and hands it over only after
 * every check has passed, so a refused file changes nothing. A new field needs a row in the table,
 * a Codec if its type is new, and a within() overload if that type holds numbers to be limited.
 */
#include "DesignFields.h"

#include "LayoutController.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace vellumo {

namespace {

// Files come from outside: numbers are finite and of a size a design can have, lists short, texts of a
// size a label or an address has. The renderer and the export bound the picture itself.
constexpr double maxMagnitude = 1e6;
// Counts entries: a list of 64 is read, while one of 65 makes its whole field damaged.
constexpr qsizetype maxListLength = 64;
// Counted in UTF-16 units, so 65536 of them still pass.
constexpr qsizetype maxTextLength = 64 * 1024;

// Every number read from a file passes through here. The text "5" is refused because it is not a
// JSON number; 1000000 is accepted and 1000001 is not.
std::optional<double> toNumber(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // The finite test is needed beside the size test: comparisons with NaN are false, so NaN would
    // pass the second one alone.
    if (!std::isfinite(d) || std::abs(d) > maxMagnitude)
        return std::nullopt;
    return d;
}

QJsonValue colorToJson(const QColor &c)
{
    // Going through rgba() reduces any colour to 8-bit channels. Alpha comes first in the text:
    // red at alpha 128 is written as "#80FF0000".
    return QColor::fromRgba(c.rgba()).name(QColor::HexArgb).toUpper();
}

std::optional<QColor> colorFromJson(const QJsonValue &v)
{
    // Exactly nine characters, so the alpha pair is required. QColor would also take "red" or
    // "#FF0000", which are refused here.
    if (!v.isString() || v.toString().size() != 9 || !v.toString().startsWith(QLatin1Char('#')))
        return std::nullopt;
    // Catches what the length and the "#" do not, such as digits that are not hexadecimal.
    const QColor c = QColor::fromString(v.toString());
    if (!c.isValid())
        return std::nullopt;
    return QColor::fromRgba(c.rgba());
}

QJsonValue pointToJson(const QPointF &p)
{
    return QJsonArray{p.x(), p.y()};
}

std::optional<QPointF> pointFromJson(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    if (!v.isArray() || a.size() != 2)
        return std::nullopt;
    const auto x = toNumber(a[0]), y = toNumber(a[1]);
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

// Reads all entries or none: the first one that the reader passed as one refuses makes the whole
// list fail. An empty array is valid and gives an empty list.
template <typename T, typename One> std::optional<QList<T>> listFromJson(const QJsonValue &v, One one)
{
    const QJsonArray a = v.toArray();
    // toArray() turns any other type into an empty array, so without the isArray() test a number
    // or a text would be read as an empty list.
    if (!v.isArray() || a.size() > maxListLength)
        return std::nullopt;
    QList<T> out;
    for (const QJsonValue &item : a) {
        const std::optional<T> value = one(item);
        if (!value)
            return std::nullopt;
        out.append(*value);
    }
    return out;
}

QJsonValue colorsToJson(const QList<QColor> &colors)
{
    QJsonArray a;
    for (const QColor &c : colors)
        a.append(colorToJson(c));
    return a;
}

// Matches against nameOf(), which the writers use too, so both directions share one spelling, and
// case counts. The caller's list decides what is accepted: an enum value left out of it can be
// written but is refused on reading.
template <typename E> std::optional<E> enumFromJson(const QJsonValue &v, std::initializer_list<E> values)
{
    if (!v.isString())
        return std::nullopt;
    for (E e : values) {
        if (nameOf(e) == v.toString())
            return e;
    }
    return std::nullopt;
}

// How each type of field is written and read.
template <typename T> struct Codec;

// The general template has no body, so a table row for a member whose type has no specialisation
// does not compile.
template <> struct Codec<double> {
    static QJsonValue write(double v) { return v; }
    static std::optional<double> read(const QJsonValue &v) { return toNumber(v); }
};
template <> struct Codec<int> {
    static QJsonValue write(int v) { return v; }
    static std::optional<int> read(const QJsonValue &v)
    {
        const auto d = toNumber(v);
        // 3 and 3.0 are both read as 3, while 3.5 makes the field damaged instead of being
        // rounded.
        if (!d || *d != std::floor(*d))
            return std::nullopt;
        // Cannot overflow, since toNumber() has already limited the value to a million either way.
        return int(*d);
    }
};
template <> struct Codec<bool> {
    static QJsonValue write(bool v) { return v; }
    static std::optional<bool> read(const QJsonValue &v)
    {
        // Only true and false count; the numbers 0 and 1 are refused.
        if (!v.isBool())
            return std::nullopt;
        return v.toBool();
    }
};
template <> struct Codec<QString> {
    static QJsonValue write(const QString &v) { return v; }
    static std::optional<QString> read(const QJsonValue &v)
    {
        if (!v.isString() || v.toString().size() > maxTextLength)
            return std::nullopt;
        return v.toString();
    }
};
template <> struct Codec<QByteArray> {
    static QJsonValue write(const QByteArray &v) { return QString::fromLatin1(v.toBase64()); }
    static std::optional<QByteArray> read(const QJsonValue &v)
    {
        if (!v.isString())
            return std::nullopt;
        // Without the abort option, characters outside the alphabet are skipped and the rest
        // decoded, which would pass off a damaged picture as a good one.
        const auto decoded =
            QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return *decoded;
    }
};
template <> struct Codec<QColor> {
    static QJsonValue write(const QColor &v) { return colorToJson(v); }
    static std::optional<QColor> read(const QJsonValue &v) { return colorFromJson(v); }
};
template <> struct Codec<QPointF> {
    static QJsonValue write(const QPointF &v) { return pointToJson(v); }
    static std::optional<QPointF> read(const QJsonValue &v) { return pointFromJson(v); }
};
template <> struct Codec<QSizeF> {
    static QJsonValue write(const QSizeF &v) { return QJsonArray{v.width(), v.height()}; }
    // Takes the same shape as a point, with the width first: [1080, 1920] is 1080 wide. Whether
    // such a size is allowed is decided later by the range check in field().
    static std::optional<QSizeF> read(const QJsonValue &v)
    {
        const auto p = pointFromJson(v);
        if (!p)
            return std::nullopt;
        return QSizeF(p->x(), p->y());
    }
};
template <> struct Codec<QList<QColor>> {
    static QJsonValue write(const QList<QColor> &v) { return colorsToJson(v); }
    static std::optional<QList<QColor>> read(const QJsonValue &v)
    {
        return listFromJson<QColor>(v, colorFromJson);
    }
};
template <> struct Codec<QList<QPointF>> {
    static QJsonValue write(const QList<QPointF> &v)
    {
        QJsonArray a;
        for (const QPointF &p : v)
            a.append(pointToJson(p));
        return a;
    }
    static std::optional<QList<QPointF>> read(const QJsonValue &v)
    {
        return listFromJson<QPointF>(v, pointFromJson);
    }
};
template <> struct Codec<MediaType> {
    static QJsonValue write(MediaType v) { return nameOf(v); }
    static std::optional<MediaType> read(const QJsonValue &v)
    {
        return enumFromJson(v, {MediaType::None, MediaType::File});
    }
};
template <> struct Codec<BackgroundType> {
    static QJsonValue write(BackgroundType v) { return nameOf(v); }
    static std::optional<BackgroundType> read(const QJsonValue &v)
    {
        return enumFromJson(v, {BackgroundType::None, BackgroundType::Solid, BackgroundType::Gradient,
                                BackgroundType::File, BackgroundType::Url});
    }
};
template <> struct Codec<DeviceOrientation> {
    static QJsonValue write(DeviceOrientation v) { return nameOf(v); }
    static std::optional<DeviceOrientation> read(const QJsonValue &v)
    {
        return enumFromJson(
            v, {DeviceOrientation::Auto, DeviceOrientation::Portrait, DeviceOrientation::Landscape});
    }
};
template <> struct Codec<DeviceFit> {
    static QJsonValue write(DeviceFit v) { return nameOf(v); }
    static std::optional<DeviceFit> read(const QJsonValue &v)
    {
        return enumFromJson(v, {DeviceFit::Cover, DeviceFit::Fit});
    }
};
template <> struct Codec<GradientType> {
    static QJsonValue write(GradientType v) { return nameOf(v); }
    static std::optional<GradientType> read(const QJsonValue &v)
    {
        return enumFromJson(v, {GradientType::Linear, GradientType::Radial});
    }
};
template <> struct Codec<LinearGradientSpec> {
    static QJsonValue write(const LinearGradientSpec &v)
    {
        return QJsonObject{{QStringLiteral("colors"), colorsToJson(v.colors)},
                           {QStringLiteral("begin"), pointToJson(v.begin)},
                           {QStringLiteral("end"), pointToJson(v.end)}};
    }
    static std::optional<LinearGradientSpec> read(const QJsonValue &v)
    {
        const QJsonObject o = v.toObject();
        const auto colors = listFromJson<QColor>(o.value(QStringLiteral("colors")), colorFromJson);
        const auto begin = pointFromJson(o.value(QStringLiteral("begin")));
        const auto end = pointFromJson(o.value(QStringLiteral("end")));
        // A missing key gives an undefined value that the readers above refuse, so a gradient
        // without its "end", for example, is damaged as a whole and is not filled up with
        // defaults.
        if (!v.isObject() || !colors || !begin || !end)
            return std::nullopt;
        return LinearGradientSpec{*colors, *begin, *end};
    }
};
template <> struct Codec<RadialGradientSpec> {
    static QJsonValue write(const RadialGradientSpec &v)
    {
        return QJsonObject{{QStringLiteral("colors"), colorsToJson(v.colors)},
                           {QStringLiteral("center"), pointToJson(v.center)},
                           {QStringLiteral("radius"), v.radius}};
    }
    static std::optional<RadialGradientSpec> read(const QJsonValue &v)
    {
        const QJsonObject o = v.toObject();
        const auto colors = listFromJson<QColor>(o.value(QStringLiteral("colors")), colorFromJson);
        const auto center = pointFromJson(o.value(QStringLiteral("center")));
        const auto radius = toNumber(o.value(QStringLiteral("radius")));
        // As with the linear gradient, all parts are required. The radius only has to be a number
        // here; its range is checked in within().
        if (!v.isObject() || !colors || !center || !radius)
            return std::nullopt;
        return RadialGradientSpec{*colors, *center, *radius};
    }
};

// Whether every number of a value lies in its field's range; values without numbers always do.
template <typename T> bool within(const T &, const NumberRange &)
{
    // The overloads below are preferred for their exact types, and everything else lands here
    // unchecked. A new type that holds numbers needs its own overload ahead of field(), or its
    // range is silently ignored.
    return true;
}
bool within(double v, const NumberRange &r)
{
    return r.contains(v);
}
bool within(int v, const NumberRange &r)
{
    return r.contains(v);
}
bool within(const QPointF &p, const NumberRange &r)
{
    // Both coordinates are held to the same range; a field cannot limit x and y separately.
    return r.contains(p.x()) && r.contains(p.y());
}
bool within(const QSizeF &s, const NumberRange &r)
{
    return r.contains(s.width()) && r.contains(s.height());
}
bool within(const QList<QPointF> &points, const NumberRange &r)
{
    // An empty list passes, since it has no point that could be outside.
    return std::all_of(points.begin(), points.end(), [&r](const QPointF &p) { return within(p, r); });
}
bool within(const LinearGradientSpec &g, const NumberRange &r)
{
    return within(g.begin, r) && within(g.end, r);
}
bool within(const RadialGradientSpec &g, const NumberRange &r)
{
    // A field carries a single range, which serves the centre here, so the radius has its own
    // entry under a dotted name. Without such an entry any radius passes.
    const std::optional<NumberRange> radius = DesignRanges::of(u"radialGradient.radius");
    return within(g.center, r) && (!radius || radius->contains(g.radius));
}

using Kind = DesignFields::Kind;
using Read = DesignFields::Field::Read;

// Builds one table row. The member pointer is captured in the functions, which lets members of
// different types share one Field type. The name serves both as the JSON key and as the key into
// DesignRanges, so the two must agree.
template <typename T> DesignFields::Field field(const char *name, T Design::*member, Kind kind)
{
    const std::optional<NumberRange> range = DesignRanges::of(QLatin1StringView(name));
    // Looked up once, when the row is built. The third entry of the row marks QByteArray members,
    // which DesignFields::write() can leave out.
    return {name,
            kind,
            std::is_same_v<T, QByteArray>,
            range,
            [member](const Design &d) { return Codec<T>::write(d.*member); },
            [member, range](const QJsonValue &v, Design &d) {
                // Type and shape are judged first and the range second, so a text in a number
                // field is reported as damaged and a number beyond the limits as out of range. The
                // member is assigned only when both tests pass.
                const std::optional<T> value = Codec<T>::read(v);
                if (!value)
                    return Read::Damaged;
                if (range && !within(*value, *range))
                    return Read::OutOfRange;
                d.*member = *value;
                return Read::Ok;
            },
            [member](const Design &from, Design &to) { to.*member = from.*member; },
            [member](const Design &a, const Design &b) { return a.*member == b.*member; }};
}

// The names are the keys used in files: after a rename, the value stored under the old key is
// ignored on reading without an error, and the range is looked up under the new name. The order of
// the rows decides which of several bad fields is reported first.
const std::vector<DesignFields::Field> &fields()
{
    // Built on first use and kept until the program ends, so the pointers from find() and the span
    // from table() stay valid.
    static const std::vector<DesignFields::Field> table{
        field("mediaType", &Design::mediaType, Kind::Image),
        field("mediaBytes", &Design::mediaBytes, Kind::Image),
        field("mediaSize", &Design::mediaSize, Kind::Image),
        field("mediaQuarterTurns", &Design::mediaQuarterTurns, Kind::Image),
        field("mediaVisible", &Design::mediaVisible, Kind::Style),
        field("mediaAlignment", &Design::mediaAlignment, Kind::Style),
        field("mediaScale", &Design::mediaScale, Kind::Style),
        field("mediaOpacity", &Design::mediaOpacity, Kind::Style),
        field("mediaRotation", &Design::mediaRotation, Kind::Style),
        field("mediaTilt", &Design::mediaTilt, Kind::Style),
        field("mediaRadius", &Design::mediaRadius, Kind::Style),
        field("mediaBorderWidth", &Design::mediaBorderWidth, Kind::Style),
        field("mediaBorderColor", &Design::mediaBorderColor, Kind::Style),
        field("shadowColor", &Design::shadowColor, Kind::Style),
        field("shadowOpacity", &Design::shadowOpacity, Kind::Style),
        field("shadowBlur", &Design::shadowBlur, Kind::Style),
        field("shadowSpread", &Design::shadowSpread, Kind::Style),
        field("shadowDistance", &Design::shadowDistance, Kind::Style),
        field("canvasSize", &Design::canvasSize, Kind::Style),
        field("backgroundType", &Design::backgroundType, Kind::Style),
        field("backgroundVisible", &Design::backgroundVisible, Kind::Style),
        field("backgroundUrl", &Design::backgroundUrl, Kind::Style),
        field("backgroundBytes", &Design::backgroundBytes, Kind::Style),
        field("backgroundFit", &Design::backgroundFit, Kind::Style),
        field("backgroundRadius", &Design::backgroundRadius, Kind::Style),
        field("backgroundBorderWidth", &Design::backgroundBorderWidth, Kind::Style),
        field("backgroundBorderColor", &Design::backgroundBorderColor, Kind::Style),
        field("solidColor", &Design::solidColor, Kind::Style),
        field("gradientType", &Design::gradientType, Kind::Style),
        field("gradientColors", &Design::gradientColors, Kind::Style),
        field("autoGradient", &Design::autoGradient, Kind::Style),
        field("linearAlignment", &Design::linearAlignment, Kind::Style),
        field("radialCenter", &Design::radialCenter, Kind::Style),
        field("radialRadius", &Design::radialRadius, Kind::Style),
        field("linearGradient", &Design::linearGradient, Kind::Style),
        field("radialGradient", &Design::radialGradient, Kind::Style),
        field("watermarkVisible", &Design::watermarkVisible, Kind::Style),
        field("watermarkText", &Design::watermarkText, Kind::Style),
        field("watermarkAlignment", &Design::watermarkAlignment, Kind::Style),
        field("filter", &Design::filter, Kind::Style),
        field("deviceFrameEnabled", &Design::deviceFrameEnabled, Kind::Style),
        field("device", &Design::device, Kind::Style),
        field("deviceOrientation", &Design::deviceOrientation, Kind::Style),
        field("deviceFit", &Design::deviceFit, Kind::Style),
    };
    return table;
}

bool wanted(const DesignFields::Field &f, std::optional<Kind> kind)
{
    // No kind means every field.
    return !kind || f.kind == *kind;
}

} // namespace

std::span<const DesignFields::Field> DesignFields::table()
{
    return fields();
}

// Compares the exact name, including case, and returns null when no row has it.
const DesignFields::Field *DesignFields::find(const QString &name)
{
    for (const Field &f : fields()) {
        if (name == QLatin1String(f.name))
            return &f;
    }
    return nullptr;
}

QJsonObject DesignFields::write(const Design &design, std::optional<Kind> kind, bool withBytes)
{
    QJsonObject out;
    for (const Field &f : fields()) {
        // Without bytes, mediaBytes and backgroundBytes are left out. Reading such an object back
        // keeps the pictures that the target design already holds, because read() skips absent
        // keys.
        if (wanted(f, kind) && (withBytes || !f.bytes))
            out.insert(QLatin1String(f.name), f.write(design));
    }
    return out;
}

// The design must hold valid values on entry: fields absent from the object, or of another kind,
// mostly keep them. Keys that are not in the table are ignored. On failure it returns false,
// leaves the design untouched and, if error is given, names the field.
bool DesignFields::read(const QJsonObject &object, std::optional<Kind> kind, Design *design, QString *error)
{
    // All changes go into this copy, so a fault in a late field cannot leave the design half
    // replaced.
    Design next = *design;
    for (const Field &f : fields()) {
        if (!wanted(f, kind))
            continue;
        const QJsonValue v = object.value(QLatin1String(f.name));
        // Only an absent key is skipped. An explicit null is a value, and a reader that expects a
        // number or a text refuses it as damaged.
        if (v.isUndefined())
            continue;
        const Field::Read outcome = f.read(v, next);
        if (outcome == Field::Read::OutOfRange) {
            // The range can be dereferenced here, because a row reports OutOfRange only when it
            // has one.
            if (error)
                *error = QStringLiteral("the field \"%1\" is out of range (%2)")
                             .arg(QLatin1String(f.name), DesignRanges::text(*f.range));
            return false;
        }
        if (outcome != Field::Read::Ok) {
            if (error)
                *error = QStringLiteral("the field \"%1\" is damaged").arg(QLatin1String(f.name));
            return false;
        }
    }
    // Files written before a device could stand on its side showed every device upright: they still do,
    // rather than laying a landscape picture's phone on its side now.
    if (wanted(*find(QStringLiteral("deviceOrientation")), kind) &&
        !object.contains(QLatin1String("deviceOrientation")))
        next.deviceOrientation = DeviceOrientation::Portrait;
    // The watermark field keeps this many characters; a longer text would be drawn as a label of any
    // width (the label is a picture).
    if (next.watermarkText.size() > LayoutController::maxWatermarkLength) {
        if (error)
            *error = QStringLiteral("the field \"watermarkText\" is longer than %1 characters")
                         .arg(LayoutController::maxWatermarkLength);
        return false;
    }
    // An address in a file is followed only to the network or to the application's own pictures, never
    // to a file of this computer that the file's author chose.
    const QString &url = next.backgroundUrl;
    // Tests the address in the copy, so one that was already in the design is judged as well when
    // the object brings none. The prefixes are compared with case, and a relative path such as
    // "pictures/a.png" is refused like a "file:" address.
    const bool safe = url.isEmpty() || url.startsWith(QLatin1String("https://")) ||
                      url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("qrc:/")) ||
                      url.startsWith(QLatin1String(":/"));
    if (!safe) {
        if (error)
            *error = QStringLiteral("the field \"backgroundUrl\" names a local file");
        return false;
    }
    *design = std::move(next);
    return true;
}

// Overwrites the fields of one kind and leaves the rest of the target alone: copying Style brings
// the background, including its picture bytes, but keeps the target's own media. Values are
// assigned directly, without the checks that read() makes.
void DesignFields::copy(const Design &from, Design &to, Kind kind)
{
    for (const Field &f : fields()) {
        if (f.kind == kind)
            f.copy(from, to);
    }
}

} // namespace vellumo
