#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace vellumo {

// Holds the capture modes for the meta-object system, so that QML sees them as `ScreenshotMode.Region`
// and so on (the values start with a capital letter because QML reads enumeration values only then).
// Never instantiated; C++ writes `ScreenshotMode::Region`.
class ScreenshotModes : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        Region,         // the user drags a rectangle
        Screen,         // the whole screen, no interaction
        Window,         // the user picks a window, its drop shadow included
        WindowNoShadow, // the user picks a window, its drop shadow left out
    };
    Q_ENUM(Mode)

private:
    ScreenshotModes() = default;
};

using ScreenshotMode = ScreenshotModes::Mode;

namespace capture {

// "region", "screen", "window" or "windowNoShadow": the name the logs and the usage events use.
QString screenshotModeName(ScreenshotMode mode);

// The mode of such a name; nothing for any other text.
std::optional<ScreenshotMode> screenshotModeFromName(const QString &name);

// Whether the user picks a window in this mode.
bool isWindowMode(ScreenshotMode mode);

} // namespace capture

} // namespace vellumo
