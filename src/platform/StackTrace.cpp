#include "StackTrace.h"

#include <QByteArray>

#include <cstdlib>
#include <memory>

// The GNU C library and the macOS one walk the stack and name its calls; a Windows build brings its own.
#if __has_include(<execinfo.h>) && __has_include(<cxxabi.h>)
#include <cxxabi.h>
#include <execinfo.h>
#define VELLUMO_HAS_EXECINFO 1
#endif

namespace vellumo {

QStringList StackTrace::current(int skip)
{
    QStringList lines;
#ifdef VELLUMO_HAS_EXECINFO
    void *frames[64];
    const int count = ::backtrace(frames, 64);
    const std::unique_ptr<char *, decltype(&std::free)> symbols(::backtrace_symbols(frames, count),
                                                                &std::free);
    if (!symbols)
        return lines;
    for (int i = 1 + std::max(0, skip); i < count; ++i)
        lines.append(demangleLine(QString::fromLocal8Bit(symbols.get()[i])));
#else
    Q_UNUSED(skip)
#endif
    return lines;
}

QString StackTrace::demangleLine(const QString &line)
{
#ifdef VELLUMO_HAS_EXECINFO
    // "module(name+0x1f) [0x...]": the name between the parenthesis and the plus.
    const qsizetype open = line.indexOf(QLatin1Char('('));
    const qsizetype plus = line.indexOf(QLatin1Char('+'), open);
    const qsizetype close = line.indexOf(QLatin1Char(')'), open);
    if (open < 0 || plus < 0 || close < plus || plus == open + 1)
        return line;
    const QByteArray mangled = line.mid(open + 1, plus - open - 1).toLatin1();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || !name)
        return line;
    return line.left(open + 1) + QString::fromLatin1(name.get()) + line.mid(plus);
#else
    return line;
#endif
}

} // namespace vellumo
