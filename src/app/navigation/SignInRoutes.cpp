/*
 * Passes sign-in links from the guard to the service and opens the routes the service asks for on
 * the shared Navigator.
 */
#include "app/navigation/SignInRoutes.h"

#include "app/navigation/AuthCallbackMiddleware.h"
#include "app/navigation/Navigator.h"
#include "services/SupabaseAuthService.h"

#include <QPointer>

namespace vellumo {

void SignInRoutes::install(SupabaseAuthService *auth)
{
    // The handler outlives this call, so a link that arrives after the service is destroyed is
    // dropped.
    QPointer<SupabaseAuthService> service(auth);
    AuthCallbackMiddleware::setSignInHandler([service](const QUrl &address) {
        if (service)
            service->signInUri(address);
    });
    QObject::connect(auth, &SupabaseAuthService::routeRequested, &Navigator::instance(),
                     [](const QString &route) {
                         Navigator::instance().toNamed(route, Utils::NavigationMethod::ReplaceAll);
                     });
}

} // namespace vellumo
