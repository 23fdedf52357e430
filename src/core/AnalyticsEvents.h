#pragma once

#include <QString>

#include <functional>

namespace vellumo {

// Where callers name their usage events ("reset", "export-desktop", ...). The statistics service installs
// itself as the sink when it starts; until then, and in tools without one, events are only logged.
class AnalyticsEvents {
public:
    using Sink = std::function<void(const QString &name)>;
    // The standard "search" event carries the term; its sink is installed beside the other.
    using SearchSink = std::function<void(const QString &term)>;
    static void setSink(Sink sink);
    static void setSearchSink(SearchSink sink);
    static void logEvent(const QString &name);
    // The "search" event with its "search_term".
    static void logSearch(const QString &term);
};

} // namespace vellumo
