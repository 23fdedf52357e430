#pragma once

#include <QList>
#include <QString>

namespace vellumo {

// The route table of the application: every screen that can be navigated to by name, the guard that
// runs before it opens, and the QML type that shows it. Screens are looked up by type name in the QML
// module, so a screen becomes reachable as soon as its file exists, wherever its area keeps it.
class AppPages {
public:
    enum class Guard { None, Authentication, AuthCallback };

    struct Route {
        QString name;
        QString screen; // QML type name, e.g. "MainScreen"
        Guard guard = Guard::None;
    };

    // The table, in its order.
    static const QList<Route> &routes();
    // The entry for a route name (anything after "?" or "#" ignored), or nullptr for an unlisted route.
    static const Route *find(const QString &route);
    // Shown for a route that is not in the table.
    static const Route &unknown();
    static const QString initialRoute;

    // The name part of a route: "/auth-callback#access_token=..." gives "/auth-callback".
    static QString path(const QString &route);
};

} // namespace vellumo
