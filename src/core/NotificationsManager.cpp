/*
 * Shows a notice as a snack bar or hands it to a local notification service, as PlatformInfo
 * decides. The service and the id store are shared by the whole process and empty until their
 * setters run. setLocalNotifications must therefore come before init, and both setters before a
 * notify that needs the service, or the notice is dropped with a logged error.
 */
#include "NotificationsManager.h"

#include "Console.h"
#include "PlatformInfo.h"
#include "UIUtils.h"

namespace vellumo {

namespace {

const Console &console()
{
    static const Console c(QStringLiteral("NotificationsManager"));
    return c;
}

std::shared_ptr<NotificationsManager::LocalNotifications> &localService()
{
    static std::shared_ptr<NotificationsManager::LocalNotifications> service;
    return service;
}

NotificationsManager::IdStore &idStore()
{
    static NotificationsManager::IdStore store;
    return store;
}

QString payloadText(const QString &payload)
{
    // Keeps a null payload distinguishable in the log from an empty one.
    return payload.isNull() ? QStringLiteral("null") : payload;
}

} // namespace

void NotificationsManager::init()
{
    if (auto service = localService())
        service->initialize();
    console().info(QStringLiteral("init"));
}

void NotificationsManager::notify(const QString &message, const QString &title)
{
    if (PlatformInfo::isWindowsLinux()) {
        UIUtils::instance().showSnackBar(message, title, QStringLiteral("info"), 5);
        return;
    }
    // This copy of the pointer keeps the service alive through show, even if it is replaced
    // meanwhile.
    auto service = localService();
    IdStore &store = idStore();
    if (!service || !store.read || !store.write) {
        console().error(QStringLiteral("no local notification service on this platform; dropped: ") + title);
        return;
    }
    // The counter moves on before show runs: a stored 7 is used for this notice and leaves 8 for
    // the next.
    const qint64 id = store.read();
    store.write(id + 1);
    service->show(id, title, message);
    console().info(QStringLiteral("notified"));
}

void NotificationsManager::onForegroundPayload(const QString &payload)
{
    console().info(QStringLiteral("onForegroundPayload payload: ") + payloadText(payload));
}

void NotificationsManager::onBackgroundPayload(const QString &payload)
{
    console().info(QStringLiteral("onBackgroundPayload payload: ") + payloadText(payload));
}

void NotificationsManager::setLocalNotifications(std::shared_ptr<LocalNotifications> service)
{
    localService() = std::move(service);
}

void NotificationsManager::setIdStore(IdStore store)
{
    idStore() = std::move(store);
}

} // namespace vellumo
