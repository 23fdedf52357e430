#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <utility>

namespace vellumo {

class Navigator;

// Watches the router: the route on screen and the one before it (the contact e-mail names the route the
// user came from), and tells a listener of every change, as the error reports' breadcrumbs and the
// statistics' screen views want them.
class NavigationObserver : public QObject {
    Q_OBJECT

public:
    using Listener = std::function<void(const QString &from, const QString &to)>;

    static NavigationObserver &instance();
    explicit NavigationObserver(QObject *parent = nullptr);

    // Follows the navigator's current route from now on (pages pushed, popped or replaced, dialogs
    // opened and closed).
    void attach(Navigator &navigator);
    // Called for each change; replaces the one before.
    void setListener(Listener listener) { m_listener = std::move(listener); }

    const QString &currentRoute() const { return m_current; }
    // The route shown before the current one, or "" at the first.
    const QString &previousRoute() const { return m_previous; }

    // A route became visible.
    void routeShown(const QString &route);

private:
    QString m_current;
    QString m_previous;
    Listener m_listener;
    QMetaObject::Connection m_connection;
};

} // namespace vellumo
