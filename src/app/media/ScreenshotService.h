#pragma once

#include "core/Console.h"
#include "core/Service.h"
#include "platform/CaptureFacility.h"
#include "platform/ScreenshotMode.h"
#include "platform/WindowControl.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vellumo {

// Takes a screenshot and puts it on the canvas: asks the capture facility for a PNG in the application
// support directory, brings the window back, and hands the file's bytes to the editor's import. The
// hotkeys, the menus and the app bar all start captures here.
class ScreenshotService : public QObject, public Service {
    Q_OBJECT
public:
    // The facility and the window control of the running session.
    explicit ScreenshotService(QObject *parent = nullptr);
    // For tests: given ones.
    ScreenshotService(std::unique_ptr<CaptureFacility> facility, std::unique_ptr<WindowControl> window,
                      QObject *parent = nullptr);
    ~ScreenshotService() override;

    static ScreenshotService *to();

    // One capture in `mode`. With `hide` (the default) a region capture minimises the window first; no
    // other mode hides it. Ends with screenshotFinished once the capture is imported or abandoned.
    Q_INVOKABLE void takeScreenshot(vellumo::ScreenshotModes::Mode mode, bool hide = true);
    // The same with the mode by its name ("region", "screen", "window", "windowNoShadow"), as menus
    // that keep their entries as data call it; an unknown name is logged and nothing happens.
    Q_INVOKABLE void takeScreenshot(const QString &mode, bool hide = true);
    using Finished = std::function<void(bool imported)>;
    void takeScreenshot(ScreenshotMode mode, bool hide, Finished finished);

    // Whether capturing is allowed, asking the system once when it is not.
    void _requestCaptureAccess(std::function<void(bool allowed)> done);

    // "screenshot-capturemode.region" and so on: the usage event logged after a capture in `mode`.
    static QString analyticsEventName(ScreenshotMode mode);
    // "screenshot_" + milliseconds since the epoch + ".png".
    static QString captureFileName(qint64 msecsSinceEpoch);
    // Where captures are written: the application support directory.
    static QString captureFolder();

    CaptureFacility *facility() const { return m_facility.get(); }
    WindowControl *windowControl() const { return m_window.get(); }

signals:
    // A capture ended: `imported` when its picture reached the editor.
    void screenshotFinished(bool imported);

private:
    void capture(ScreenshotMode mode, Finished finished);
    void afterCapture(ScreenshotMode mode, const CaptureResult &result, Finished finished);
    void finish(bool imported, const Finished &finished);

    Console m_console{QStringLiteral("ScreenshotService")};
    std::unique_ptr<CaptureFacility> m_facility;
    std::unique_ptr<WindowControl> m_window;
};

} // namespace vellumo
