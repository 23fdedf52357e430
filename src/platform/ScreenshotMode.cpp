/*
 * Maps capture modes to their names and back, with the switch as the one place where the names are
 * written.
 */
#include "ScreenshotMode.h"

namespace vellumo::capture {

QString screenshotModeName(ScreenshotMode mode)
{
    switch (mode) {
    case ScreenshotMode::Region:
        return QStringLiteral("region");
    case ScreenshotMode::Screen:
        return QStringLiteral("screen");
    case ScreenshotMode::Window:
        return QStringLiteral("window");
    case ScreenshotMode::WindowNoShadow:
        return QStringLiteral("windowNoShadow");
    }
    return {};
}

// Compares against screenshotModeName() for each listed mode, case-sensitively. A new mode must be
// added to this list as well as to the switch, or its name will not be found.
std::optional<ScreenshotMode> screenshotModeFromName(const QString &name)
{
    for (const ScreenshotMode mode : {ScreenshotMode::Region, ScreenshotMode::Screen, ScreenshotMode::Window,
                                      ScreenshotMode::WindowNoShadow}) {
        if (screenshotModeName(mode) == name)
            return mode;
    }
    return std::nullopt;
}

bool isWindowMode(ScreenshotMode mode)
{
    return mode == ScreenshotMode::Window || mode == ScreenshotMode::WindowNoShadow;
}

} // namespace vellumo::capture
