/*
 * Spells the hotkeys: the platform decides the shared modifiers, the action table decides which
 * letters count.
 */
#include "app/actions/HotkeyText.h"

#include "app/actions/Action.h"
#include "app/actions/Actions.h"
#include "core/PlatformInfo.h"
#include "core/Utils.h"

namespace vellumo {

Qt::KeyboardModifiers HotkeyText::modifiers()
{
    if (PlatformInfo::isMac())
        return Qt::ShiftModifier | Qt::ControlModifier;
    return Qt::ShiftModifier | Qt::MetaModifier | Qt::AltModifier;
}

QString HotkeyText::shortcutText(Qt::Key key)
{
    // Qt numbers letter keys by the character code of the capital, so Key_P (0x50) becomes "P";
    // the key must therefore be a plain character key.
    return Utils::instance().metaKey() + QStringLiteral("\u21E7") + QChar(char16_t(key));
}

HotkeyText &HotkeyText::instance()
{
    static HotkeyText hotkeys;
    return hotkeys;
}

QString HotkeyText::text(const QString &letter) const
{
    for (const Actions::Row &row : Actions::table()) {
        const Qt::Key key = row.definition.hotkey;
        if (key != Qt::Key_unknown && letter.compare(QChar(char16_t(key)), Qt::CaseInsensitive) == 0)
            return shortcutText(key);
    }
    return {};
}

} // namespace vellumo
