/*
 * Answers a lookup by name from the first source that has the setting. The environment is read
 * anew on every call, while the JSON file is read once and its content kept until reload drops it.
 */
#include "DeploymentSettings.h"

#include "Console.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <optional>

namespace vellumo {

namespace {
std::optional<QJsonObject> s_file;

const QJsonObject &fileSettings()
{
    if (!s_file) {
        // The empty object is stored before the file is opened, so a missing or malformed file is
        // remembered as having no settings and is not read again on each lookup.
        s_file = QJsonObject();
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        QFile file(QDir(dir).filePath(QStringLiteral("deployment.json")));
        if (file.open(QIODevice::ReadOnly)) {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
            if (doc.isObject())
                s_file = doc.object();
            else
                Console(QStringLiteral("DeploymentSettings"))
                    .error(QStringLiteral("deployment.json is not a JSON object: ") + error.errorString());
        }
    }
    return *s_file;
}
} // namespace

QString DeploymentSettings::defaultValue(const QString &name)
{
    if (name == QLatin1String(SettingsBoxKey))
        return QStringLiteral("Q7mYk2VdP9sLx4TbN8cWf1JhZ6gRu3EaK5nBv0XoMiS=");
    if (name == QLatin1String(AuthReturnScheme))
        return QStringLiteral("vellumo");
    if (name == QLatin1String(AuthReturnHost))
        return QStringLiteral("auth-callback");
    if (name == QLatin1String(UnsplashApiBase))
        return QStringLiteral("https://api.unsplash.com");
    // The font catalogue's file paths are relative to its font server.
    if (name == QLatin1String(FontsUrl))
        return QStringLiteral("https://fonts.gstatic.com/");
    return {};
}

QString DeploymentSettings::value(const QString &name)
{
    const QByteArray envName = "VELLUMO_" + name.toUpper().toLatin1();
    // Set but empty still counts as set: for "functions_url", an empty VELLUMO_FUNCTIONS_URL gives
    // "" and hides the file and the default.
    if (qEnvironmentVariableIsSet(envName.constData()))
        return qEnvironmentVariable(envName.constData());
    const QJsonValue fromFile = fileSettings().value(name);
    // Only JSON strings count; a number or true in the file falls through to the default.
    if (fromFile.isString())
        return fromFile.toString();
    return defaultValue(name);
}

void DeploymentSettings::reload()
{
    // The next lookup that gets as far as the file reads it again.
    s_file.reset();
}

} // namespace vellumo
