/*
 * Decides whether a guarded screen may open. redirect asks the installed predicate on each call,
 * so a sign-in or sign-out counts from the next navigation on.
 */
#include "app/navigation/AuthenticationMiddleware.h"

#include "core/ServiceRegistry.h"
#include "persistence/Persistence.h"

namespace vellumo {

namespace {

bool storedSessionOrSkipped()
{
    Persistence *persistence = ServiceRegistry::instance().find<Persistence>();
    // Without stored settings nobody counts as signed in, so guarded routes lead to the welcome
    // screen.
    if (!persistence)
        return false;
    return !persistence->supabaseSession().val().isEmpty() || persistence->skipAuth().val();
}

AuthenticationMiddleware::Predicate &predicate()
{
    static AuthenticationMiddleware::Predicate p = storedSessionOrSkipped;
    return p;
}

} // namespace

void AuthenticationMiddleware::setPredicate(Predicate p)
{
    predicate() = p ? std::move(p) : storedSessionOrSkipped;
}

bool AuthenticationMiddleware::mayPass()
{
    return predicate()();
}

std::optional<RouteRedirect> AuthenticationMiddleware::redirect(const QString &)
{
    if (mayPass())
        return std::nullopt;
    // "/welcome" has no guard in the route table, so the redirect ends there instead of looping.
    return RouteRedirect{QStringLiteral("/welcome"), QVariant()};
}

} // namespace vellumo
