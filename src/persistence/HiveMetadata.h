#pragma once

#include "HiveMetadataApp.h"
#include "HiveMetadataDevice.h"

#include <QDateTime>
#include <QJsonObject>

namespace vellumo {

// The application and device record of one run, gathered once at start and held by Globals. It is never
// written to the settings box.
struct HiveMetadata {
    HiveMetadataDevice device;
    HiveMetadataApp app;
    QDateTime createdTime; // UTC
    QDateTime updatedTime; // UTC

    // The app record, then the device record, then both times set to now.
    static HiveMetadata get();

    // "device", "app", "createdTime", "updatedTime" (ISO-8601).
    static const QStringList &jsonKeys();
    QJsonObject toJson() const;
    // The JSON text with the keys of every record in their documented order (a QJsonObject sorts them).
    QByteArray toJsonText() const;
};

} // namespace vellumo
