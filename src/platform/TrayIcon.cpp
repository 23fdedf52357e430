#include "TrayIcon.h"

#include "DisplaySession.h"
#include "NullTrayIcon.h"
#include "QtTrayIcon.h"

#include <QApplication>

namespace vellumo {

std::unique_ptr<TrayIcon> TrayIcon::create()
{
    // QSystemTrayIcon and its menu are widgets: without a QApplication (tests, the command line) there is
    // no tray to talk to.
    if (DisplaySession::override("VELLUMO_TRAY") == "null" ||
        !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return std::make_unique<NullTrayIcon>();
    return std::make_unique<QtTrayIcon>();
}

} // namespace vellumo
