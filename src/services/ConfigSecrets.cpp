#include "ConfigSecrets.h"

#include "JsonReader.h"

namespace vellumo {

std::optional<ConfigSecrets> ConfigSecrets::fromJson(const QJsonObject &object, QString *error)
{
    const JsonReader json(object, QStringLiteral("secrets_config"));
    ConfigSecrets secrets;
    const JsonReader sentry = json.object(QStringLiteral("sentry"));
    secrets.sentry.dsn = sentry.text(QStringLiteral("dsn"));
    const JsonReader unsplash = json.object(QStringLiteral("unsplash"));
    secrets.unsplash.accessKey = unsplash.text(QStringLiteral("accessKey"));
    secrets.unsplash.secretKey = unsplash.text(QStringLiteral("secretKey"));
    const JsonReader supabase = json.object(QStringLiteral("supabase"));
    secrets.supabase.url = supabase.text(QStringLiteral("url"));
    secrets.supabase.key = supabase.text(QStringLiteral("key"));
    const JsonReader redirect = supabase.object(QStringLiteral("redirect"));
    secrets.supabase.redirect.scheme = redirect.text(QStringLiteral("scheme"));
    secrets.supabase.redirect.host = redirect.text(QStringLiteral("host"));
    if (!json.ok()) {
        *error = json.error();
        return std::nullopt;
    }
    return secrets;
}

} // namespace vellumo
