#pragma once

// Registrations of the C++ controllers and services that QML uses. Each controller reaches QML as a
// singleton whose instance is the one the service registry holds, owned by C++.

#include "app/startup/AppService.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "design/EditorController.h"
#include "persistence/Persistence.h"
#include "ui/editor/CanvasItem.h"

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
    static EditorController *create(QQmlEngine *, QJSEngine *)
    {
        return registryInstance<EditorController>();
    }
};

// The editing session, reached as `EditorController.session`; its ActiveTab values as
// `EditorSession.Filters`.
struct EditorSessionForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::EditorSession)
    QML_NAMED_ELEMENT(EditorSession)
    QML_UNCREATABLE("The session belongs to EditorController.")
};

// The kinds of the design's image, background and gradient: `MediaType.File`, `BackgroundType.Gradient`,
// `GradientType.Radial`.
struct MediaTypeForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::MediaTypes)
    QML_NAMED_ELEMENT(MediaType)
    QML_UNCREATABLE("The media types are an enumeration.")
};

struct BackgroundTypeForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::BackgroundTypes)
    QML_NAMED_ELEMENT(BackgroundType)
    QML_UNCREATABLE("The background types are an enumeration.")
};

struct GradientTypeForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::GradientTypes)
    QML_NAMED_ELEMENT(GradientType)
    QML_UNCREATABLE("The gradient types are an enumeration.")
};

struct AppServiceForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::AppService)
    QML_NAMED_ELEMENT(AppService)
    QML_SINGLETON
public:
    static AppService *create(QQmlEngine *, QJSEngine *) { return registryInstance<AppService>(); }
};

// The translation lookups: `Tr.t("key", Tr.revision)`; passing the revision makes a binding follow a
// change of language at once.
struct TranslationsForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::Translations)
    QML_NAMED_ELEMENT(Tr)
    QML_SINGLETON
public:
    static Translations *create(QQmlEngine *, QJSEngine *)
    {
        Translations *instance = &Translations::instance();
        QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    }
};

// The language list of the settings screen, reached as `Tr.languages`.
struct LanguageListModelForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::LanguageListModel)
    QML_NAMED_ELEMENT(LanguageListModel)
    QML_UNCREATABLE("The language list belongs to Tr.")
};

// The canvas on screen, drawn by the design renderer (Editor.qml).
struct CanvasItemForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::CanvasItem)
    QML_NAMED_ELEMENT(CanvasItem)
};

// The persisted settings: a binding that reads any of its properties (Persistence.theme) is evaluated
// again after every write of any setting.
struct PersistenceForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::Persistence)
    QML_NAMED_ELEMENT(Persistence)
    QML_SINGLETON
public:
    static Persistence *create(QQmlEngine *, QJSEngine *) { return registryInstance<Persistence>(); }
};

} // namespace vellumo::qml
