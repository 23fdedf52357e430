/*
 * Turns a list of drawn objects into JSON and reads it back, strictly on the way in. Writing walks
 * the list and builds one JSON object per drawn object, leaving out its id. Reading parses the
 * bytes, then checks the array object by object through a single Reader, which knows the current
 * position and where the error text goes. The first failure ends the whole read, so a caller gets
 * either a complete list or nothing. Running totals of points and text also bound the drawing as a
 * whole, not just each object.
 */
#include "AnnotationJson.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cmath>
#include <utility>

namespace vellumo::AnnotationJson {

namespace {
// Both directions use this table, so a name that is written is also one that can be read. A new
// kind needs a row here and a larger array size; without a row it would be written as an empty
// name, which reading rejects.
const std::array<std::pair<AnnotationKind, const char *>, 7> kindNames{{
    {AnnotationKind::Freehand, "freehand"},
    {AnnotationKind::Line, "line"},
    {AnnotationKind::Arrow, "arrow"},
    {AnnotationKind::DoubleArrow, "double_arrow"},
    {AnnotationKind::Rectangle, "rectangle"},
    {AnnotationKind::Oval, "oval"},
    {AnnotationKind::Text, "text"},
}};

QString colorText(const QColor &color)
{
    // HexArgb keeps the alpha channel, which the default format of name() drops: the default paint
    // colour becomes "#ffffc107".
    return color.name(QColor::HexArgb);
}

// Reading fails at the first wrong member; the message names the object and the member.
class Reader {
public:
    // The pointer is kept, not owned, and may be null; then failures are still reported by the
    // return value, but without a message.
    explicit Reader(QString *error)
        : m_error(error)
    {
    }

    // Always returns false, so that a check can report and give up in one return statement. Until
    // at() has been called the prefix is empty, which suits errors about the whole array.
    bool fail(const QString &message)
    {
        if (m_error)
            *m_error = m_where + message;
        return false;
    }
    // Positions are shown counting from 1, so index 0 reads "annotation 1: " and matches the id
    // that reading gives the object.
    void at(qsizetype index) { m_where = QStringLiteral("annotation %1: ").arg(index + 1); }

    // Both ends of the range are allowed. `out` is written only on success, so a member that is
    // left out keeps the default the caller put there.
    bool number(const QJsonObject &object, const char *name, double *out, double min, double max)
    {
        const QJsonValue value = object.value(QLatin1String(name));
        // Only a missing member is undefined. An explicit JSON null goes on to the type check and
        // fails.
        if (value.isUndefined())
            return true;
        const double n = value.toDouble(std::nan(""));
        // NaN compares false with both bounds, so the range tests alone would let it through; type
        // and finiteness are checked first.
        if (!value.isDouble() || !std::isfinite(n) || n < min || n > max)
            return fail(QStringLiteral("\"%1\" must be a number from %2 to %3")
                            .arg(QLatin1String(name))
                            .arg(min)
                            .arg(max));
        *out = n;
        return true;
    }
    bool boolean(const QJsonObject &object, const char *name, bool *out)
    {
        const QJsonValue value = object.value(QLatin1String(name));
        if (value.isUndefined())
            return true;
        if (!value.isBool())
            return fail(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(name)));
        *out = value.toBool();
        return true;
    }
    bool string(const QJsonObject &object, const char *name, QString *out)
    {
        const QJsonValue value = object.value(QLatin1String(name));
        if (value.isUndefined())
            return true;
        if (!value.isString())
            return fail(QStringLiteral("\"%1\" must be a string").arg(QLatin1String(name)));
        *out = value.toString();
        return true;
    }
    bool color(const QJsonObject &object, const char *name, QColor *out)
    {
        QString text;
        // string() also succeeds when the member is missing and would leave `text` empty, which
        // the check below would refuse. Testing for presence here keeps the default colour
        // instead.
        if (!object.contains(QLatin1String(name)))
            return true;
        if (!string(object, name, &text))
            return false;
        const QColor c = QColor::fromString(text);
        // QColor also understands names such as "red"; requiring the leading # keeps those out.
        if (!text.startsWith(QLatin1Char('#')) || !c.isValid())
            return fail(QStringLiteral("\"%1\" must be a colour written #aarrggbb or #rrggbb")
                            .arg(QLatin1String(name)));
        *out = c;
        return true;
    }
    // When the member is missing, `out` stays an empty object. Reads from it then find nothing and
    // keep their defaults, so callers need no special case for a missing group.
    bool member(const QJsonObject &object, const char *name, QJsonObject *out)
    {
        const QJsonValue value = object.value(QLatin1String(name));
        if (value.isUndefined())
            return true;
        if (!value.isObject())
            return fail(QStringLiteral("\"%1\" must be an object").arg(QLatin1String(name)));
        *out = value.toObject();
        return true;
    }

private:
    QString *m_error;
    QString m_where;
};

// Generous bounds: far beyond any canvas, yet small enough that painting stays finite.
constexpr double coordinateLimit = 1e7;
} // namespace

