#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace vellumo {

// A user-visible notice from anywhere in the application: a snack bar on Windows and Linux, a local
// system notification on the other platforms. A holder of static functions; its console is named
// "NotificationsManager".
class NotificationsManager {
public:
    // The platform's local notification service (macOS, iOS, Android). Windows and Linux builds have
    // none; notices there are snack bars.
    class LocalNotifications {
    public:
        virtual ~LocalNotifications() = default;
        virtual void initialize() = 0;
        virtual void show(qint64 id, const QString &title, const QString &message) = 0;
    };
    // Reads and writes the persisted "notification-id" counter.
    struct IdStore {
        std::function<qint64()> read;
        std::function<void(qint64)> write;
    };

    NotificationsManager() = delete;

    // Initialises the local notification service, if the platform has one; logs "init".
    static void init();
    // Windows and Linux: a snack bar with the title and message for 5 seconds. Elsewhere: the next id from
    // "notification-id" (which then holds id + 1) and a local notification with that id.
    static void notify(const QString &message, const QString &title);

    // The handlers given to the notification service for responses in the foreground and background.
    static void onForegroundPayload(const QString &payload);
    static void onBackgroundPayload(const QString &payload);

    static void setLocalNotifications(std::shared_ptr<LocalNotifications> service);
    static void setIdStore(IdStore store);
};

} // namespace vellumo
