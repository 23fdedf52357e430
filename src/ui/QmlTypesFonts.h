#pragma once

// Registrations of the font picker: its page's controller, which the page makes for itself
// (`FontsScreenController { }`) so that it lives as long as the page, and the font catalogue
// (`FontCatalogue`, a registry singleton) whose typefaces the previews ask for.

#include "QmlTypes.h"
#include "app/fonts/FontsScreenController.h"
#include "services/FontCatalogue.h"

namespace vellumo::qml {

struct FontsScreenControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::FontsScreenController)
    QML_NAMED_ELEMENT(FontsScreenController)
};

struct FontCatalogueForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::FontCatalogue)
    QML_NAMED_ELEMENT(FontCatalogue)
    QML_SINGLETON
public:
    static FontCatalogue *create(QQmlEngine *, QJSEngine *) { return registryInstance<FontCatalogue>(); }
};

} // namespace vellumo::qml