QString kindName(AnnotationKind kind)
{
    for (const auto &[k, name] : kindNames)
        if (k == kind)
            return QLatin1String(name);
    return {};
}

// The match is exact and case-sensitive: "Arrow" is not found.
std::optional<AnnotationKind> kindFromName(const QString &name)
{
    for (const auto &[k, text] : kindNames)
        if (name == QLatin1String(text))
            return k;
    return std::nullopt;
}

QJsonArray toArray(const AnnotationList &objects)
{
    QJsonArray array;
    for (const Annotation &a : objects) {
        QJsonObject o;
        o.insert(QStringLiteral("kind"), kindName(a.kind));
        QJsonArray points;
        for (const QPointF &p : a.points)
            points.append(QJsonArray{p.x(), p.y()});
        o.insert(QStringLiteral("points"), points);
        // Text objects carry their text and style, the other kinds their paint. The group that
        // does not apply is not written, so it comes back with default values after a round trip.
        if (a.kind == AnnotationKind::Text) {
            o.insert(QStringLiteral("text"), a.text);
            o.insert(QStringLiteral("textStyle"), QJsonObject{
                                                      {QStringLiteral("family"), a.textStyle.family},
                                                      {QStringLiteral("size"), a.textStyle.size},
                                                      {QStringLiteral("weight"), a.textStyle.weight},
                                                      {QStringLiteral("italic"), a.textStyle.italic},
                                                      {QStringLiteral("color"), colorText(a.textStyle.color)},
                                                  });
        } else {
            o.insert(QStringLiteral("paint"), QJsonObject{
                                                  {QStringLiteral("color"), colorText(a.paint.color)},
                                                  {QStringLiteral("width"), a.paint.width},
                                                  {QStringLiteral("fill"), a.paint.fill},
                                              });
        }
        // The points above are written as drawn, before this transform, so saving and loading does
        // not bake a move or rotation into them.
        o.insert(QStringLiteral("transform"), QJsonObject{
                                                  {QStringLiteral("x"), a.transform.translation.x()},
                                                  {QStringLiteral("y"), a.transform.translation.y()},
                                                  {QStringLiteral("rotation"), a.transform.rotation},
                                                  {QStringLiteral("scale"), a.transform.scale},
                                              });
        array.append(o);
    }
    return array;
}

