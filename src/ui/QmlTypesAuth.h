#pragma once

// Registrations of sign-in: the sign-in service (one instance, held by the service registry), the sign-in
// panel's controller and the welcome screen's controller (one per screen, made by QML).

#include "QmlTypes.h"
#include "app/welcome/AuthWidgetController.h"
#include "app/welcome/WelcomeScreenController.h"
#include "services/SupabaseAuthService.h"

namespace vellumo::qml {

struct SupabaseAuthServiceForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::SupabaseAuthService)
    QML_NAMED_ELEMENT(SupabaseAuthService)
    QML_SINGLETON
public:
    static SupabaseAuthService *create(QQmlEngine *, QJSEngine *)
    {
        return registryInstance<SupabaseAuthService>();
    }
};

struct AuthWidgetControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::AuthWidgetController)
    QML_NAMED_ELEMENT(AuthWidgetController)
};

struct WelcomeScreenControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::WelcomeScreenController)
    QML_NAMED_ELEMENT(WelcomeScreenController)
};

} // namespace vellumo::qml
