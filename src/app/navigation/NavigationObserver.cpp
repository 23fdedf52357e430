#include "app/navigation/NavigationObserver.h"

#include "app/navigation/Navigator.h"

namespace vellumo {

NavigationObserver &NavigationObserver::instance()
{
    static NavigationObserver *observer = new NavigationObserver; // lives as long as the navigator
    return *observer;
}

NavigationObserver::NavigationObserver(QObject *parent)
    : QObject(parent)
{
}

void NavigationObserver::attach(Navigator &navigator)
{
    // Attached again (a second start-up in one process): one connection is enough.
    disconnect(m_connection);
    m_connection = connect(&navigator, &Navigator::currentRouteChanged, this,
                           [this, &navigator] { routeShown(navigator.currentRoute()); });
    if (!navigator.currentRoute().isEmpty())
        routeShown(navigator.currentRoute());
}

void NavigationObserver::routeShown(const QString &route)
{
    if (route == m_current)
        return;
    m_previous = std::exchange(m_current, route);
    if (m_listener)
        m_listener(m_previous, m_current);
}

} // namespace vellumo
