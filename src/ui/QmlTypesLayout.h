#pragma once

// The canvas, media, filter and watermark panels' objects in QML: `LayoutController` (the rules of the
// dimension form, the preset tables, the quarter turns) and `FilterThumbnails` (the strip's previews,
// whose pictures the engine's "filters" image provider hands out).

#include "design/EditorController.h"
#include "design/LayoutController.h"
#include "media/FilterThumbnails.h"
#include "ui/layout/FilterThumbnailProvider.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace vellumo::qml {

struct LayoutControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::LayoutController)
    QML_NAMED_ELEMENT(LayoutController)
    QML_SINGLETON
public:
    static LayoutController *create(QQmlEngine *, QJSEngine *)
    {
        return new LayoutController(EditorController::to());
    }
};

struct FilterThumbnailsForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::FilterThumbnails)
    QML_NAMED_ELEMENT(FilterThumbnails)
    QML_SINGLETON
public:
    // One set of previews per engine; the provider keeps the store alive for as long as it needs it.
    static FilterThumbnails *create(QQmlEngine *engine, QJSEngine *)
    {
        auto *thumbnails = new FilterThumbnails(EditorController::to());
        if (!engine->imageProvider(QLatin1String(FilterThumbnailProvider::id)))
            engine->addImageProvider(QLatin1String(FilterThumbnailProvider::id),
                                     new FilterThumbnailProvider(thumbnails->store()));
        return thumbnails;
    }
};

} // namespace vellumo::qml
