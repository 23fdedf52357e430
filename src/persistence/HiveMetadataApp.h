#pragma once

#include <QJsonObject>
#include <QString>

namespace vellumo {

// The application's package information: name, package name, version and build number, shown by the
// About and welcome screens, the diagnostics and the contact e-mail.
struct HiveMetadataApp {
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;

    // "v" + version + "+" + build number, e.g. "v2.0.1+40".
    QString formattedVersion() const;

    // The record of the running application.
    static HiveMetadataApp get();

    // "appName", "packageName", "version", "buildNumber".
    static const QStringList &jsonKeys();
    QJsonObject toJson() const;

    bool operator==(const HiveMetadataApp &) const = default;
};

} // namespace vellumo
