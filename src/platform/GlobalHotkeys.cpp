/*
 * Picks the hotkey implementation once per call: the environment override first, then the display
 * session, with the null service as the last resort.
 */
#include "GlobalHotkeys.h"

#include "DisplaySession.h"
#include "NullGlobalHotkeys.h"

#if defined(Q_OS_LINUX)
#include "PortalGlobalHotkeys.h"
#include "X11GlobalHotkeys.h"
#endif

namespace vellumo {

std::unique_ptr<GlobalHotkeys> GlobalHotkeys::create()
{
    const QByteArray choice = DisplaySession::override("VELLUMO_HOTKEYS");
    if (choice == "null")
        return std::make_unique<NullGlobalHotkeys>();
#if defined(Q_OS_LINUX)
    if (choice == "x11")
        return std::make_unique<X11GlobalHotkeys>();
    if (choice == "portal")
        return std::make_unique<PortalGlobalHotkeys>();
    // An unset or unrecognised override lands here, so a mistyped value behaves like none.
    switch (DisplaySession::current()) {
    case DisplaySession::Kind::X11:
        return std::make_unique<X11GlobalHotkeys>();
    case DisplaySession::Kind::Wayland:
        return std::make_unique<PortalGlobalHotkeys>();
    case DisplaySession::Kind::Other:
        break;
    }
#endif
    // Outside Linux this is reached whatever the override says.
    return std::make_unique<NullGlobalHotkeys>();
}

} // namespace vellumo
