#pragma once

// Registrations of the application shell: the root, the navigator, the main screen's controllers and the
// shared helpers. Controllers held by the service registry are handed over with C++ ownership; the helpers
// and the navigator are single instances of their own.

#include "QmlTypes.h"
#include "app/actions/Action.h"
#include "app/actions/Actions.h"
#include "app/lock/AppLock.h"
#include "app/lock/UnlockScreenController.h"
#include "app/navigation/Navigator.h"
#include "app/settings/SettingsScreenController.h"
#include "app/shell/DrawerMenuController.h"
#include "app/shell/MainScreenController.h"
#include "app/startup/App.h"
#include "core/UIUtils.h"
#include "core/Utils.h"
#include "ui/controls/RemoteImageProvider.h"

namespace vellumo::qml {

template <class T> T *ownInstance(T &instance)
{
    QJSEngine::setObjectOwnership(&instance, QJSEngine::CppOwnership);
    return &instance;
}

struct MainScreenControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::MainScreenController)
    QML_NAMED_ELEMENT(MainScreenController)
    QML_SINGLETON
public:
    static MainScreenController *create(QQmlEngine *, QJSEngine *)
    {
        return registryInstance<MainScreenController>();
    }
};

// The action table: `Actions.exportDesign.enabled`, `Actions.menu(Actions.MoreOptionsMenu)`.
struct ActionsForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::Actions)
    QML_NAMED_ELEMENT(Actions)
    QML_SINGLETON
public:
    static Actions *create(QQmlEngine *, QJSEngine *) { return registryInstance<Actions>(); }
};

struct ActionForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::Action)
    QML_NAMED_ELEMENT(Action)
    QML_UNCREATABLE("Actions are the rows of the action table.")
};

struct DrawerMenuControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::DrawerMenuController)
    QML_NAMED_ELEMENT(DrawerMenuController)
    QML_SINGLETON
public:
    static DrawerMenuController *create(QQmlEngine *, QJSEngine *)
    {
        return registryInstance<DrawerMenuController>();
    }
};

struct AppForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::App)
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
public:
    // The root is the first thing the window reads, so the engine's picture providers are added here.
    static App *create(QQmlEngine *engine, QJSEngine *)
    {
        if (!engine->imageProvider(QLatin1String(RemoteImageProvider::id)))
            engine->addImageProvider(QLatin1String(RemoteImageProvider::id), new RemoteImageProvider);
        return ownInstance(App::instance());
    }
};

struct NavigatorForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::Navigator)
    QML_NAMED_ELEMENT(Navigator)
    QML_SINGLETON
public:
    static Navigator *create(QQmlEngine *, QJSEngine *) { return ownInstance(Navigator::instance()); }
};

struct UtilsForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::Utils)
    QML_NAMED_ELEMENT(Utils)
    QML_SINGLETON
public:
    static Utils *create(QQmlEngine *, QJSEngine *) { return ownInstance(Utils::instance()); }
};

struct UIUtilsForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::UIUtils)
    QML_NAMED_ELEMENT(UIUtils)
    QML_SINGLETON
public:
    static UIUtils *create(QQmlEngine *, QJSEngine *) { return ownInstance(UIUtils::instance()); }
};

// The settings screen makes its own controller: `SettingsScreenController { id: controller }`.
struct SettingsScreenControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::SettingsScreenController)
    QML_NAMED_ELEMENT(SettingsScreenController)
};

// The inactivity lock: `AppLock.locked`, `AppLock.choosePin(pin, repeat)`.
struct AppLockForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::AppLock)
    QML_NAMED_ELEMENT(AppLock)
    QML_SINGLETON
public:
    static AppLock *create(QQmlEngine *, QJSEngine *) { return ownInstance(AppLock::instance()); }
};

// The unlock screen makes its own controller.
struct UnlockScreenControllerForeign {
    Q_GADGET
    QML_FOREIGN(vellumo::UnlockScreenController)
    QML_NAMED_ELEMENT(UnlockScreenController)
};

} // namespace vellumo::qml
