#pragma once

// The device frame panel's object in QML: `DeviceFrameController` (the catalogue by group, choosing a
// device, the "None" chip, the orientation and the fit) and the enumerations of those two.

#include "design/DeviceFrameController.h"
#include "design/EditorController.h"
#include "render/DesignTypes.h"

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

// `DeviceOrientation.Landscape`, `DeviceFit.Fit` in QML.
struct DeviceOrientationForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::DeviceOrientations)
    QML_NAMED_ELEMENT(DeviceOrientation)
    QML_UNCREATABLE("The device orientations are an enumeration.")
};

struct DeviceFitForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::DeviceFits)
    QML_NAMED_ELEMENT(DeviceFit)
    QML_UNCREATABLE("The device fits are an enumeration.")
};

} // namespace vellumo::qml
