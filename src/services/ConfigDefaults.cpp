/*
 * Builds the configuration that needs no network: literals for names and descriptions, deployment
 * settings for addresses and keys. builtIn() fills one ConfigDefaults through references to its
 * parts, calling small lookup helpers that differ in how they form a setting's name. Nothing is
 * cached here, so each call looks the settings up again. Some records are filled by position
 * rather than by field name, which ties this code to the field order of their structs.
 */
#include "ConfigDefaults.h"

#include "core/DeploymentSettings.h"

namespace vellumo {

namespace {

// Looks up the name exactly as given, for settings outside the general group.
QString setting(const char *name)
{
    return DeploymentSettings::value(QLatin1String(name));
}

// An address of the general configuration: "general_" + its path, e.g. "general_app_links_twitter".
QString address(const char *path)
{
    return DeploymentSettings::value(QLatin1String(DeploymentSettings::GeneralPrefix) + QLatin1String(path));
}

// Forms five setting names from the owner: store("app") asks for "app_links_store_google" behind
// the general prefix, then does the same with the other four suffixes.
ConfigGeneralStore store(const char *owner)
{
    const QString prefix = QLatin1String(owner) + QStringLiteral("_links_store_");
    const auto value = [&prefix](const char *name) {
        return DeploymentSettings::value(QLatin1String(DeploymentSettings::GeneralPrefix) + prefix +
                                         QLatin1String(name));
    };
    // Filled by position, so the order must stay that of the fields in ConfigGeneralStore; two
    // swapped entries would still compile.
    return {value("google"), value("apple"), value("amazon"), value("samsung"), value("huawei")};
}

} // namespace

ConfigDefaults ConfigDefaults::builtIn()
{
    ConfigDefaults defaults;

    ConfigGeneralApp &app = defaults.general.app;
    app.name = QStringLiteral("Vellumo");
    app.image = address("app_image");
    app.shortDescription = QStringLiteral("Make beautiful & engaging screenshots");
    app.longDescription = QStringLiteral(
        "Take a screenshot 👉 save. And you've got a beautiful screenshot ready to share. It's that easy.");
    app.links.website = address("app_links_website");
    // Reads links.website, so that link has to be set first, or the text would end after the
    // colon.
    app.shareText =
        QStringLiteral("Vellumo - Make beautiful and engaging screenshots in seconds for FREE: ") +
        app.links.website;
    // By position again: support, issues, translations.
    app.emails = {address("app_emails_support"), address("app_emails_issues"),
                  address("app_emails_translations")};
    app.links.twitter = address("app_links_twitter");
    app.links.facebook = address("app_links_facebook");
    app.links.instagram = address("app_links_instagram");
    app.links.discord = address("app_links_discord");
    app.links.privacy = address("app_links_privacy");
    app.links.terms = address("app_links_terms");
    app.links.faqs = address("app_links_faqs");
    app.links.roadmap = address("app_links_roadmap");
    // No setting is looked up for this link; it stays empty unless the remote configuration
    // supplies one.
    app.links.productHunt = QString();
    app.links.mobileDemo = address("app_links_mobile_demo");
    app.links.contributors = address("app_links_contributors");
    app.links.reddit = address("app_links_reddit");
    app.links.store = store("app");

    ConfigGeneralDeveloper &developer = defaults.general.developer;
    developer.name = QStringLiteral("Tarnwell");
    developer.image = address("developer_image");
    developer.shortDescription = QStringLiteral("We build the future of apps");
    developer.longDescription = QString();
    // The order is that of ConfigGeneralDeveloperEmails: support, marketing, business. The postal
    // address is not filled here and keeps its empty fields.
    developer.emails = {address("developer_emails_support"), address("developer_emails_marketing"),
                        address("developer_emails_business")};
    developer.links.website = address("developer_links_website");
    developer.links.twitter = address("developer_links_twitter");
    developer.links.facebook = address("developer_links_facebook");
    developer.links.instagram = address("developer_links_instagram");
    developer.links.linkedin = address("developer_links_linkedin");
    developer.links.discord = address("developer_links_discord");
    developer.links.github = address("developer_links_github");
    developer.links.privacy = address("developer_links_privacy");
    developer.links.store = store("developer");

    defaults.app.enabled = true;
    defaults.app.watermark = QStringLiteral("Made in Vellumo");

    ConfigSecrets &secrets = defaults.secrets;
    secrets.sentry.dsn = setting(DeploymentSettings::SentryDsn);
    secrets.unsplash.accessKey = setting(DeploymentSettings::UnsplashAccessKey);
    secrets.unsplash.secretKey = setting(DeploymentSettings::UnsplashSecretKey);
    secrets.supabase.url = setting(DeploymentSettings::SupabaseUrl);
    secrets.supabase.key = setting(DeploymentSettings::SupabaseKey);
    secrets.supabase.redirect.scheme = setting(DeploymentSettings::AuthReturnScheme);
    secrets.supabase.redirect.host = setting(DeploymentSettings::AuthReturnHost);

    return defaults;
}

} // namespace vellumo
