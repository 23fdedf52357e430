#pragma once

#include "platform/Hotkey.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vellumo {

// System-wide key registration: a registered combination calls its handler on key-down while any
// application has the focus. Handlers run on the interface thread, outside the platform's event
// processing, so they may open windows or grab the keyboard.
class GlobalHotkeys : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    explicit GlobalHotkeys(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The implementation for the running session. VELLUMO_HOTKEYS=x11|portal|null overrides the choice
    // (tests); otherwise X11 sessions grab keys on the root window, Wayland sessions use the desktop
    // portal's global shortcuts, anything else gets the null service.
    static std::unique_ptr<GlobalHotkeys> create();

    // Drops every combination this application registered through this object.
    virtual void unregisterAll() = 0;

    // Registers `hotkey` under a fresh identifier (a random, version 4 UUID), which it returns; returns an
    // empty string when the combination cannot be had (another application owns it, no such key).
    virtual QString registerHotkey(const Hotkey &hotkey, Handler handler) = 0;

    // The identifiers currently registered, in registration order.
    virtual QStringList registeredIds() const = 0;

    // Whether the registered combinations do fire: the desktop took them. Where the desktop confirms
    // later (a portal), false until it has; false where it cannot take any.
    virtual bool isWorking() const { return !registeredIds().isEmpty(); }

signals:
    // isWorking may have changed.
    void workingChanged();
};

} // namespace vellumo
