/*
 * Decodes the service credentials through nested readers that follow the nesting of the structs,
 * and returns a whole record or none.
 */
#include "ConfigSecrets.h"

#include "JsonReader.h"

namespace vellumo {

std::optional<ConfigSecrets> ConfigSecrets::fromJson(const QJsonObject &object, QString *error)
{
    // With an empty base, a credential missing from the object comes out empty.
    return fromJson(object, error, ConfigSecrets{});
}

std::optional<ConfigSecrets> ConfigSecrets::fromJson(const QJsonObject &object, QString *error,
                                                     const ConfigSecrets &base)
{
    const JsonReader json(object, QStringLiteral("secrets_config"));
    // Starts empty, not as a copy of base, so each new credential needs a line of its own below to
    // keep its fallback.
    ConfigSecrets secrets;
    const JsonReader sentry = json.object(QStringLiteral("sentry"));
    secrets.sentry.dsn = sentry.text(QStringLiteral("dsn"), base.sentry.dsn);
    const JsonReader unsplash = json.object(QStringLiteral("unsplash"));
    secrets.unsplash.accessKey = unsplash.text(QStringLiteral("accessKey"), base.unsplash.accessKey);
    secrets.unsplash.secretKey = unsplash.text(QStringLiteral("secretKey"), base.unsplash.secretKey);
    const JsonReader supabase = json.object(QStringLiteral("supabase"));
    secrets.supabase.url = supabase.text(QStringLiteral("url"), base.supabase.url);
    secrets.supabase.key = supabase.text(QStringLiteral("key"), base.supabase.key);
    // Opened from the supabase reader, since redirect sits inside that object.
    const JsonReader redirect = supabase.object(QStringLiteral("redirect"));
    secrets.supabase.redirect.scheme = redirect.text(QStringLiteral("scheme"), base.supabase.redirect.scheme);
    secrets.supabase.redirect.host = redirect.text(QStringLiteral("host"), base.supabase.redirect.host);
    // The sole check for the four nested readers too, so it comes after the last read.
    if (!json.ok()) {
        *error = json.error();
        return std::nullopt;
    }
    return secrets;
}

} // namespace vellumo
