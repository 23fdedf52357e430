#pragma once

#include <QString>

#include <functional>

namespace vellumo {

// Where callers name their usage events ("reset", "export-desktop", ...). The statistics service installs
// itself as the sink when it starts; until then, and in tools without one, events are only logged.
class AnalyticsEvents {
public:
    using Sink = std::function<void(const QString &name)>;
    static void setSink(Sink sink);
    static void logEvent(const QString &name);
};

} // namespace vellumo
