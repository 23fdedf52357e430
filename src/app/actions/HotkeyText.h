#pragma once

#include <QObject>
#include <QString>

namespace vellumo {

// How a global hotkey is pressed and written on this platform: the modifiers every hotkey shares and the
// text the user reads ("Alt + ⌘⇧P"). Which letters are hotkeys, and what they do, is the action table's
// (Actions); this is the one place that spells a hotkey, so menus, the app bar, the settings screen and
// the empty-canvas panel write it alike. QML reaches it as the singleton `HotkeyText`.
class HotkeyText : public QObject {
    Q_OBJECT
public:
    // The modifiers of every hotkey on this platform: Shift + Command on macOS (Qt's Control there),
    // Shift + Meta + Alt on Windows and Linux.
    static Qt::KeyboardModifiers modifiers();

    // "⌘⇧P" on macOS, "Alt + ⌘⇧P" on Windows and Linux (where ⌘ stands for the Meta key).
    static QString shortcutText(Qt::Key key);

    static HotkeyText &instance();

    // shortcutText for a key given by its letter ("P"); empty for a letter that is not a hotkey.
    Q_INVOKABLE QString text(const QString &letter) const;
};

} // namespace vellumo
