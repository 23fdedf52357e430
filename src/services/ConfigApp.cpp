/*
 * Decodes the application's switch and watermark text from a JSON object, yielding either a whole
 * record or no record and an error text.
 */
#include "ConfigApp.h"

#include "JsonReader.h"

namespace vellumo {

std::optional<ConfigApp> ConfigApp::fromJson(const QJsonObject &object, QString *error)
{
    return fromJson(object, error, ConfigApp{});
}

std::optional<ConfigApp> ConfigApp::fromJson(const QJsonObject &object, QString *error, const ConfigApp &base)
{
    const JsonReader json(object, QStringLiteral("app_config"));
    ConfigApp app;
    // Takes no fallback from base, unlike the watermark below.
    app.enabled = json.boolean(QStringLiteral("enabled"));
    app.watermark = json.text(QStringLiteral("watermark"), base.watermark);
    if (!json.ok()) {
        *error = json.error();
        return std::nullopt;
    }
    return app;
}

} // namespace vellumo