std::optional<AnnotationList> fromArray(const QJsonArray &array, QString *error)
{
    Reader r(error);
    using namespace AnnotationLimits;
    // Checked before the list reserves room, so the size of the array cannot ask for more than the
    // limit.
    if (array.size() > maxObjects) {
        r.fail(
            QStringLiteral("a drawing holds at most %1 objects, not %2").arg(maxObjects).arg(array.size()));
        return std::nullopt;
    }
    AnnotationList objects;
    objects.reserve(array.size());
    qsizetype totalPoints = 0;
    qsizetype totalText = 0;
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Must come before the checks of this object, or their messages would name the previous
        // one.
        r.at(i);
        if (!array.at(i).isObject()) {
            r.fail(QStringLiteral("must be an object"));
            return std::nullopt;
        }
        const QJsonObject o = array.at(i).toObject();
        Annotation a;
        // Ids follow the position in the array and are unique only within this list.
        a.id = quint64(i + 1);
        // A missing or non-string kind becomes an empty string, which matches no name and fails
        // below.
        const std::optional<AnnotationKind> kind = kindFromName(o.value(QStringLiteral("kind")).toString());
        if (!kind) {
            r.fail(QStringLiteral("\"kind\" must be one of freehand, line, arrow, double_arrow, rectangle, "
                                  "oval, text"));
            return std::nullopt;
        }
        a.kind = *kind;
        const QJsonValue pointsValue = o.value(QStringLiteral("points"));
        if (!pointsValue.isArray()) {
            r.fail(QStringLiteral("\"points\" must be an array of [x, y] pairs"));
            return std::nullopt;
        }
        const QJsonArray pointList = pointsValue.toArray();
        // Counted before any point of this object is stored. Five objects of 20,000 points reach
        // exactly 100,000 and pass; one more point in a sixth fails.
        totalPoints += pointList.size();
        if (pointList.size() > maxPointsPerObject) {
            r.fail(QStringLiteral("\"points\" holds %1 points; an object takes at most %2")
                       .arg(pointList.size())
                       .arg(maxPointsPerObject));
            return std::nullopt;
        }
        if (totalPoints > maxPoints) {
            r.fail(QStringLiteral("the drawing holds more than %1 points in all").arg(maxPoints));
            return std::nullopt;
        }
        a.points.reserve(pointList.size());
        for (const QJsonValue &p : pointList) {
            const QJsonArray pair = p.toArray();
            // Reading past the end of a short pair gives an undefined value and so NaN, which the
            // next check catches; an entry that is not an array behaves like an empty one.
            const double x = pair.at(0).toDouble(std::nan("")), y = pair.at(1).toDouble(std::nan(""));
            if (!p.isArray() || pair.size() != 2 || !std::isfinite(x) || !std::isfinite(y) ||
                std::abs(x) > coordinateLimit || std::abs(y) > coordinateLimit) {
                r.fail(QStringLiteral("\"points\" must be an array of [x, y] pairs of numbers"));
                return std::nullopt;
            }
            a.points.append(QPointF(x, y));
        }
        const qsizetype count = a.points.size();
        // An empty array of points fails for every kind, so each object read has at least one
        // point.
        const bool countOk = a.kind == AnnotationKind::Freehand ? count >= 1
                             : a.kind == AnnotationKind::Text   ? count == 1
                                                                : count == 2;
        if (!countOk) {
            r.fail(QStringLiteral("a %1 takes %2 points, not %3")
                       .arg(kindName(a.kind), a.kind == AnnotationKind::Freehand ? QStringLiteral("1 or more")
                                              : a.kind == AnnotationKind::Text   ? QStringLiteral("1")
                                                                                 : QStringLiteral("2"))
                       .arg(count));
            return std::nullopt;
        }
        QJsonObject paint, style, transform;
        // These are read as doubles and put into the object only after all checks pass; their
        // starting values are the defaults. The weight is then rounded to hundreds: 640 gives 600,
        // 650 gives 700.
        double weight = a.textStyle.weight, x = 0, y = 0;
        // The chain stops at the first failure, so the message of that failure stands. Each
        // member() call must come before the reads from the object it fills. The text and style
        // are checked for every kind, not only for text objects.
        const bool ok = r.member(o, "paint", &paint) && r.color(paint, "color", &a.paint.color) &&
                        r.number(paint, "width", &a.paint.width, 0, maxStrokeWidth) &&
                        r.boolean(paint, "fill", &a.paint.fill) && r.string(o, "text", &a.text) &&
                        r.member(o, "textStyle", &style) && r.string(style, "family", &a.textStyle.family) &&
                        r.number(style, "size", &a.textStyle.size, 0, maxTextSize) &&
                        r.number(style, "weight", &weight, 100, 900) &&
                        r.boolean(style, "italic", &a.textStyle.italic) &&
                        r.color(style, "color", &a.textStyle.color) && r.member(o, "transform", &transform) &&
                        r.number(transform, "x", &x, -coordinateLimit, coordinateLimit) &&
                        r.number(transform, "y", &y, -coordinateLimit, coordinateLimit) &&
                        r.number(transform, "rotation", &a.transform.rotation, -1000, 1000) &&
                        r.number(transform, "scale", &a.transform.scale, minScale, maxScale);
        if (!ok)
            return std::nullopt;
        // The length is tested before textFits, which covers length and lines together, so a
        // failure there can only mean too many lines and the message is right.
        if (a.text.size() > maxTextLength) {
            r.fail(QStringLiteral("\"text\" holds %1 characters; a text takes at most %2")
                       .arg(a.text.size())
                       .arg(maxTextLength));
            return std::nullopt;
        }
        if (!textFits(a.text)) {
            r.fail(QStringLiteral("\"text\" holds more than %1 lines").arg(maxTextLines));
            return std::nullopt;
        }
        // Text counts towards the total whatever the kind of object. Twenty texts of 10,000
        // characters reach the limit of 200,000 and pass; one more character fails.
        totalText += a.text.size();
        if (totalText > maxTextLengthInAll) {
            r.fail(QStringLiteral("the drawing's texts hold more than %1 characters in all")
                       .arg(maxTextLengthInAll));
            return std::nullopt;
        }
        // Weights come in hundreds, as the text tool offers them.
        a.textStyle.weight = int(std::lround(weight / 100.0)) * 100;
        a.transform.translation = QPointF(x, y);
        objects.append(std::move(a));
    }
    return objects;
}

QByteArray write(const AnnotationList &objects)
{
    return QJsonDocument(toArray(objects)).toJson(QJsonDocument::Indented);
}

std::optional<AnnotationList> read(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = QStringLiteral("not JSON: %1 at offset %2")
                         .arg(parseError.errorString())
                         .arg(parseError.offset);
        return std::nullopt;
    }
    // A JSON document may also have an object at the top, which parses without error but is not a
    // list. An empty array is valid and gives an empty list, which is different from no result.
    if (!document.isArray()) {
        if (error)
            *error = QStringLiteral("the annotations must be a JSON array");
        return std::nullopt;
    }
    return fromArray(document.array(), error);
}

} // namespace vellumo::AnnotationJson
