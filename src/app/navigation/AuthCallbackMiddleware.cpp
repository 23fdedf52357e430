/*
 * Guards the route of returning sign-in links. redirect sends an error link to the welcome screen;
 * for other links it rebuilds the full address from the launch address and the route, passes it to
 * the installed handler and lets the route open. The handler and the launch address are
 * process-wide state that the setters replace.
 */
#include "app/navigation/AuthCallbackMiddleware.h"

#include "core/DeploymentSettings.h"
#include "core/ServiceRegistry.h"
#include "services/SupabaseAuthService.h"

namespace vellumo {

namespace {

const Console &console()
{
    static const Console c(QStringLiteral("AuthCallbackMiddleware"));
    return c;
}

// The sign-in service completes the link, once it is registered.
void signInWithService(const QUrl &address)
{
    if (auto *auth = ServiceRegistry::instance().find<SupabaseAuthService>())
        auth->signInUri(address);
    else
        console().error(QStringLiteral("no sign-in service to complete the link"));
}

AuthCallbackMiddleware::SignInHandler &signInHandler()
{
    static AuthCallbackMiddleware::SignInHandler handler = signInWithService;
    return handler;
}

QUrl &launch()
{
    static QUrl address;
    return address;
}

} // namespace

void AuthCallbackMiddleware::setSignInHandler(SignInHandler handler)
{
    signInHandler() = handler ? std::move(handler) : signInWithService;
}

void AuthCallbackMiddleware::setLaunchAddress(const QUrl &address)
{
    launch() = address;
}

QUrl AuthCallbackMiddleware::launchAddress()
{
    // A launch address without a scheme cannot prefix a route, so it counts as no link and the
    // address is built from the deployment settings instead.
    if (launch().isValid() && !launch().scheme().isEmpty())
        return launch();
    // Started without a link: the address the sign-in links come back on.
    QUrl address;
    address.setScheme(DeploymentSettings::value(QLatin1String(DeploymentSettings::AuthReturnScheme)));
    address.setHost(DeploymentSettings::value(QLatin1String(DeploymentSettings::AuthReturnHost)));
    return address;
}

std::optional<RouteRedirect> AuthCallbackMiddleware::redirect(const QString &route)
{
    // Tested before the handler is called, so a failed link never starts a sign-in.
    if (route.contains(QLatin1String("#error")))
        return RouteRedirect{QStringLiteral("/welcome"), QStringLiteral("callback_error")};

    const QUrl start = launchAddress();
    const QUrl address(start.scheme() + QStringLiteral("://") + start.host() + route);
    // The fragment carries the tokens of the session: it never reaches the log.
    console().debug(QStringLiteral("uri: ") + address.toString(QUrl::RemoveFragment | QUrl::RemoveQuery));
    signInHandler()(address);
    return std::nullopt;
}

} // namespace vellumo
