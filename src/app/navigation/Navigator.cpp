/*
 * Keeps the stack of open pages, the dialog shown over them and the lock, and announces changes by
 * signals for the user interface to carry out. A route goes through resolve, which applies guards
 * and redirects, then changes the stack or the dialog, then setCurrent, and last a request signal
 * with the screen's URL. The stack is changed here before popRequested or pageRequested is
 * emitted, while a dialog counts as open until dialogClosed reports it gone.
 */
#include "app/navigation/Navigator.h"

#include "app/navigation/AuthCallbackMiddleware.h"
#include "app/navigation/AuthenticationMiddleware.h"
#include "app/navigation/ScreenTable.h"

namespace vellumo {

const QString Navigator::unlockRoute = QStringLiteral("/unlock");

namespace {
// A guard that keeps redirecting is a mistake in the table; stop rather than loop.
constexpr int maxRedirects = 5;
} // namespace

Navigator &Navigator::instance()
{
    static Navigator *navigator = new Navigator; // lives until the process ends, like the window
    return *navigator;
}

Navigator::Navigator(QObject *parent)
    : QObject(parent)
{
}

void Navigator::install()
{
    // The opener holds a bare `this`, so the navigator has to outlive it; the one from instance()
    // is never deleted.
    Utils::instance().setRouteOpener(
        [this](const QString &route, Utils::NavigationMethod method, const QVariantMap &parameters) {
            adaptiveRouteOpen(route, method, parameters);
        });
}

// Follows redirects until a guard lets the route pass, and falls back to the unknown screen for an
// unlisted route or too many redirects. With `runGuards` off the first listed entry is taken as it
// is.
Navigator::Destination Navigator::resolve(const QString &route, bool runGuards, const QVariant &arguments)
{
    // The route keeps its query and fragment here because the sign-in guard needs them;
    // AppPages::find ignores them by itself.
    Destination destination{route, QString(), arguments, true};
    // Six lookups at most: five redirects may lead to a screen that opens, and a sixth one ends
    // the search.
    for (int hop = 0; hop <= maxRedirects; ++hop) {
        const AppPages::Route *entry = AppPages::find(destination.route);
        if (!entry) {
            destination.route = AppPages::unknown().name;
            destination.screen = AppPages::unknown().screen;
            destination.listed = false;
            return destination;
        }
        std::optional<RouteRedirect> redirect;
        if (runGuards) {
            switch (entry->guard) {
            case AppPages::Guard::Authentication:
                redirect = AuthenticationMiddleware::redirect(destination.route);
                break;
            case AppPages::Guard::AuthCallback:
                redirect = AuthCallbackMiddleware::redirect(destination.route);
                break;
            case AppPages::Guard::None:
                break;
            }
        }
        if (!redirect) {
            destination.screen = entry->screen;
            return destination;
        }
        destination.route = redirect->route;
        // The arguments of the redirect replace the caller's, which were meant for another screen.
        // This is how "callback_error" reaches "/welcome".
        destination.arguments = redirect->arguments;
    }
    Console(QStringLiteral("Navigator"))
        .error(QStringLiteral("too many redirects from ") + AppPages::path(route));
    destination.route = AppPages::unknown().name;
    destination.screen = AppPages::unknown().screen;
    destination.listed = false;
    return destination;
}

// Empty in two cases: a name missing from the screen table, which is logged as an error, and a
// listed component that is not built.
QString Navigator::componentUrl(const QString &name) const
{
    const ScreenTable::Component *component = ScreenTable::find(name);
    if (!component) {
        m_console.error(QStringLiteral("no screen or panel named ") + name);
        return {};
    }
    return component->built() ? QStringLiteral("qrc") + ScreenTable::moduleRoot + component->file : QString();
}

// Answers only for tabs placed as a card, as sheetPanelForTab does for sheets, so at most one of
// the two names a panel for a given tab.
QString Navigator::panelForTab(EditorSession::ActiveTab tab) const
{
    const ScreenTable::Tab *row = ScreenTable::findTab(tab);
    return row && row->placement == ScreenTable::Placement::Card ? row->panel : QString();
}

QString Navigator::sheetPanelForTab(EditorSession::ActiveTab tab) const
{
    const ScreenTable::Tab *row = ScreenTable::findTab(tab);
    return row && row->placement == ScreenTable::Placement::Sheet ? row->panel : QString();
}

QVariantList Navigator::drawerSections() const
{
    QVariantList sections;
    for (const ScreenTable::DrawerSection &section : ScreenTable::drawerSections()) {
        sections.append(QVariantMap{{QStringLiteral("id"), section.id},
                                    {QStringLiteral("titleKey"), section.titleKey},
                                    {QStringLiteral("panel"), section.panel},
                                    {QStringLiteral("expanded"), section.expanded},
                                    {QStringLiteral("wideOnly"), section.wideOnly}});
    }
    return sections;
}

QStringList Navigator::pageRoutes() const
{
    QStringList routes;
    for (const Page &page : m_pages)
        routes.append(page.route);
    return routes;
}

QVariantMap Navigator::page(const Destination &destination, const QVariantMap &parameters) const
{
    const QString url = componentUrl(destination.screen);
    if (url.isEmpty())
        m_console.warning(QStringLiteral("the screen %1 of %2 is not available yet")
                              .arg(destination.screen, destination.route));
    // The entry is sent out even with an empty URL, so the receiver has to handle a screen that
    // cannot be loaded.
    return {{QStringLiteral("route"), destination.route},
            {QStringLiteral("screen"), destination.screen},
            {QStringLiteral("url"), url},
            {QStringLiteral("arguments"), destination.arguments},
            {QStringLiteral("parameters"), parameters}};
}

// Updates three properties in turn and signals only those that differ. A slot on
// currentRouteChanged still sees the previous parameters and arguments.
void Navigator::setCurrent(const QString &route, const QVariantMap &parameters, const QVariant &arguments)
{
    if (m_currentRoute != route) {
        m_currentRoute = route;
        emit currentRouteChanged();
    }
    if (m_parameters != parameters) {
        m_parameters = parameters;
        emit parametersChanged();
    }
    if (m_arguments != arguments) {
        m_arguments = arguments;
        emit argumentsChanged();
    }
}

void Navigator::setLocked(bool locked)
{
    if (m_locked == locked)
        return;
    // Set before the dialog is asked to close, so that dialogClosed, should it run during the
    // signal, leaves the unlock route in place.
    m_locked = locked;
    // Remembers how many pages lie under the lock; back uses it to tell them from pages opened on
    // top of it.
    m_lockedPages = m_pages.size();
    if (locked) {
        if (!m_dialog.route.isEmpty())
            emit dialogCloseRequested();
        setCurrent(unlockRoute, {}, QVariant());
    } else if (!m_pages.isEmpty()) {
        // The pages were kept while locked, so the topmost one becomes current again with its own
        // parameters and arguments.
        setCurrent(m_pages.last().route, m_pages.last().parameters, m_pages.last().arguments);
    }
    emit lockedChanged();
}

// Opens a route as a page. While locked only "/feedback" gets through, and it is pushed whatever
// method was asked for.
void Navigator::toNamed(const QString &route, Utils::NavigationMethod method, const QVariantMap &parameters,
                        const QVariant &arguments)
{
    if (m_locked && AppPages::path(route) != QLatin1String("/feedback")) {
        m_console.warning(QStringLiteral("locked: %1 does not open").arg(AppPages::path(route)));
        return;
    }
    if (m_locked)
        method = Utils::NavigationMethod::Push; // the pages under the lock stay
    const Destination destination = resolve(route, true, arguments);
    if (destination.route != AppPages::path(route))
        m_console.info(QStringLiteral("%1 leads to %2").arg(AppPages::path(route), destination.route));
    // The first page has nothing to go on top of or to replace.
    if (m_pages.isEmpty())
        method = Utils::NavigationMethod::ReplaceAll;
    const Page opened{destination.route, parameters, destination.arguments};
    switch (method) {
    case Utils::NavigationMethod::Push:
        m_pages.append(opened);
        break;
    case Utils::NavigationMethod::ReplaceCurrent:
        // The list cannot be empty here, since an empty one has turned the method into ReplaceAll.
        m_pages.last() = opened;
        break;
    case Utils::NavigationMethod::ReplaceAll:
        m_pages = {opened};
        break;
    }
    // Comes before the request, so that a screen created by pageRequested already finds its route,
    // parameters and arguments. The signal carries the method actually used, which may differ from
    // the one asked for.
    setCurrent(destination.route, parameters, destination.arguments);
    emit pageRequested(page(destination, parameters), method);
}

// Takes one step back, with the lock checked first, then the unlock screen, an open dialog, the
// stack, and last a lone page other than the editor. On the editor alone it does nothing.
void Navigator::back()
{
    if (m_locked) {
        // Only a page opened from the lock (its "need help") closes; the lock itself stays.
        if (m_pages.size() > m_lockedPages) {
            const Page closed = m_pages.takeLast();
            // With two pages under the lock, feedback makes three; closing it leaves two, which is
            // not more than m_lockedPages, so the unlock route is current again rather than the
            // page beneath.
            setCurrent(m_pages.size() > m_lockedPages ? m_pages.last().route : unlockRoute, {}, QVariant());
            emit popRequested();
            emit routeClosed(closed.route);
        }
        return;
    }
    // The unlock screen opened by name cannot be left with back either.
    if (m_dialog.route.isEmpty() && !m_pages.isEmpty() && m_pages.last().route == unlockRoute)
        return;
    if (!m_dialog.route.isEmpty()) {
        // The dialog's closing is reported back through dialogClosed, as for Escape.
        emit dialogCloseRequested();
        return;
    }
    if (m_pages.size() > 1) {
        // Copied out before the signals, because routeClosed has to name a page that is no longer
        // in the list.
        const Page closed = m_pages.takeLast();
        const Page &below = m_pages.last();
        setCurrent(below.route, below.parameters, below.arguments);
        emit popRequested();
        emit routeClosed(closed.route);
        return;
    }
    if (!m_pages.isEmpty() && m_pages.first().route != AppPages::initialRoute) {
        // A screen that replaced the editor goes back to it.
        const QString closed = m_pages.first().route;
        // Goes through toNamed, so the guard of the editor's route runs and may lead elsewhere.
        toNamed(AppPages::initialRoute, Utils::NavigationMethod::ReplaceAll);
        emit routeClosed(closed);
    }
}

void Navigator::adaptiveRouteOpen(const QString &route, Utils::NavigationMethod method,
                                  const QVariantMap &parameters)
{
    if (m_locked || Utils::instance().isSmallScreen()) {
        toNamed(route, method, parameters);
        return;
    }
    // On wide windows the screen shows over the editor whatever the method, and its guard does not run.
    const Destination destination = resolve(route, false);
    // The page stack is left alone, which lets dialogClosed restore the page beneath from its last
    // entry.
    setCurrent(destination.route, parameters, QVariant());
    // A dialog that is still open is replaced; its closing, reported later, must not clear this one.
    m_dialog = {++m_lastDialog, destination.route};
    // Kept by number so that a replaced dialog can still be named when it closes. If dialog 2
    // replaces dialog 1, dialogClosed(1) reports the route of 1 and leaves 2 current.
    m_openDialogs.insert(m_dialog.number, m_dialog.route);
    QVariantMap shown = page(destination, parameters);
    shown.insert(QStringLiteral("dialog"), m_dialog.number);
    emit dialogRequested(shown);
}

void Navigator::dialogClosed(int dialog)
{
    // take removes the entry and gives an empty string for an unknown number, so a closing
    // reported twice emits routeClosed once.
    const QString route = m_openDialogs.take(dialog);
    if (dialog == m_dialog.number && !m_dialog.route.isEmpty()) {
        // Back to the page under it (or to the lock that closed it).
        m_dialog = {};
        if (!m_pages.isEmpty() && !m_locked)
            setCurrent(m_pages.last().route, m_pages.last().parameters, m_pages.last().arguments);
    }
    if (!route.isEmpty())
        emit routeClosed(route);
}

} // namespace vellumo
