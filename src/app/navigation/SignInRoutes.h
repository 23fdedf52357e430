#pragma once

namespace vellumo {

class SupabaseAuthService;

// Joins the sign-in service (below the application layer, it knows no routes) to the navigation: the
// "/auth-callback" guard hands its link to signInUri, and the routes the service asks for ("/" after a
// sign-in or a sign-out) open with every other route removed.
class SignInRoutes {
public:
    static void install(SupabaseAuthService *auth);
};

} // namespace vellumo
