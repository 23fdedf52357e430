#include "FatalSignalHandler.h"

#include <QByteArray>

#include <array>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

// Where the C library walks the stack, the report carries the calls that led to the signal.
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define VELLUMO_HAS_EXECINFO 1
#endif

namespace vellumo {

namespace {

constexpr std::array<int, 5> fatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handler reads is prepared before it can run: no allocation, no locks inside it.
char reportPath[1024];
// Holds the longest line with room to spare: 8 bytes of "release=", up to 127 of the release and a
// newline make 136.
char releaseLine[160];
size_t releaseLineLength = 0;
struct sigaction previous[fatalSignals.size()];
bool isInstalled = false;
alignas(16) char alternateStack[64 * 1024];

// Loops because write may take only part of the data; an error ends it silently, as the handler
// has nowhere to report one.
void writeAll(int fd, const char *data, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written <= 0)
            return;
        data += written;
        length -= static_cast<size_t>(written);
    }
}

// A decimal number into buffer (at least 21 bytes); returns its length.
size_t formatNumber(long long value, char *buffer)
{
    char digits[21];
    size_t count = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the most negative value from overflowing.
    unsigned long long rest =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    // Digits come out last first, so -305 is stored as 5, 0, 3 and then copied backwards after the
    // sign; the do loop makes zero print as "0".
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0 && count < sizeof digits);
    size_t length = 0;
    if (negative)
        buffer[length++] = '-';
    while (count > 0)
        buffer[length++] = digits[--count];
    return length;
}

void writeField(int fd, const char *name, long long value)
{
    char number[24];
    writeAll(fd, name, std::strlen(name));
    writeAll(fd, number, formatNumber(value, number));
    writeAll(fd, "\n", 1);
}

void onFatalSignal(int number)
{
    const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        writeField(fd, "signal=", number);
        timespec now{};
        if (::clock_gettime(CLOCK_REALTIME, &now) == 0)
            writeField(fd, "time=", static_cast<long long>(now.tv_sec));
        writeAll(fd, releaseLine, releaseLineLength);
#ifdef VELLUMO_HAS_EXECINFO
        // backtrace_symbols_fd writes without allocating; backtrace itself was loaded at installation.
        void *frames[64];
        const int count = ::backtrace(frames, 64);
        if (count > 1) {
            writeAll(fd, "stack\n", 6);
            ::backtrace_symbols_fd(frames + 1, count - 1, fd); // from the call the signal interrupted
        }
#endif
        ::close(fd);
    }
    // The default action ends the process once the handler returns (the signal is blocked until then).
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(number, &fallback, nullptr);
    ::raise(number);
}

} // namespace

bool FatalSignalHandler::install(const QString &path, const QString &release)
{
    const QByteArray nativePath = path.toLocal8Bit();
    const QByteArray line = "release=" + release.toUtf8().left(127) + "\n";
    if (nativePath.isEmpty() || nativePath.size() >= qsizetype(sizeof reportPath))
        return false;
    uninstall();
    std::memcpy(reportPath, nativePath.constData(), size_t(nativePath.size()));
    reportPath[nativePath.size()] = '\0';
    std::memcpy(releaseLine, line.constData(), size_t(line.size()));
    releaseLineLength = size_t(line.size());

#ifdef VELLUMO_HAS_EXECINFO
    // The first backtrace loads the unwinder, which allocates: done here, never in the handler.
    void *warmUp[2];
    ::backtrace(warmUp, 2);
#endif

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < fatalSignals.size(); ++i) {
        if (::sigaction(fatalSignals[i], &action, &previous[i]) != 0) {
            for (size_t j = 0; j < i; ++j)
                ::sigaction(fatalSignals[j], &previous[j], nullptr);
            return false;
        }
    }
    isInstalled = true;
    return true;
}

void FatalSignalHandler::uninstall()
{
    if (!isInstalled)
        return;
    for (size_t i = 0; i < fatalSignals.size(); ++i)
        ::sigaction(fatalSignals[i], &previous[i], nullptr);
    isInstalled = false;
}

bool FatalSignalHandler::installed()
{
    return isInstalled;
}

} // namespace vellumo
