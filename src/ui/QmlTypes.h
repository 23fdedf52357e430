#pragma once

// Registrations of the C++ controllers and services that QML uses. Each controller reaches QML as a
// singleton whose instance is the one the service registry holds, owned by C++.

#include "app/AppService.h"
#include "core/ServiceRegistry.h"
#include "design/EditorController.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace vellumo::qml {

template <class T> T *registryInstance()
{
    T *instance = ServiceRegistry::instance().get<T>();
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

struct EditorControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::EditorController)
    QML_NAMED_ELEMENT(EditorController)
    QML_SINGLETON
public:
    static EditorController *create(QQmlEngine *, QJSEngine *) { return registryInstance<EditorController>(); }
};

struct AppServiceForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::AppService)
    QML_NAMED_ELEMENT(AppService)
    QML_SINGLETON
public:
    static AppService *create(QQmlEngine *, QJSEngine *) { return registryInstance<AppService>(); }
};

} // namespace vellumo::qml
