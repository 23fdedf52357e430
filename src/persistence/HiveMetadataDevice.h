#pragma once

#include "core/PlatformInfo.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace vellumo {

// A description of the device for the diagnostics: identifier, name, model, platform, operating system
// version and, where the platform has it, a map of further details.
struct HiveMetadataDevice {
    QString id;
    QString name;
    QString model;
    QString platform;
    QString osVersion;
    std::optional<QVariantMap> info;

    // The record of this device.
    static HiveMetadataDevice get();

    // Linux: the release information of os-release (the fields name, version, id, idLike,
    // versionCodename, versionId, prettyName, buildId, variant, variantId, machineId) with osVersion the
    // release's version. The paths are parameters so that tests can give their own files.
    static HiveMetadataDevice forLinux(const QString &osReleasePath = QString(),
                                       const QString &machineIdPath = QString());
    // Windows, from the registry values: "10" becomes "11" in the product name from build 22000 on; the
    // braces of the machine identifier are removed.
    static HiveMetadataDevice forWindows(const QString &productName, const QString &displayVersion,
                                         int osBuild, const QString &machineId, const QString &computerName);

    // The key=value lines of an os-release file, values unquoted.
    static QVariantMap parseOsRelease(const QString &text);
    // The application's own identifier of this machine, derived from the machine id (32 hexadecimal
    // digits) with a keyed hash, so that the machine id itself never leaves the device; "" when the
    // machine id is missing or malformed.
    static QString appSpecificMachineId(const QString &machineId);

    // "id", "name", "model", "platform", "osVersion", "info".
    static const QStringList &jsonKeys();
    QJsonObject toJson() const;

    bool operator==(const HiveMetadataDevice &) const = default;
};

} // namespace vellumo
