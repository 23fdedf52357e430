/*
 * Tells the display server kinds apart by Qt's platform name and reads normalised override
 * variables from the environment.
 */
#include "DisplaySession.h"

#include <QGuiApplication>

namespace vellumo {

DisplaySession::Kind DisplaySession::current()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return Kind::Other;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return Kind::X11;
    // A prefix test, so variants such as "wayland-egl" count as Wayland too.
    if (platform.startsWith(QLatin1String("wayland")))
        return Kind::Wayland;
    return Kind::Other;
}

QByteArray DisplaySession::override(const char *name)
{
    return qgetenv(name).trimmed().toLower();
}

} // namespace vellumo
