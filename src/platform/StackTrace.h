#pragma once

#include <QString>
#include <QStringList>

namespace vellumo {

// The calls on the stack of the running thread, for error reports: one line per call, innermost first,
// in the C library's form "module(function+0x1f) [0x4005d0]", with C++ names demangled. A name shows
// where the binary exports its symbols (the executable is linked so that it does); otherwise the
// module and the offset still place the call. Empty where the platform cannot walk its stack.
class StackTrace {
public:
    // The stack of the caller, leaving out the innermost `skip` calls besides this one; at most 64.
    static QStringList current(int skip = 0);
    // A line of that form read back (the crash report's) with its name demangled; other text unchanged.
    static QString demangleLine(const QString &line);
};

} // namespace vellumo
