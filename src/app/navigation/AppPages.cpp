/*
 * Holds the fixed table that ties route names to screens and guards, and looks routes up in it.
 * find strips the query and fragment through path and compares the rest exactly; a route it does
 * not find is answered with nullptr, for which unknown supplies a substitute entry.
 */
#include "app/navigation/AppPages.h"

namespace vellumo {

const QString AppPages::initialRoute = QStringLiteral("/");

// Built on first use and never changed, so the pointers find returns into it stay valid while the
// program runs.
const QList<AppPages::Route> &AppPages::routes()
{
    static const QList<Route> table{
        {QStringLiteral("/"), QStringLiteral("MainScreen"), Guard::Authentication},
        {QStringLiteral("/embedded"), QStringLiteral("MainScreen"), Guard::None},
        {QStringLiteral("/fonts"), QStringLiteral("FontsScreen"), Guard::Authentication},
        {QStringLiteral("/welcome"), QStringLiteral("WelcomeScreen"), Guard::None},
        {QStringLiteral("/auth-callback"), QStringLiteral("AuthCallbackPage"), Guard::AuthCallback},
        {QStringLiteral("/unlock"), QStringLiteral("UnlockScreen"), Guard::None},
        {QStringLiteral("/settings"), QStringLiteral("SettingsScreen"), Guard::Authentication},
        {QStringLiteral("/about"), QStringLiteral("AboutScreen"), Guard::Authentication},
        {QStringLiteral("/feedback"), QStringLiteral("FeedbackScreen"), Guard::None},
        {QStringLiteral("/debug"), QStringLiteral("DebugScreen"), Guard::Authentication},
    };
    return table;
}

// Kept out of the table, so find("/unknown") gives nullptr like any other unlisted name.
const AppPages::Route &AppPages::unknown()
{
    static const Route route{QStringLiteral("/unknown"), QStringLiteral("UnknownScreen"), Guard::None};
    return route;
}

QString AppPages::path(const QString &route)
{
    // The earlier mark wins. In "/settings?tab=1#top" the "?" is at 9 and the "#" at 15, so the
    // end moves from 19 to 9 and stays there, leaving "/settings".
    qsizetype end = route.size();
    for (const QChar mark : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = route.indexOf(mark);
        if (at >= 0 && at < end)
            end = at;
    }
    return route.left(end);
}

const AppPages::Route *AppPages::find(const QString &route)
{
    const QString name = path(route);
    for (const Route &entry : routes()) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

} // namespace vellumo
