#pragma once

#include "core/Console.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace vellumo {

// Brings the application from process start to the point where the interface can be built: the platform
// and error-reporting set-up, the worker pool, the service registry in its fixed order, the settings, the
// configuration and the window options. Every step is awaited before the next; the names of the steps
// that ran are kept in trace() so the order can be checked.
class Startup {
public:
    struct WindowOptions {
        QSize size{1000, 850};
        QSize minimumSize{400, 700};
    };

    // Runs the steps that come before the interface (1 to 15). Throws what a step throws; the remaining
    // steps then do not run.
    void run();

    const QStringList &trace() const { return m_trace; }
    const WindowOptions &windowOptions() const { return m_windowOptions; }

    // The services and controllers, in their registration order (lazy ones first, then immediate ones).
    static void registerServices();

    // The toolkit's error hook of step 7, for the window's engine once it exists: the error goes to
    // error reporting (logged on its console, sent if allowed) and the interface carries on.
    static void recordInterfaceError(const QString &description, const QString &file, int line, int column);
    // Waits at most this long for the error reports still on their way, before the process ends (a
    // failed start's report would otherwise go with it). True when none is left.
    static bool flushReports(int milliseconds);

private:
    void step(const QString &name, const std::function<void()> &fn);

    Console m_console{QStringLiteral("Startup")};
    QStringList m_trace;
    WindowOptions m_windowOptions;
};

} // namespace vellumo
