/*
 * Chooses the window control: the null one by override or without a GUI application, the X11 one
 * on Linux under X11, Qt's otherwise.
 */
#include "WindowControl.h"

#include "DisplaySession.h"
#include "NullWindowControl.h"
#include "QtWindowControl.h"

#if defined(Q_OS_LINUX)
#include "X11WindowControl.h"
#endif

#include <QGuiApplication>

namespace vellumo {

std::unique_ptr<WindowControl> WindowControl::create()
{
    // The cast also gives null for a plain QCoreApplication, which has no windows.
    if (DisplaySession::override("VELLUMO_WINDOW_CONTROL") == "null" ||
        !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return std::make_unique<NullWindowControl>();
#if defined(Q_OS_LINUX)
    if (DisplaySession::current() == DisplaySession::Kind::X11)
        return std::make_unique<X11WindowControl>();
#endif
    return std::make_unique<QtWindowControl>();
}

} // namespace vellumo
