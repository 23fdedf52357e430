#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace vellumo {

// The seven global hotkeys as the user meets them: the one table that the registration, the menus, the
// app bar, the settings screen and the empty-canvas panel read, so a shortcut is written the same
// everywhere. QML reaches it as the singleton `HotkeyTable`.
class HotkeyTable : public QObject {
    Q_OBJECT
public:
    enum class Action { Export, Copy, Paste, PortionHide, PortionNoHide, Window, FullScreen };
    Q_ENUM(Action)

    struct Entry {
        Qt::Key key;
        Action action;
        const char *logLine;     // what the handler logs when it fires
        const char *titleKey;    // translation key of the name shown next to the shortcut
        const char *subtitleKey; // a second translation key where the name has two parts, else empty
    };

    // In the order of registration: E, C, V, P, O, W, F.
    static const QList<Entry> &entries();

    // The modifiers of every hotkey on this platform: Shift + Command on macOS (Qt's Control there),
    // Shift + Meta + Alt on Windows and Linux.
    static Qt::KeyboardModifiers modifiers();

    // "⌘⇧P" on macOS, "Alt + ⌘⇧P" on Windows and Linux (where ⌘ stands for the Meta key).
    static QString shortcutText(Qt::Key key);

    static HotkeyTable &instance();

    // shortcutText for a key given by its letter ("P"); empty for a letter that is not a hotkey.
    Q_INVOKABLE QString text(const QString &letter) const;
};

} // namespace vellumo
