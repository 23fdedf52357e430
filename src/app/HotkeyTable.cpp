/*
 * Holds the hotkeys with their keys, actions and translation keys, and turns a key into the text
 * shown for the current platform. The table is constant and shared; text() finds a letter in it
 * and leaves the writing to shortcutText().
 */
#include "HotkeyTable.h"

#include "core/PlatformInfo.h"

namespace vellumo {

const QList<HotkeyTable::Entry> &HotkeyTable::entries()
{
    static const QList<Entry> table{
        {Qt::Key_E, Action::Export, "export", "export", ""},
        {Qt::Key_C, Action::Copy, "copy", "export_copy", ""},
        {Qt::Key_V, Action::Paste, "paste", "paste_import", ""},
        {Qt::Key_P, Action::PortionHide, "portion + hide", "portion_screenshot", ""},
        {Qt::Key_O, Action::PortionNoHide, "portion + no hide", "portion", "dont_hide"},
        {Qt::Key_W, Action::Window, "window", "window_screenshot", ""},
        {Qt::Key_F, Action::FullScreen, "full", "full_screenshot", ""},
    };
    return table;
}

Qt::KeyboardModifiers HotkeyTable::modifiers()
{
    if (PlatformInfo::isMac())
        return Qt::ShiftModifier | Qt::ControlModifier;
    return Qt::ShiftModifier | Qt::MetaModifier | Qt::AltModifier;
}

QString HotkeyTable::shortcutText(Qt::Key key)
{
    // Qt's letter keys have the code of the capital letter, so Qt::Key_P gives "P". A key without
    // a printable code, such as Qt::Key_F1, would not work here.
    const QString letter = QString(QChar(char16_t(key)));
    const QString base = QStringLiteral("⌘⇧") + letter;
    return PlatformInfo::isMac() ? base : QStringLiteral("Alt + ") + base;
}

HotkeyTable &HotkeyTable::instance()
{
    static HotkeyTable table;
    return table;
}

QString HotkeyTable::text(const QString &letter) const
{
    // Case is ignored: "p" and "P" both give the text of Qt::Key_P.
    for (const Entry &entry : entries()) {
        if (letter.compare(QString(QChar(char16_t(entry.key))), Qt::CaseInsensitive) == 0)
            return shortcutText(entry.key);
    }
    return {};
}

} // namespace vellumo
