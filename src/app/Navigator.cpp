/*
 * Turns a route name into a page description and asks the window to show it. toNamed and
 * adaptiveRouteOpen follow the same path: resolve settles the final route and screen, setCurrent
 * publishes them as properties, and page packs the map that travels with the request signal.
 * Nothing here shows a screen; that is left to whoever receives the signals. The properties change
 * before the request goes out, so a receiver that reads them already sees the new route.
 */
#include "Navigator.h"

#include "AuthCallbackMiddleware.h"
#include "AuthenticationMiddleware.h"

#include <QDirIterator>

namespace vellumo {

namespace {
// Where the QML module "Vellumo" keeps its files among the resources.
const QString moduleRoot = QStringLiteral(":/qt/qml/Vellumo");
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
    // The lambda holds a bare this, so the navigator installed here has to outlive the opener; the
    // one from instance() is not deleted and meets that.
    Utils::instance().setRouteOpener(
        [this](const QString &route, Utils::NavigationMethod method, const QVariantMap &parameters) {
            adaptiveRouteOpen(route, method, parameters);
        });
}

Navigator::Destination Navigator::resolve(const QString &route, bool runGuards, const QVariant &arguments)
{
    Destination destination{route, QString(), arguments, true};
    // Hop 0 looks up the requested route itself, so a limit of 5 allows six lookups. Five
    // redirects in a row may still open a screen; a sixth ends on the unknown one.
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
        // The guard is given only the route, so from here on the redirect's arguments take the
        // place of the caller's.
        destination.route = redirect->route;
        destination.arguments = redirect->arguments;
    }
    Console(QStringLiteral("Navigator"))
        .error(QStringLiteral("too many redirects from ") + AppPages::path(route));
    destination.route = AppPages::unknown().name;
    destination.screen = AppPages::unknown().screen;
    destination.listed = false;
    return destination;
}

QString Navigator::componentUrl(const QString &screen) const
{
    if (auto it = m_screenUrls.constFind(screen); it != m_screenUrls.constEnd())
        return *it;
    QString url;
    const QString fileName = screen + QStringLiteral(".qml");
    QDirIterator files(moduleRoot, {fileName}, QDir::Files, QDirIterator::Subdirectories);
    // The first match in any subfolder wins, so screen file names have to be unique in the module.
    // The resource path ":/qt/qml/Vellumo/X.qml" becomes "qrc:/qt/qml/Vellumo/X.qml", the form QML
    // loads from.
    if (files.hasNext())
        url = QStringLiteral("qrc") + files.next();
    // A failed search is stored too, as an empty address, so the resource tree is walked once per
    // screen name.
    m_screenUrls.insert(screen, url);
    return url;
}

QVariantMap Navigator::page(const Destination &destination, const QVariantMap &parameters) const
{
    // A screen without a file is only logged. The page still goes out with an empty url, which the
    // receiver has to handle.
    const QString url = componentUrl(destination.screen);
    if (url.isEmpty())
        m_console.warning(QStringLiteral("the screen %1 of %2 is not available yet")
                              .arg(destination.screen, destination.route));
    return {{QStringLiteral("route"), destination.route},
            {QStringLiteral("screen"), destination.screen},
            {QStringLiteral("url"), url},
            {QStringLiteral("arguments"), destination.arguments},
            {QStringLiteral("parameters"), parameters}};
}

void Navigator::setCurrent(const QString &route, const QVariantMap &parameters, const QVariant &arguments)
{
    // Each value is stored and announced in turn, and only if it differs. A slot on
    // currentRouteChanged therefore still reads the previous parameters and arguments.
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

void Navigator::toNamed(const QString &route, Utils::NavigationMethod method, const QVariantMap &parameters,
                        const QVariant &arguments)
{
    const Destination destination = resolve(route, true, arguments);
    if (destination.route != AppPages::path(route))
        m_console.info(QStringLiteral("%1 leads to %2").arg(AppPages::path(route), destination.route));
    setCurrent(destination.route, parameters, destination.arguments);
    emit pageRequested(page(destination, parameters), method);
}

void Navigator::back()
{
    emit backRequested();
}

void Navigator::adaptiveRouteOpen(const QString &route, Utils::NavigationMethod method,
                                  const QVariantMap &parameters)
{
    if (Utils::instance().isSmallScreen()) {
        toNamed(route, method, parameters);
        return;
    }
    // On wide windows the screen shows over the editor whatever the method, and its guard does not run.
    const Destination destination = resolve(route, false);
    // The null arguments clear those left by an earlier toNamed, so the dialog's screen does not
    // pick up another page's data.
    setCurrent(destination.route, parameters, QVariant());
    emit dialogRequested(page(destination, parameters));
}

void Navigator::closed(const QString &route)
{
    emit routeClosed(route);
}

} // namespace vellumo
