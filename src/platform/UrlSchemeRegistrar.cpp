/*
 * Picks the platform's registrar when the program is built, lets an override swap in the null one
 * at run time, and checks scheme names.
 */
#include "UrlSchemeRegistrar.h"

#include "DisplaySession.h"

#include <QRegularExpression>

#if defined(Q_OS_LINUX)
#include "LinuxUrlSchemeRegistrar.h"
#endif

namespace vellumo {

std::unique_ptr<UrlSchemeRegistrar> UrlSchemeRegistrar::create()
{
    if (DisplaySession::override("VELLUMO_URL_SCHEME") == "null")
        return std::make_unique<NullUrlSchemeRegistrar>();
#if defined(Q_OS_LINUX)
    return std::make_unique<LinuxUrlSchemeRegistrar>();
#else
    return std::make_unique<NullUrlSchemeRegistrar>();
#endif
}

bool UrlSchemeRegistrar::isValidScheme(const QString &scheme)
{
    // Matches one to 64 characters; \z also refuses a trailing newline, which $ would let through.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z][A-Za-z0-9+.\\-]{0,63}\\z"));
    return pattern.match(scheme).hasMatch();
}

} // namespace vellumo
