#pragma once

#include "core/Console.h"
#include "core/Service.h"
#include "platform/CaptureFacility.h"
#include "platform/ScreenshotMode.h"
#include "platform/WindowControl.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace vellumo {

// Takes a screenshot and puts it on the canvas: asks the capture facility for a PNG in the application
// support directory, brings the window back, and hands the file's bytes to the editor's import. The
// hotkeys, the menus and the app bar all start captures here.
class CaptureCountdown;

class ScreenshotService : public QObject, public Service {
    Q_OBJECT
    // The seconds left before a delayed capture is taken; 0 when none is counting down.
    Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged FINAL)
public:
    // The facility and the window control of the running session.
    explicit ScreenshotService(QObject *parent = nullptr);
    // For tests: given ones.
    ScreenshotService(std::unique_ptr<CaptureFacility> facility, std::unique_ptr<WindowControl> window,
                      QObject *parent = nullptr);
    ~ScreenshotService() override;

    static ScreenshotService *to();

    // One capture in `mode`. With `hide` (the default) a region capture minimises the window first; no
    // other mode hides it. With a delay, a countdown of that many seconds runs first (after the window
    // is minimised), and a click on it abandons the capture. Ends with screenshotFinished once the
    // capture is imported or abandoned.
    Q_INVOKABLE void takeScreenshot(vellumo::ScreenshotModes::Mode mode, bool hide = true,
                                    int delaySeconds = 0);
    // The same with the mode by its name ("region", "screen", "window", "windowNoShadow"), as menus
    // that keep their entries as data call it; an unknown name is logged and nothing happens.
    Q_INVOKABLE void takeScreenshot(const QString &mode, bool hide = true, int delaySeconds = 0);
    using Finished = std::function<void(bool imported)>;
    void takeScreenshot(ScreenshotMode mode, bool hide, Finished finished);
    void takeScreenshot(ScreenshotMode mode, bool hide, int delaySeconds, Finished finished);

    // The delays a user can choose, in seconds (0 for none).
    static QList<int> delayChoices() { return {0, 3, 5, 10}; }
    // The longest delay a caller may ask for; longer ones are cut to it.
    static constexpr int maxDelaySeconds = 60;

    int countdown() const { return m_remaining; }
    // Abandons a countdown under way (the window comes back, nothing is captured).
    Q_INVOKABLE void cancelCountdown();
    // For tests: the length of one countdown step (a second unless told).
    void setCountdownStepMs(int ms) { m_stepMs = ms; }
    // Where the user is told that the desktop cannot capture or refused (message, title); the window's
    // notifications unless told.
    using Notify = std::function<void(const QString &message, const QString &title)>;
    void setNotify(Notify notify) { m_notify = std::move(notify); }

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
    void countdownChanged();

private:
    void countDown(ScreenshotMode mode, int seconds, Finished finished);
    void step();
    void endCountdown();
    void capture(ScreenshotMode mode, Finished finished);
    void afterCapture(ScreenshotMode mode, const CaptureResult &result, Finished finished);
    void finish(bool imported, const Finished &finished);

    Console m_console{QStringLiteral("ScreenshotService")};
    std::unique_ptr<CaptureFacility> m_facility;
    std::unique_ptr<WindowControl> m_window;
    // The countdown under way: its window, the seconds left and the capture it leads to.
    std::unique_ptr<CaptureCountdown> m_countdownWindow;
    QTimer m_countdownTimer;
    int m_remaining = 0;
    int m_stepMs = 1000;
    ScreenshotMode m_countdownMode = ScreenshotMode::Region;
    Finished m_countdownFinished;
    Notify m_notify;
};

} // namespace vellumo
