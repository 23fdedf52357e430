/*
 * Describes the running application from the name Qt holds and from three build-time macros. get()
 * fills the record, formattedVersion() renders it for display, and toJson() with jsonKeys() serves
 * the metadata text.
 */
#include "HiveMetadataApp.h"

#include <QCoreApplication>
#include <QStringList>

namespace vellumo {

QString HiveMetadataApp::formattedVersion() const
{
    return QLatin1Char('v') + version + QLatin1Char('+') + buildNumber;
}

HiveMetadataApp HiveMetadataApp::get()
{
    HiveMetadataApp app;
    app.appName = QCoreApplication::applicationName();
    // The fallback applies only when Qt reports an empty application name.
    if (app.appName.isEmpty())
        app.appName = QStringLiteral("Vellumo");
    // QStringLiteral needs a literal, so the build has to define these three macros as quoted
    // strings.
    app.packageName = QStringLiteral(VELLUMO_PACKAGE_NAME);
    app.version = QStringLiteral(VELLUMO_VERSION);
    app.buildNumber = QStringLiteral(VELLUMO_BUILD_NUMBER);
    return app;
}

const QStringList &HiveMetadataApp::jsonKeys()
{
    static const QStringList keys{QStringLiteral("appName"), QStringLiteral("packageName"),
                                  QStringLiteral("version"), QStringLiteral("buildNumber")};
    return keys;
}

QJsonObject HiveMetadataApp::toJson() const
{
    return QJsonObject{{QStringLiteral("appName"), appName},
                       {QStringLiteral("packageName"), packageName},
                       {QStringLiteral("version"), version},
                       {QStringLiteral("buildNumber"), buildNumber}};
}

} // namespace vellumo
