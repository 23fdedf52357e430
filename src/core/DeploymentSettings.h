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
    static constexpr const char *UnsplashAccessKey = "unsplash_access_key";
    static constexpr const char *UnsplashSecretKey = "unsplash_secret_key";
    static constexpr const char *SupabaseUrl = "supabase_url";
    static constexpr const char *SupabaseKey = "supabase_key";
    // The addresses of the built-in general configuration (logo, links, e-mail addresses, store pages)
    // are named after their place in it: "general_" + the path joined by "_", for example
    // "general_app_links_twitter" or "general_developer_emails_support".
    static constexpr const char *GeneralPrefix = "general_";

    static QString value(const QString &name);
    static QString defaultValue(const QString &name);

    // Forgets the cached deployment.json (tests that write one).
    static void reload();
};

} // namespace vellumo
