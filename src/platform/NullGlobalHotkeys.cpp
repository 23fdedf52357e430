/*
 * Answers each registration with an empty id, and logs the warning for the first one only.
 */
#include "NullGlobalHotkeys.h"

namespace vellumo {

QString NullGlobalHotkeys::registerHotkey(const Hotkey &hotkey, Handler handler)
{
    Q_UNUSED(hotkey)
    Q_UNUSED(handler)
    if (!m_told) {
        m_told = true;
        m_console.warning(QStringLiteral("global hotkeys are not available in this session"));
    }
    return {};
}

} // namespace vellumo
