/*
 * Hands each event to the sink installed for it, or logs it when there is none; searches have a
 * sink of their own.
 */
#include "AnalyticsEvents.h"

#include "Console.h"

namespace vellumo {

namespace {
// Built on first use, so a sink can be set even while other static objects are being initialised.
AnalyticsEvents::Sink &sink()
{
    static AnalyticsEvents::Sink s;
    return s;
}

AnalyticsEvents::SearchSink &searchSink()
{
    static AnalyticsEvents::SearchSink s;
    return s;
}
} // namespace

void AnalyticsEvents::setSearchSink(SearchSink s)
{
    searchSink() = std::move(s);
}

void AnalyticsEvents::logSearch(const QString &term)
{
    // An empty function counts as no sink, so setting one brings the logging back.
    if (searchSink()) {
        searchSink()(term);
        return;
    }
    // Search terms are the user's words: only the event's name reaches the log.
    static const Console console(QStringLiteral("AnalyticsEvents"));
    console.debug(QStringLiteral("event: search"));
}

void AnalyticsEvents::setSink(Sink s)
{
    sink() = std::move(s);
}

void AnalyticsEvents::logEvent(const QString &name)
{
    if (sink()) {
        sink()(name);
        return;
    }
    static const Console console(QStringLiteral("AnalyticsEvents"));
    console.debug(QStringLiteral("event: ") + name);
}

} // namespace vellumo
