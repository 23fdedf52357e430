/*
 * Keeps one connected flag in step with Qt's network information. Initialisation loads a backend,
 * takes its present state and then follows its change signal; both paths go through the same
 * setter, which logs each report but signals only real changes.
 */
#include "ConnectivityService.h"

#include "core/ServiceRegistry.h"

#include <QNetworkInformation>

namespace vellumo {

ConnectivityService::ConnectivityService(QObject *parent)
    : QObject(parent)
{
}

ConnectivityService *ConnectivityService::to()
{
    return ServiceRegistry::instance().get<ConnectivityService>();
}

void ConnectivityService::onInit()
{
    using Reachability = QNetworkInformation::Reachability;
    QNetworkInformation *info = nullptr;
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        info = QNetworkInformation::instance();
    if (!info) {
        m_console.info(QStringLiteral("no network information on this system"));
        setReachable(true);
        return;
    }
    // Only Disconnected counts as offline, so Unknown, Local and Site reachability all leave the
    // flag true.
    setReachable(info->reachability() != Reachability::Disconnected);
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            [this](Reachability reachability) { setReachable(reachability != Reachability::Disconnected); });
}

void ConnectivityService::setReachable(bool reachable)
{
    // Compared before the assignment and emitted after it, so a slot that reads the flag sees the
    // new value.
    const bool changed = m_connected != reachable;
    m_connected = reachable;
    m_console.info(QStringLiteral("connected: ") +
                   (reachable ? QStringLiteral("true") : QStringLiteral("false")));
    if (changed)
        emit connectedChanged();
}

} // namespace vellumo
