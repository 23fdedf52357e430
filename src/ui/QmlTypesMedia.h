#pragma once

// The media layer's object in QML: `MediaController`, with the import and export operations
// (MediaController.importMedia(), .exportDesign(), ...), whose file-dialog requests the MediaDialogs item
// answers.

#include "core/ServiceRegistry.h"
#include "media/MediaController.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace vellumo::qml {

struct MediaControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::MediaController)
    QML_NAMED_ELEMENT(MediaController)
    QML_SINGLETON
public:
    static MediaController *create(QQmlEngine *, QJSEngine *)
    {
        MediaController *instance = ServiceRegistry::instance().get<MediaController>();
        QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    }
};

} // namespace vellumo::qml
