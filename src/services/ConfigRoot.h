#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vellumo {

// The remote-configuration template that the "getRemoteConfig" function returns. Each parameter's
// default value is itself a JSON text: the object of one configuration record.
struct ConfigRoot {
    struct Condition {
        QString name;
        QString expression;
        QString tagColor;
        bool operator==(const Condition &) const = default;
    };
    struct DefaultValue {
        QString value;
        bool operator==(const DefaultValue &) const = default;
    };
    struct ConfigValue {
        DefaultValue defaultValue;
        QString valueType;
        bool operator==(const ConfigValue &) const = default;
    };
    // The three parameters the application reads; a template's other parameters are ignored.
    struct Parameters {
        ConfigValue generalConfig;
        ConfigValue secretsConfig;
        ConfigValue appConfig;
        bool operator==(const Parameters &) const = default;
    };
    struct UpdateUser {
        QString email;
        bool operator==(const UpdateUser &) const = default;
    };
    struct Version {
        QString versionNumber;
        QString updateOrigin;
        QString updateType;
        QString updateTime;
        UpdateUser updateUser;
        bool operator==(const Version &) const = default;
    };

    QList<Condition> conditions;
    Parameters parameters;
    QString etag;
    Version version;

    static std::optional<ConfigRoot> fromJson(const QJsonObject &object, QString *error);
    bool operator==(const ConfigRoot &) const = default;
};

} // namespace vellumo
