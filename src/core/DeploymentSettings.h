#pragma once

#include <QString>

namespace vellumo {

// Settings of a deployment: back-end addresses, project ids and keys that are not in the source. A value
// is looked up, in this order, in the environment as VELLUMO_<NAME> (upper case), in deployment.json in
// the application's config directory, then among the built-in defaults. Only a few settings have a
// default; the others are empty and the feature that needs them degrades quietly.
class DeploymentSettings {
public:
    // Names used by the application.
    static constexpr const char *SettingsBoxKey = "settings_box_key";
    static constexpr const char *AuthReturnScheme = "auth_return_scheme";
    static constexpr const char *AuthReturnHost = "auth_return_host";
    static constexpr const char *UnsplashApiBase = "unsplash_api_base";
    static constexpr const char *FunctionsUrl = "functions_url";
    static constexpr const char *SentryDsn = "sentry_dsn";
    static constexpr const char *FontsUrl = "fonts_url";

    static QString value(const QString &name);
    static QString defaultValue(const QString &name);

    // Forgets the cached deployment.json (tests that write one).
    static void reload();
};

} // namespace vellumo
