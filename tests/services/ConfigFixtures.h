/*
 * Builds Qt JSON trees for a remote configuration and its template, and lets a test change one
 * value deep inside them. The inner objects are turned into compact text and wrapped as parameters
 * of the template, so the configuration travels as JSON text inside JSON and a reader has to parse
 * twice. Tests take a complete tree and pass it through with(), which edits its own copy. Nothing
 * is shared between calls, so one test's change can't reach another.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// Canned configuration objects as the back end sends them, for the record and service tests.
namespace fixtures {

// The owner ends the two filled links, so a test can tell the app's store object from the
// developer's: store("app") ends them in "/app". A mix-up of the two would otherwise go unnoticed.
inline QJsonObject store(const QString &owner)
{
    return {{"google", "https://play.example/" + owner},
            {"apple", "https://apps.example/" + owner},
            {"amazon", ""},
            {"samsung", ""},
            {"huawei", ""}};
}

// Both halves hold "emails" and "links" objects, but with different keys: the address belongs to
// the developer only.
inline QJsonObject general()
{
    QJsonObject appLinks{{"website", "https://vellumo.example"},
                         {"twitter", "https://x.example/vellumo"},
                         {"facebook", ""},
                         {"instagram", ""},
                         {"discord", ""},
                         {"privacy", "https://vellumo.example/privacy"},
                         {"terms", "https://vellumo.example/terms"},
                         {"faqs", ""},
                         {"roadmap", ""},
                         {"product_hunt", ""},
                         {"mobile_demo", "https://vellumo.example/demo"},
                         {"contributors", ""},
                         {"reddit", ""},
                         {"store", store("app")}};
    QJsonObject app{{"name", "Remote Vellumo"},
                    {"image", "https://vellumo.example/logo.png"},
                    {"short_description", "short"},
                    {"long_description", "long"},
                    {"share_text", "share"},
                    {"emails", QJsonObject{{"support", "support@vellumo.example"},
                                           {"issues", "issues@vellumo.example"},
                                           {"translations", ""}}},
                    {"links", appLinks}};
    QJsonObject developer{
        {"name", "Tarnwell Remote"},
        {"image", ""},
        {"short_description", "dev"},
        {"long_description", ""},
        {"address", QJsonObject{{"street1", "1 Way"},
                                {"street2", ""},
                                {"city", "Town"},
                                {"state", ""},
                                {"postal", "123"},
                                {"country", "Land"}}},
        {"emails", QJsonObject{{"support", "dev@example"}, {"marketing", ""}, {"business", ""}}},
        {"links", QJsonObject{{"website", "https://tarnwell.example"},
                              {"twitter", ""},
                              {"facebook", ""},
                              {"instagram", ""},
                              {"linkedin", ""},
                              {"discord", ""},
                              {"github", ""},
                              {"privacy", ""},
                              {"store", store("developer")}}}};
    return {{"developer", developer}, {"app", app}};
}

inline QJsonObject app()
{
    return {{"enabled", true}, {"watermark", "Made remotely"}};
}

inline QJsonObject secrets()
{
    return {{"sentry", QJsonObject{{"dsn", "https://dsn.example/1"}}},
            {"unsplash", QJsonObject{{"accessKey", "ACCESS-KEY-VALUE"}, {"secretKey", "SECRET-KEY-VALUE"}}},
            {"supabase",
             QJsonObject{{"url", "https://auth.example"},
                         {"key", "PUBLIC-CLIENT-KEY"},
                         {"redirect", QJsonObject{{"scheme", "vellumo"}, {"host", "auth-callback"}}}}},
            {"firebase", QJsonObject{{"siteKey", "SITE-KEY-VALUE"}}}};
}

// Compact output has no added whitespace and QJsonObject keeps its keys sorted, so equal objects
// give equal texts and tests can compare the strings directly.
inline QString text(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The text is stored as a JSON string and not parsed here, so a caller can also pass text that
// isn't valid JSON.
inline QJsonObject parameter(const QString &jsonText)
{
    return {{"defaultValue", QJsonObject{{"value", jsonText}}}, {"valueType", "JSON"}};
}

// A template whose parameters hold the given JSON texts.
inline QJsonObject root(const QString &generalText = text(general()),
                        const QString &secretsText = text(secrets()), const QString &appText = text(app()))
{
    // The extra "unused" parameter shows that a template with an unknown entry must still be
    // accepted.
    return {{"conditions",
             QJsonArray{QJsonObject{{"name", "beta"}, {"expression", "true"}, {"tagColor", "BLUE"}}}},
            {"parameters", QJsonObject{{"general_config", parameter(generalText)},
                                       {"secrets_config", parameter(secretsText)},
                                       {"app_config", parameter(appText)},
                                       {"unused", parameter("{}")}}},
            {"etag", "etag-7"},
            {"version", QJsonObject{{"versionNumber", "7"},
                                    {"updateOrigin", "CONSOLE"},
                                    {"updateType", "INCREMENTAL_UPDATE"},
                                    {"updateTime", "2024-01-01T00:00:00Z"},
                                    {"updateUser", QJsonObject{{"email", "admin@example"}}}}}};
}

// object with the value at path ("a.b.c") replaced; an undefined value removes the key.
inline QJsonObject with(QJsonObject object, const QString &path, const QJsonValue &value)
{
    // Every dot separates two keys, so a key that itself contains a dot can't be reached, and
    // neither can an array element.
    const QStringList keys = path.split('.');
    if (keys.size() == 1) {
        // Removing the key is different from storing null: a test for a missing key passes
        // Undefined, one for a null value passes Null.
        if (value.isUndefined())
            object.remove(keys.first());
        else
            object.insert(keys.first(), value);
        return object;
    }
    const QString rest = keys.mid(1).join('.');
    // The changed child has to be inserted again because toObject() returns a copy. For "a.b.c"
    // the call handles "a" and recurses with "b.c", then with "c". A parent that is missing or not
    // an object reads as {} and is replaced by an object.
    object.insert(keys.first(), with(object.value(keys.first()).toObject(), rest, value));
    return object;
}

} // namespace fixtures
