/*
 * Logs errors that nobody caught and passes them to one shared recorder, whose own exceptions are
 * caught so that reporting cannot throw again. guard() wraps a call and leads what it throws
 * through handleCurrentException() to handle().
 */
#include "UncaughtErrors.h"

#include "Console.h"

#include <exception>

namespace vellumo {

namespace {
UncaughtErrors::Recorder &recorder()
{
    static UncaughtErrors::Recorder r;
    return r;
}
} // namespace

void UncaughtErrors::setRecorder(Recorder r)
{
    recorder() = std::move(r);
}

void UncaughtErrors::handle(const QString &error, const QString &stack)
{
    const Console console(QStringLiteral("Main"));
    console.error(QStringLiteral("uncaught error: ") + error);
    if (recorder()) {
        try {
            recorder()(error, stack);
        } catch (...) {
            console.error(QStringLiteral("error recorder failed"));
        }
    }
}

void UncaughtErrors::handleCurrentException()
{
    try {
        // Rethrows the exception being handled to learn its type; outside a catch block this would
        // end the process.
        throw;
    } catch (const std::exception &e) {
        handle(QString::fromUtf8(e.what()));
    } catch (...) {
        handle(QStringLiteral("unknown exception"));
    }
}

bool UncaughtErrors::guard(const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (...) {
        handleCurrentException();
        return false;
    }
}

} // namespace vellumo
