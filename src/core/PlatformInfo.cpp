/*
 * Decides which platform the application behaves as. The predicates and name() all go through
 * current(), which prefers the override to native(), so one override changes every answer
 * together. The environment variable is consulted at most once, at the first current() that no
 * setOverride call came before.
 */
#include "PlatformInfo.h"

namespace vellumo {

namespace {
// Holds the platform from the environment or from setOverride; empty means the native one.
std::optional<PlatformInfo::Platform> s_override;
bool s_envRead = false;
} // namespace

PlatformInfo::Platform PlatformInfo::native()
{
#if defined(Q_OS_WIN)
    return Platform::Windows;
#elif defined(Q_OS_MACOS)
    return Platform::MacOS;
#elif defined(Q_OS_IOS)
    return Platform::IOS;
#elif defined(Q_OS_ANDROID)
    // Tested before Linux because Qt defines Q_OS_LINUX on Android too.
    return Platform::Android;
#elif defined(Q_OS_LINUX)
    return Platform::Linux;
#else
    return Platform::Unknown;
#endif
}

std::optional<PlatformInfo::Platform> PlatformInfo::fromName(const QString &name)
{
    // " MacOS " is read as "macos". An unset variable arrives as an empty string, matches nothing
    // and leaves no override.
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("windows"))
        return Platform::Windows;
    if (n == QLatin1String("macos") || n == QLatin1String("mac"))
        return Platform::MacOS;
    if (n == QLatin1String("linux"))
        return Platform::Linux;
    if (n == QLatin1String("android"))
        return Platform::Android;
    if (n == QLatin1String("ios"))
        return Platform::IOS;
    if (n == QLatin1String("fuchsia"))
        return Platform::Fuchsia;
    return std::nullopt;
}

PlatformInfo::Platform PlatformInfo::current()
{
    if (!s_envRead) {
        s_envRead = true;
        if (!s_override)
            s_override = fromName(qEnvironmentVariable("VELLUMO_PLATFORM"));
    }
    return s_override.value_or(native());
}

void PlatformInfo::setOverride(std::optional<Platform> platform)
{
    // Marks the environment as read so that current() cannot put its value back. Passing nullopt
    // therefore returns to the native platform, not to the variable.
    s_envRead = true;
    s_override = platform;
}

bool PlatformInfo::isDesktop()
{
    const Platform p = current();
    return p == Platform::MacOS || p == Platform::Windows || p == Platform::Linux;
}

bool PlatformInfo::isMobile()
{
    // Not the opposite of isDesktop: both are false for Fuchsia and Unknown.
    const Platform p = current();
    return p == Platform::IOS || p == Platform::Android;
}

bool PlatformInfo::isWindowsLinux()
{
    return isWindows() || isLinux();
}
bool PlatformInfo::isMac()
{
    return current() == Platform::MacOS;
}
bool PlatformInfo::isWindows()
{
    return current() == Platform::Windows;
}
bool PlatformInfo::isLinux()
{
    return current() == Platform::Linux;
}

bool PlatformInfo::isRateReviewSupported()
{
    const Platform p = current();
    return p == Platform::Android || p == Platform::IOS || p == Platform::MacOS;
}

QString PlatformInfo::name()
{
    switch (current()) {
    case Platform::Android:
        return QStringLiteral("Android");
    case Platform::IOS:
        return QStringLiteral("iOS");
    case Platform::Windows:
        return QStringLiteral("Windows");
    case Platform::MacOS:
        return QStringLiteral("macOS");
    case Platform::Linux:
        return QStringLiteral("Linux");
    case Platform::Fuchsia:
        return QStringLiteral("Fuchsia");
    case Platform::Unknown:
        // There is no default label, so a compiler can warn when a new platform lacks a case.
        break;
    }
    return QStringLiteral("unknown");
}

} // namespace vellumo
