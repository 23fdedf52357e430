/*
 * Moves values between the box's BoxValue, QVariant and text. fromVariant() and parse() lead into
 * the box and toVariant() out of it; the SettingType picks the rule, and a value that does not fit
 * gives nothing. describe() needs no setting type: it goes by what the BoxValue holds and, through
 * inner(), descends into nested lists and maps.
 */
#include "SettingValues.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace vellumo {

namespace {

QString quoted(const std::string &text)
{
    QString s = QString::fromStdString(text);
    // Backslashes must be doubled before quotes are escaped; the other way round, the backslash
    // added for a quote would be doubled too. The text a"b becomes "a\"b".
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// A whole number loses its fraction here: 100.0 is written 100, so in a listing it looks the same
// as an integer.
QString real(double d)
{
    if (std::isnan(d))
        return QStringLiteral("nan");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // The shortest text that reads back as the same number.
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// Calls itself for the elements of a list and for both keys and values of a map, so the nesting of
// the value sets the depth of recursion. The chain below has no final else: a new alternative in
// the storage needs its own branch, or its case would end without a return value.
QString inner(const BoxValue &value)
{
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            // Writes each item through the given function: the bytes 1 and 2 give [1, 2], and no
            // items give [].
            auto join = [](const auto &items, auto &&each) {
                QStringList parts;
                for (const auto &item : items)
                    parts << each(item);
                return QLatin1Char('[') + parts.join(QLatin1String(", ")) + QLatin1Char(']');
            };
            if constexpr (std::is_same_v<T, std::monostate>)
                return QStringLiteral("null");
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return QString::number(v);
            else if constexpr (std::is_same_v<T, double>)
                return real(v);
            else if constexpr (std::is_same_v<T, bool>)
                return v ? QStringLiteral("true") : QStringLiteral("false");
            else if constexpr (std::is_same_v<T, std::string>)
                return quoted(v);
            else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>)
                return join(v, [](std::uint8_t b) { return QString::number(b); });
            else if constexpr (std::is_same_v<T, std::vector<std::int64_t>>)
                return join(v, [](std::int64_t i) { return QString::number(i); });
            else if constexpr (std::is_same_v<T, std::vector<double>>)
                return join(v, [](double d) { return real(d); });
            else if constexpr (std::is_same_v<T, std::vector<bool>>)
                return join(v, [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); });
            else if constexpr (std::is_same_v<T, std::vector<std::string>>)
                return join(v, [](const std::string &s) { return quoted(s); });
            else if constexpr (std::is_same_v<T, BoxList>)
                return join(v, [](const BoxValue &e) { return inner(e); });
            else if constexpr (std::is_same_v<T, BoxMap>) {
                // Keys are box values as well, so a text key comes out quoted and an integer key
                // bare, as in {"a": 1} and {7: 1}.
                QStringList parts;
                for (const BoxMapEntry &entry : v)
                    parts << inner(entry.key) + QStringLiteral(": ") + inner(entry.value);
                return QLatin1Char('{') + parts.join(QLatin1String(", ")) + QLatin1Char('}');
            } else if constexpr (std::is_same_v<T, BoxDateTime>) {
                // The stored moment is milliseconds since the epoch either way; isUtc only selects
                // the clock it is shown in. Zero with isUtc set reads 1970-01-01T00:00:00.000Z,
                // while local time carries no Z.
                const QDateTime t = QDateTime::fromMSecsSinceEpoch(v.millisecondsSinceEpoch, Qt::UTC);
                return (v.isUtc ? t : t.toLocalTime()).toString(Qt::ISODateWithMs);
            } else if constexpr (std::is_same_v<T, BoxBigInteger>)
                return QString::fromStdString(v.decimal);
        },
        value.storage());
}

} // namespace

std::optional<BoxValue> SettingValues::fromVariant(SettingType type, const QVariant &value)
{
    switch (type) {
    case SettingType::Text:
        // The exact type is required because QVariant would otherwise turn numbers and booleans
        // into text.
        if (value.typeId() == QMetaType::QString)
            return toBox(value.toString());
        return std::nullopt;
    case SettingType::Bool:
        if (value.typeId() == QMetaType::Bool)
            return toBox(value.toBool());
        return std::nullopt;
    case SettingType::Integer: {
        bool ok = false;
        // Going through double lets one test cover integer and floating-point variants: 3 and 3.0
        // pass, 3.5 does not. Text and booleans also convert to double, so they are turned away by
        // type. The limit is 2^53, up to which a double holds every whole number exactly.
        const double d = value.toDouble(&ok);
        if (!ok || value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Bool ||
            !std::isfinite(d) || d != std::trunc(d) || std::abs(d) > 9007199254740992.0)
            return std::nullopt;
        return toBox(value.toLongLong());
    }
    case SettingType::Real: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        // Whole-number variants are welcome here: an int 100 is stored as the real 100.0.
        if (!ok || value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Bool)
            return std::nullopt;
        return toBox(d);
    }
    }
    return std::nullopt;
}

// No conversion between number types takes place: an integer 1000 in the box under a Real setting
// gives nothing, not 1000.0.
std::optional<QVariant> SettingValues::toVariant(SettingType type, const BoxValue &value)
{
    switch (type) {
    case SettingType::Text:
        if (auto v = fromBox<QString>(value))
            return QVariant(*v);
        break;
    case SettingType::Bool:
        if (auto v = fromBox<bool>(value))
            return QVariant(*v);
        break;
    case SettingType::Integer:
        if (auto v = fromBox<qint64>(value))
            return QVariant(*v);
        break;
    case SettingType::Real:
        if (auto v = fromBox<double>(value))
            return QVariant(*v);
        break;
    }
    return std::nullopt;
}

std::optional<BoxValue> SettingValues::parse(SettingType type, const QString &text)
{
    switch (type) {
    case SettingType::Text:
        // Text is kept as typed, with its surrounding spaces, and may be empty; the other types
        // are trimmed first.
        return toBox(text);
    case SettingType::Bool: {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes") ||
            t == QLatin1String("on"))
            return toBox(true);
        if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no") ||
            t == QLatin1String("off"))
            return toBox(false);
        return std::nullopt;
    }
    case SettingType::Integer: {
        bool ok = false;
        // Fails on an empty text, on a fraction such as 1.5 and on a number outside the 64-bit
        // range.
        const qint64 v = text.trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return toBox(v);
    }
    case SettingType::Real: {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        // Qt reads "inf" and "nan" as numbers, hence the extra test.
        if (!ok || !std::isfinite(v))
            return std::nullopt;
        return toBox(v);
    }
    }
    return std::nullopt;
}

QString SettingValues::describe(const BoxValue &value)
{
    // Only a text at the top level is written bare; inside a list or map inner() quotes it, so
    // that a comma in it cannot pass for a separator.
    if (const auto *text = value.getIf<std::string>())
        return QString::fromStdString(*text);
    return inner(value);
}

} // namespace vellumo
