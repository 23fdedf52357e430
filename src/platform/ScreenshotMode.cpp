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

bool isWindowMode(ScreenshotMode mode)
{
    return mode == ScreenshotMode::Window || mode == ScreenshotMode::WindowNoShadow;
}

} // namespace vellumo::capture
