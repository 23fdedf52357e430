#pragma once

#include "app/navigation/RouteRedirect.h"

#include <functional>
#include <optional>

namespace vellumo {

// The guard of the screens that need a signed-in user (or one who chose to go on without signing in):
// anyone else is sent to "/welcome".
class AuthenticationMiddleware {
public:
    // Whether a session is stored or "skip-auth" is set. The default reads the persisted settings; the
    // sign-in service may install its own view of the session.
    using Predicate = std::function<bool()>;
    static void setPredicate(Predicate predicate);
    static bool mayPass();

    static std::optional<RouteRedirect> redirect(const QString &route);
};

} // namespace vellumo
