#pragma once

#include <QString>

#include <functional>

namespace vellumo {

// The last line of defence for errors that escape every handler: an exception thrown out of an event
// handler, a queued call or an asynchronous continuation. The error is logged on the "Main" console and
// handed to the recorder (error reporting installs one); the application keeps running.
class UncaughtErrors {
public:
    using Recorder = std::function<void(const QString &error, const QString &stack)>;
    static void setRecorder(Recorder recorder);

    static void handle(const QString &error, const QString &stack = {});
    // Handles whatever std::current_exception() holds; call from a catch block.
    static void handleCurrentException();

    // Runs fn and sends anything it throws to handle(); returns false when something was thrown.
    static bool guard(const std::function<void()> &fn);
};

} // namespace vellumo
