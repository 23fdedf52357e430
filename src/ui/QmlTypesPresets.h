#pragma once

// Registrations of the presets and project files: the drawer's presets section and the project
// commands of the window.

#include "QmlTypes.h"
#include "app/presets/PresetsController.h"
#include "app/presets/ProjectController.h"

namespace vellumo::qml {

struct PresetsControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::PresetsController)
    QML_NAMED_ELEMENT(PresetsController)
    QML_SINGLETON
public:
    static PresetsController *create(QQmlEngine *, QJSEngine *)
    {
        return registryInstance<PresetsController>();
    }
};

struct ProjectControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::ProjectController)
    QML_NAMED_ELEMENT(ProjectController)
    QML_SINGLETON
public:
    static ProjectController *create(QQmlEngine *, QJSEngine *)
    {
        return registryInstance<ProjectController>();
    }
};

} // namespace vellumo::qml
