#pragma once

#include <QString>
#include <Qt>

namespace vellumo {

// One system-wide key combination: a key and its modifiers (equal when those are). Qt::MetaModifier is the
// Windows logo or Super key on Windows and Linux; on macOS Qt::ControlModifier stands for Command (Qt's
// convention there).
struct Hotkey {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    // What the combination does, for desktops that list the shortcuts an application asks for.
    QString description;

    // "Shift+Meta+Alt+E": the combination as the logs write it.
    QString text() const;

    friend bool operator==(const Hotkey &a, const Hotkey &b)
    {
        return a.key == b.key && a.modifiers == b.modifiers;
    }
};

} // namespace vellumo
