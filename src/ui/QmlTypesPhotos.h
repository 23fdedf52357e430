#pragma once

// Registrations of the photo backgrounds: the strip's controller (`ImageControlsController`, a registry
// singleton), the stock photo service (`UnsplashService`) and the search sheet's controller, which the
// sheet makes for itself (`UnsplashWidgetController { }`) so that it lives as long as the sheet.

#include "QmlTypes.h"
#include "app/background/ImageControlsController.h"
#include "app/background/UnsplashWidgetController.h"
#include "services/UnsplashService.h"

namespace vellumo::qml {

struct ImageControlsControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::ImageControlsController)
    QML_NAMED_ELEMENT(ImageControlsController)
    QML_SINGLETON
public:
    static ImageControlsController *create(QQmlEngine *, QJSEngine *)
    {
        return registryInstance<ImageControlsController>();
    }
};

struct UnsplashServiceForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::UnsplashService)
    QML_NAMED_ELEMENT(UnsplashService)
    QML_SINGLETON
public:
    static UnsplashService *create(QQmlEngine *, QJSEngine *) { return registryInstance<UnsplashService>(); }
};

struct UnsplashWidgetControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::UnsplashWidgetController)
    QML_NAMED_ELEMENT(UnsplashWidgetController)
};

} // namespace vellumo::qml
