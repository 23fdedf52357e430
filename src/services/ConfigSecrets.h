#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vellumo {

// Service credentials (the "secrets_config" parameter): the error-report collector's address, the
// stock-photo keys and the authentication back end. Values come from the deployment or the back end,
// never from the source, and are never logged.
struct ConfigSecrets {
    struct Sentry {
        QString dsn;
        bool operator==(const Sentry &) const = default;
    };
    struct Unsplash {
        QString accessKey;
        QString secretKey;
        bool operator==(const Unsplash &) const = default;
    };
    struct Redirect {
        QString scheme;
        QString host;
        bool operator==(const Redirect &) const = default;
    };
    struct Supabase {
        QString url;
        QString key;
        Redirect redirect;
        bool operator==(const Supabase &) const = default;
    };

    Sentry sentry;
    Unsplash unsplash;
    Supabase supabase;

    // The record of a "secrets_config" object (its "firebase" entry is not part of it), or none with
    // *error set.
    // A text missing from the object keeps its value in base (the built-in configuration).
    static std::optional<ConfigSecrets> fromJson(const QJsonObject &object, QString *error);
    static std::optional<ConfigSecrets> fromJson(const QJsonObject &object, QString *error,
                                                 const ConfigSecrets &base);
    bool operator==(const ConfigSecrets &) const = default;
};

} // namespace vellumo
