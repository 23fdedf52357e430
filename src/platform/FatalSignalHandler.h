#pragma once

#include <QString>

namespace vellumo {

// Leaves a small report file when the process dies of a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT), for error reporting to send at the next start. The handler uses only async-signal-safe calls
// (open, write, close, clock_gettime, sigaction, raise) on memory prepared at installation, runs on its own
// stack (so a stack overflow is caught too) and then lets the signal end the process as before.
// The file holds "signal=<number>", "time=<seconds since the epoch>" and "release=<release>" lines,
// then, where the stack can be walked, a line "stack" and one line per call, innermost first, in the
// C library's form "module(function+0x1f) [0x4005d0]".
class FatalSignalHandler {
public:
    // Installs the handler; the path and the release are copied now (at most 1023 and 127 bytes).
    // False when the path is too long or the handler could not be installed.
    static bool install(const QString &reportPath, const QString &release);
    // Restores the handlers that were there before.
    static void uninstall();
    static bool installed();
};

} // namespace vellumo
