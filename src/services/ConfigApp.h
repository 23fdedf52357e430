#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vellumo {

// Application switches and texts (the "app_config" parameter): the default watermark label of a new
// design, and a switch the application reads but does not use.
struct ConfigApp {
    bool enabled = true;
    QString watermark;

    // A text missing from the object keeps its value in base (the built-in configuration).
    static std::optional<ConfigApp> fromJson(const QJsonObject &object, QString *error);
    static std::optional<ConfigApp> fromJson(const QJsonObject &object, QString *error,
                                             const ConfigApp &base);
    bool operator==(const ConfigApp &) const = default;
};

} // namespace vellumo
