#pragma once

#include "SettingValues.h"
#include "Settings.h"

#include <QString>

#include <optional>
#include <type_traits>

namespace vellumo {

class Persistence;

namespace detail {
std::optional<BoxValue> storedSetting(const Persistence &owner, const SettingDefinition &setting);
void storeSetting(Persistence &owner, const SettingDefinition &setting, BoxValue value);
void reportMistypedSetting(const Persistence &owner, const SettingDefinition &setting, const BoxValue &value);
} // namespace detail

// One persisted setting: its key, its default and its value, read through to the settings box and
// written through to it. Creating one touches the box in no way; a key that was never written is absent
// from the file and reads as the default.
template <class T> class MutableValue {
    static_assert(std::is_same_v<T, QString> || std::is_same_v<T, bool> || std::is_same_v<T, qint64> ||
                      std::is_same_v<T, double>,
                  "a setting is text, bool, integer (qint64) or real (double)");

public:
    MutableValue(Persistence &owner, SettingId id)
        : m_owner(owner)
        , m_setting(Settings::definition(id))
    {
    }
    MutableValue(const MutableValue &) = delete;
    MutableValue &operator=(const MutableValue &) = delete;

    QString key() const { return QLatin1String(m_setting.key); }
    T defaultValue() const { return m_setting.defaultValue().template value<T>(); }

    // The stored value, or the default while the box is not open or holds nothing for the key. A stored
    // value of another type (only a foreign file has one) is logged as an error and reads as the default.
    T val() const
    {
        const std::optional<BoxValue> stored = detail::storedSetting(m_owner, m_setting);
        if (!stored)
            return defaultValue();
        if (std::optional<T> value = SettingValues::fromBox<T>(*stored))
            return *value;
        detail::reportMistypedSetting(m_owner, m_setting, *stored);
        return defaultValue();
    }

    // Whether the box holds a value for the key (one written by this or an earlier run), as opposed to
    // the default read while nothing was ever stored.
    bool isStored() const { return detail::storedSetting(m_owner, m_setting).has_value(); }

    // Stores the value and notifies every listener of Persistence once. While the box is not open the
    // write is dropped and nobody is notified.
    void setVal(const T &value) { detail::storeSetting(m_owner, m_setting, SettingValues::toBox(value)); }

private:
    Persistence &m_owner;
    const SettingDefinition &m_setting;
};

} // namespace vellumo
