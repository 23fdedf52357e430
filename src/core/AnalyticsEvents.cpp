#include "AnalyticsEvents.h"

#include "Console.h"

namespace vellumo {

namespace {
AnalyticsEvents::Sink &sink()
{
    static AnalyticsEvents::Sink s;
    return s;
}
} // namespace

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
