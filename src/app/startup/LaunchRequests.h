#pragma once

#include "platform/ScreenshotMode.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace vellumo {

class IncomingLinks;

// What a start of Vellumo asks of the window besides a sign-in link: an image file to open in the editor
// ("Open with" in a file manager, `vellumo FILE`) or a capture (the desktop entry's actions,
// `vellumo --capture MODE`). The requests come from IncomingLinks, of this process's own start or of a
// later start that handed them over.
class LaunchRequests {
public:
    // Sends IncomingLinks' open and capture requests to openFileInEditor and capture, on context's thread.
    static void connect(IncomingLinks &links, QObject *context);

    // The capture modes a start may ask for: "region", "screen" and "window" (a clicked window without
    // its drop shadow, as the W hotkey takes it). Nothing for any other name.
    static std::optional<ScreenshotMode> captureMode(const QString &name);
    // A capture request as a start hands it over: a mode's name, optionally followed by ":" and the
    // seconds to wait first (0 to 60, as `--delay` takes them). Nothing for anything else.
    struct CaptureRequest {
        ScreenshotMode mode = ScreenshotMode::Region;
        int delaySeconds = 0;
    };
    static std::optional<CaptureRequest> captureRequest(const QString &text);
    // The seconds of a `--delay`, or nothing when they are not a whole number from 0 to 60.
    static std::optional<int> delaySeconds(const QString &text);
    // Takes the requested capture through the screenshot service; false for an unknown request.
    static bool capture(const QString &request);

    // Reads the file off the interface thread and hands its bytes to import on context's thread. Only a
    // regular file of at most FileUtils::maxPictureFileBytes is read; anything else is logged and import
    // is not called.
    using Import = std::function<void(const QByteArray &bytes)>;
    static void openFile(const QString &path, QObject *context, Import import);
    // openFile into the editor's import, which decodes the picture (or tells the user why not).
    static void openFileInEditor(const QString &path, QObject *context);
};

} // namespace vellumo
