#pragma once

#include "core/Console.h"
#include "platform/GlobalHotkeys.h"
#include "platform/X11Connection.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>

#include <optional>

struct _XCBKeySymbols;

namespace vellumo {

// Global hotkeys on X11: passive key grabs on the root window, one per key code of the key and per state
// of Num Lock and Caps Lock (the server matches the modifier state exactly, so a lock key that is on
// would otherwise swallow the hotkey). Key presses arrive through a native event filter on the
// application's own xcb connection; grabs end with that connection, so a restarted application starts
// with none of the earlier ones.
class X11GlobalHotkeys final : public GlobalHotkeys, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Which modifier bits of the core protocol carry Alt, Super (Meta) and Num Lock on this server.
    struct ModifierMasks {
        quint16 alt = XCB_MOD_MASK_1;
        quint16 super = XCB_MOD_MASK_4;
        quint16 numLock = XCB_MOD_MASK_2;
    };

    explicit X11GlobalHotkeys(QObject *parent = nullptr);
    ~X11GlobalHotkeys() override;

    void unregisterAll() override;
    QString registerHotkey(const Hotkey &hotkey, Handler handler) override;
    QStringList registeredIds() const override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The keysym a key is grabbed by (letters by their lower-case symbol); 0 for keys not supported.
    static quint32 keysymFor(Qt::Key key);
    // The core modifier bits of `modifiers`; nothing when a modifier has no bit on this server.
    static std::optional<quint16> modifierBits(Qt::KeyboardModifiers modifiers, const ModifierMasks &masks);
    // The four states a grab is made in: none, Caps Lock, Num Lock, both.
    static QList<quint16> lockVariants(const ModifierMasks &masks);

private:
    struct Registration {
        QString id;
        Hotkey hotkey;
        Handler handler;
        quint16 modifiers = 0;
        QList<xcb_keycode_t> keycodes;
    };

    ModifierMasks readModifierMasks() const;
    bool grab(Registration &registration);
    void ungrab(const Registration &registration);
    void regrabAll();

    Console m_console{QStringLiteral("X11GlobalHotkeys")};
    std::optional<X11Connection> m_x11;
    _XCBKeySymbols *m_keySymbols = nullptr;
    ModifierMasks m_masks;
    QList<Registration> m_registrations;
    // The time of the last release per key code: the server's auto-repeat sends a release and a press
    // with the same time stamp, and a held hotkey must fire once.
    QHash<xcb_keycode_t, xcb_timestamp_t> m_lastRelease;
};

} // namespace vellumo
