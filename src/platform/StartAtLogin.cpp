/*
 * Picks the login registration at run time and by platform; the override is tested first, so it
 * wins on Linux too.
 */
#include "StartAtLogin.h"

#include "DisplaySession.h"

#if defined(Q_OS_LINUX)
#include "XdgStartAtLogin.h"
#endif

namespace vellumo {

std::unique_ptr<StartAtLogin> StartAtLogin::create()
{
    if (DisplaySession::override("VELLUMO_START_AT_LOGIN") == "null")
        return std::make_unique<NullStartAtLogin>();
#if defined(Q_OS_LINUX)
    return std::make_unique<XdgStartAtLogin>();
#else
    return std::make_unique<NullStartAtLogin>();
#endif
}

// Fails in every case, and the reason is written only if the caller passed a string.
bool NullStartAtLogin::enable(QString *error)
{
    if (error)
        *error = QStringLiteral("starting at login is not available on this system");
    return false;
}

} // namespace vellumo
