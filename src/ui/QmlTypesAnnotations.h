#pragma once

// Registrations of the annotation tools: the controller of the chips and option sheets
// (`AnnotationControlsController`, a registry singleton, with its `FreestyleMode` values), its drawing
// layer (reached as `AnnotationControlsController.painter`) and the layer's item over the canvas
// (`AnnotationLayerItem`, Editor.qml).

#include "QmlTypes.h"
#include "annotations/AnnotationLayer.h"
#include "app/annotations/AnnotationControlsController.h"
#include "ui/editor/AnnotationLayerItem.h"

namespace vellumo::qml {

struct AnnotationControlsControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::AnnotationControlsController)
    QML_NAMED_ELEMENT(AnnotationControlsController)
    QML_SINGLETON
public:
    static AnnotationControlsController *create(QQmlEngine *, QJSEngine *)
    {
        return registryInstance<AnnotationControlsController>();
    }
};

struct AnnotationLayerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::AnnotationLayer)
    QML_NAMED_ELEMENT(AnnotationLayer)
    QML_UNCREATABLE("the annotation controller owns the drawing layer")
};

struct AnnotationLayerItemForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::AnnotationLayerItem)
    QML_NAMED_ELEMENT(AnnotationLayerItem)
};

} // namespace vellumo::qml
