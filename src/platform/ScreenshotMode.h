#pragma once

#include <QObject>
#include <QString>

namespace vellumo {

// The capture modes. A namespace of its own so that QML sees the enumeration as `ScreenshotMode.Region`
// and so on; the values start with a capital letter because QML reads enumeration values only then.
namespace capture {
Q_NAMESPACE

enum class ScreenshotMode {
    Region,         // the user drags a rectangle
    Screen,         // the whole screen, no interaction
    Window,         // the user picks a window, its drop shadow included
    WindowNoShadow, // the user picks a window, its drop shadow left out
};
Q_ENUM_NS(ScreenshotMode)

// "region", "screen", "window" or "windowNoShadow": the name the logs and the usage events use.
QString screenshotModeName(ScreenshotMode mode);

// Whether the user picks a window in this mode.
bool isWindowMode(ScreenshotMode mode);

} // namespace capture

using capture::ScreenshotMode;

} // namespace vellumo
