#pragma once

// The device frame panel's object in QML: `DeviceFrameController` (the catalogue by group, choosing a
// device, the "None" chip).

#include "design/DeviceFrameController.h"
#include "design/EditorController.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace vellumo::qml {

struct DeviceFrameControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::DeviceFrameController)
    QML_NAMED_ELEMENT(DeviceFrameController)
    QML_SINGLETON
public:
    static DeviceFrameController *create(QQmlEngine *, QJSEngine *)
    {
        return new DeviceFrameController(EditorController::to());
    }
};

} // namespace vellumo::qml
