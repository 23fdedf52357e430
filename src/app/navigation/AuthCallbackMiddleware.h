#pragma once

#include "app/navigation/RouteRedirect.h"
#include "core/Console.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace vellumo {

// The guard of "/auth-callback", the route a sign-in link comes back on: a link that reports an error
// goes to the welcome screen with "callback_error"; any other is handed to the sign-in service and the
// route opens (it shows "Authenticating...").
class AuthCallbackMiddleware {
public:
    // Receives the rebuilt address of the link; by default SupabaseAuthService.signInUri (tests install
    // their own; an empty handler restores the default).
    using SignInHandler = std::function<void(const QUrl &address)>;
    static void setSignInHandler(SignInHandler handler);

    // The address the application was started from; its scheme and host prefix the route.
    static void setLaunchAddress(const QUrl &address);
    static QUrl launchAddress();

    static std::optional<RouteRedirect> redirect(const QString &route);
};

} // namespace vellumo
