#pragma once

// The colour picker's and the background panels' C++ in QML: `ColorText` (the colour text rules and the
// clipboard) and `BackgroundChoices` (the panels' tables and choices, one per design state).

#include "design/BackgroundChoices.h"
#include "design/EditorController.h"
#include "ui/controls/ColorTextQml.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace vellumo::qml {

struct ColorTextForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::ColorTextQml)
    QML_NAMED_ELEMENT(ColorText)
    QML_SINGLETON
public:
    static ColorTextQml *create(QQmlEngine *, QJSEngine *) { return new ColorTextQml; }
};

struct BackgroundChoicesForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::BackgroundChoices)
    QML_NAMED_ELEMENT(BackgroundChoices)
    QML_SINGLETON
public:
    static BackgroundChoices *create(QQmlEngine *, QJSEngine *)
    {
        // Every engine shares the one of the design state, which owns it.
        static QPointer<BackgroundChoices> instance;
        EditorController *editor = EditorController::to();
        if (!instance || instance->parent() != editor)
            instance = new BackgroundChoices(editor, editor);
        QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    }
};

} // namespace vellumo::qml
