#include "CaptureFacility.h"

#include "DisplaySession.h"
#include "NullCaptureFacility.h"

#include <QDir>
#include <QFileInfo>

#if defined(Q_OS_LINUX)
#include "PortalCaptureFacility.h"
#include "X11CaptureFacility.h"
#endif

namespace vellumo {

std::unique_ptr<CaptureFacility> CaptureFacility::create()
{
    const QByteArray choice = DisplaySession::override("VELLUMO_CAPTURE");
    if (choice == "null")
        return std::make_unique<NullCaptureFacility>();
#if defined(Q_OS_LINUX)
    if (choice == "x11")
        return std::make_unique<X11CaptureFacility>();
    if (choice == "portal")
        return std::make_unique<PortalCaptureFacility>();
    switch (DisplaySession::current()) {
    case DisplaySession::Kind::X11:
        return std::make_unique<X11CaptureFacility>();
    case DisplaySession::Kind::Wayland:
        return std::make_unique<PortalCaptureFacility>();
    case DisplaySession::Kind::Other:
        break;
    }
#endif
    return std::make_unique<NullCaptureFacility>();
}

bool CaptureFacility::makeFolderFor(const QString &path)
{
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

} // namespace vellumo
