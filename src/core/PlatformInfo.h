#pragma once

#include <QString>

#include <optional>

namespace vellumo {

// The platform predicates every part of the application asks. The platform is the one Vellumo was built
// for, unless overridden (tests, or VELLUMO_PLATFORM=windows|macos|linux|android|ios in the environment)
// so that per-platform behaviour can be exercised on Linux.
class PlatformInfo {
public:
    enum class Platform { Windows, MacOS, Linux, Android, IOS, Fuchsia, Unknown };

    static Platform current();
    static Platform native();
    static void setOverride(std::optional<Platform> platform);

    static bool isDesktop();
    static bool isMobile();
    static bool isWindowsLinux();
    static bool isMac();
    static bool isWindows();
    static bool isLinux();
    static bool isRateReviewSupported();

    // "Android", "iOS", "Windows", "macOS", "Linux", "Fuchsia" or "unknown".
    static QString name();
    static std::optional<Platform> fromName(const QString &name);
};

} // namespace vellumo
