#pragma once

#include "Settings.h"
#include "settingsbox/BoxValue.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace vellumo {

// Conversions between the values of the settings (text, bool, integer, real) and the values of the box,
// shared by MutableValue, the generic get/set of Persistence and the command line.
class SettingValues {
public:
    static BoxValue toBox(const QString &value) { return BoxValue(value.toStdString()); }
    static BoxValue toBox(bool value) { return BoxValue(value); }
    static BoxValue toBox(qint64 value) { return BoxValue(std::int64_t(value)); }
    static BoxValue toBox(double value) { return BoxValue(value); }

    // The stored value as T, or nothing when the box holds another type.
    template <class T> static std::optional<T> fromBox(const BoxValue &value);

    // A QVariant (from QML or the command line) as the box value of a setting of this type: whole numbers
    // only for integers, true/false only for booleans. Nothing when it does not fit.
    static std::optional<BoxValue> fromVariant(SettingType type, const QVariant &value);
    // The stored value as a QVariant of the setting's type, or nothing when the types differ.
    static std::optional<QVariant> toVariant(SettingType type, const BoxValue &value);

    // Text typed by a user: "true"/"false" (also 1/0, yes/no, on/off) for booleans, a decimal integer, a
    // real number, or the text itself. Nothing when it does not fit the type.
    static std::optional<BoxValue> parse(SettingType type, const QString &text);

    // A one-line form of any box value, for listings: texts as they are, numbers as numbers, other types
    // as their type name and a JSON-like form.
    static QString describe(const BoxValue &value);
};

template <> inline std::optional<QString> SettingValues::fromBox<QString>(const BoxValue &value)
{
    if (const auto *text = value.getIf<std::string>())
        return QString::fromStdString(*text);
    return std::nullopt;
}

template <> inline std::optional<bool> SettingValues::fromBox<bool>(const BoxValue &value)
{
    if (const auto *b = value.getIf<bool>())
        return *b;
    return std::nullopt;
}

template <> inline std::optional<qint64> SettingValues::fromBox<qint64>(const BoxValue &value)
{
    if (const auto *i = value.getIf<std::int64_t>())
        return qint64(*i);
    return std::nullopt;
}

template <> inline std::optional<double> SettingValues::fromBox<double>(const BoxValue &value)
{
    if (const auto *d = value.getIf<double>())
        return *d;
    return std::nullopt;
}

} // namespace vellumo
