#pragma once

#include "core/PlatformInfo.h"
#include "core/ServiceRegistry.h"
#include "persistence/HiveService.h"
#include "persistence/Persistence.h"

#include <QStandardPaths>
#include <QTemporaryDir>

// A private settings box and the registry holding Persistence, as a start of the application has them,
// on the platform given; everything is undone at the end.
class TelemetryInstallation {
public:
    explicit TelemetryInstallation(vellumo::PlatformInfo::Platform platform)
    {
        QStandardPaths::setTestModeEnabled(true);
        vellumo::PlatformInfo::setOverride(platform);
        vellumo::HiveService::reset();
        vellumo::HiveService::init(m_dir.path());
        auto &registry = vellumo::ServiceRegistry::instance();
        registry.registerLazy<vellumo::Persistence>([] { return std::make_unique<vellumo::Persistence>(); });
        registry.get<vellumo::Persistence>()->open();
    }
    ~TelemetryInstallation()
    {
        vellumo::ServiceRegistry::instance().clear();
        vellumo::HiveService::reset();
        vellumo::PlatformInfo::setOverride(std::nullopt);
    }
    TelemetryInstallation(const TelemetryInstallation &) = delete;
    TelemetryInstallation &operator=(const TelemetryInstallation &) = delete;

    vellumo::Persistence *persistence() const
    {
        return vellumo::ServiceRegistry::instance().get<vellumo::Persistence>();
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
