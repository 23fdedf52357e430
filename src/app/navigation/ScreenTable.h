#pragma once

#include "design/EditorController.h"

#include <QList>
#include <QString>

namespace vellumo {

// The declared table of what the window loads by name: every screen of the route table, every control
// panel and the few parts of screens that other areas provide, each with its QML file inside the module
// or marked as not built yet; the tabs of the bottom bar with the panel each one opens; and the sections
// of the side menu with their panels. Navigator answers QML from it, and a test holds every entry against
// the module's files, so a misspelt name fails a test instead of showing an empty panel.
class ScreenTable {
public:
    struct Component {
        QString name; // QML type name, e.g. "MainScreen"
        QString file; // path inside the QML module, e.g. "shell/MainScreen.qml"; empty: not built yet
        bool built() const { return !file.isEmpty(); }
    };

    // Where a tab's panel shows: in the card above the tab bar, or in the controls sheet (the tab then
    // leaves the highlight where it was).
    enum class Placement { Card, Sheet };

    struct Tab {
        EditorSession::ActiveTab tab;
        QString labelKey;
        QString icon;
        QString panel;
        Placement placement = Placement::Card;
        bool narrowOnly = false; // wide windows show this panel in the side menu instead
    };

    struct DrawerSection {
        QString id;
        QString titleKey;
        QString panel;
        bool expanded = false; // at first
        bool wideOnly = false; // narrow windows reach this panel through a tab
    };

    // Every name, in no particular order; a name appears once.
    static const QList<Component> &components();
    // The entry of a name, or nullptr for a name the table does not list.
    static const Component *find(const QString &name);

    // The tab bar's items in their order.
    static const QList<Tab> &tabs();
    // The row of a tab, or nullptr for a value that is not a tab.
    static const Tab *findTab(EditorSession::ActiveTab tab);

    // The side menu's panel sections in their order.
    static const QList<DrawerSection> &drawerSections();

    // Where the module "Vellumo" keeps its files among the resources.
    static const QString moduleRoot;
};

} // namespace vellumo
