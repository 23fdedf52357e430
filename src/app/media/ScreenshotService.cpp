/*
 * Runs a screenshot from request to import as a chain of asynchronous steps. takeScreenshot asks
 * for access, may minimise the window, and waits for the screen to settle; countDown and step then
 * run the optional delay, capture has the facility write a PNG, and afterCapture restores the
 * window and passes the bytes to the media decoder. The caller's callback travels along the chain
 * and is kept in a member only while a countdown runs. m_remaining above 0 is the mark of a
 * running countdown. Outcomes from refused access to a finished import end in finish, which calls
 * the callback and then emits the signal.
 */
#include "app/media/ScreenshotService.h"

#include "core/AnalyticsEvents.h"
#include "core/NotificationsManager.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "design/EditorController.h"
#include "media/MediaController.h"
#include "persistence/Persistence.h"
#include "platform/CaptureCountdown.h"

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace vellumo {

namespace {
// Time for the window manager, and a compositor's minimise animation, to take the window off the screen
// before the screen is frozen for a hidden region capture.
constexpr int kMinimiseSettleMs = 350;
// A capture that keeps the window waits this long first: what was just closed (the menu that started
// it) is then repainted away by the window and the compositor (a frame or two each).
constexpr int kRepaintSettleMs = 120;
// Time for the countdown's window to leave the screen before the screen is read.
constexpr int kCountdownSettleMs = 150;
} // namespace

ScreenshotService::ScreenshotService(QObject *parent)
    : ScreenshotService(CaptureFacility::create(), WindowControl::create(), parent)
{
}

ScreenshotService::ScreenshotService(std::unique_ptr<CaptureFacility> facility,
                                     std::unique_ptr<WindowControl> window, QObject *parent)
    : QObject(parent)
    , m_facility(std::move(facility))
    , m_window(std::move(window))
{
    // Single shot, so step decides after each tick whether another one follows; a repeating timer
    // would have to be stopped at zero.
    m_countdownTimer.setSingleShot(true);
    connect(&m_countdownTimer, &QTimer::timeout, this, &ScreenshotService::step);
}

// Defined here because the header only forward-declares CaptureCountdown, and the unique_ptr
// member needs the complete type to delete it.
ScreenshotService::~ScreenshotService() = default;

ScreenshotService *ScreenshotService::to()
{
    return ServiceRegistry::instance().get<ScreenshotService>();
}

QString ScreenshotService::analyticsEventName(ScreenshotMode mode)
{
    // Lower-cased as a whole, so a mixed-case name such as "windowNoShadow" would be logged as
    // "screenshot-capturemode.windownoshadow".
    return QStringLiteral("screenshot-capturemode.") + capture::screenshotModeName(mode).toLower();
}

QString ScreenshotService::captureFileName(qint64 msecsSinceEpoch)
{
    return QStringLiteral("screenshot_") + QString::number(msecsSinceEpoch) + QStringLiteral(".png");
}

QString ScreenshotService::captureFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Calls `done` before returning when access is already there, otherwise from the facility's
// callback, so callers must cope with both. After the request the facility is asked again, and
// that second answer is what counts.
void ScreenshotService::_requestCaptureAccess(std::function<void(bool allowed)> done)
{
    if (m_facility->isAccessAllowed()) {
        done(true);
        return;
    }
    m_facility->requestAccess([this, done = std::move(done)] { done(m_facility->isAccessAllowed()); });
}

void ScreenshotService::takeScreenshot(ScreenshotMode mode, bool hide, int delaySeconds)
{
    takeScreenshot(mode, hide, delaySeconds, {});
}

void ScreenshotService::takeScreenshot(const QString &mode, bool hide, int delaySeconds)
{
    // An unknown name stops here, before any capture exists, so screenshotFinished is not emitted
    // for it.
    if (const std::optional<ScreenshotMode> known = capture::screenshotModeFromName(mode))
        takeScreenshot(*known, hide, delaySeconds, {});
    else
        m_console.error(QStringLiteral("no capture mode named ") + mode);
}

void ScreenshotService::takeScreenshot(ScreenshotMode mode, bool hide, Finished finished)
{
    takeScreenshot(mode, hide, 0, std::move(finished));
}

void ScreenshotService::takeScreenshot(ScreenshotMode mode, bool hide, int delaySeconds, Finished finished)
{
    // Out-of-range delays are cut rather than refused: -5 becomes 0, which means no countdown, and
    // 90 becomes 60.
    const int delay = std::clamp(delaySeconds, 0, maxDelaySeconds);
    m_console.debug(QStringLiteral("takeScreenshot: %1, hide: %2%3")
                        .arg(capture::screenshotModeName(mode),
                             hide ? QStringLiteral("true") : QStringLiteral("false"),
                             delay > 0 ? QStringLiteral(", delay: %1 s").arg(delay) : QString()));
    // A new request takes the place of a countdown still running: the user's latest choice wins.
    if (m_remaining > 0) {
        m_console.info(QStringLiteral("countdown replaced by a new capture"));
        // The old callback is taken out and the countdown ended before finish runs the caller's
        // code, which thus finds m_remaining at 0. The replaced capture reports false before the
        // new one asks for access.
        Finished previous = std::move(m_countdownFinished);
        endCountdown();
        finish(false, previous);
    }
    _requestCaptureAccess([this, mode, hide, delay, finished = std::move(finished)](bool allowed) {
        if (!allowed) {
            // Refused permission ends the capture without a word to the user.
            m_console.warning(QStringLiteral("capture access not allowed"));
            // The window has not been minimised yet at this point, so there is nothing to bring
            // back.
            finish(false, finished);
            return;
        }
        // Only a hidden region capture takes the window out of the picture; a full-screen capture shows
        // the window if it is on screen.
        const bool minimise = mode == ScreenshotMode::Region && hide;
        if (minimise)
            m_window->minimize();
        // The wait happens without a delay too: 350 ms after minimising, 120 ms otherwise. With
        // `this` as context the call is dropped if the service is destroyed meanwhile.
        QTimer::singleShot(minimise ? kMinimiseSettleMs : kRepaintSettleMs, this,
                           [this, mode, delay, finished] { countDown(mode, delay, finished); });
    });
}

// Starts the countdown, or captures at once when no delay was asked for. The mode and the callback
// move into members because step and cancelCountdown, called by signals, get no arguments.
void ScreenshotService::countDown(ScreenshotMode mode, int seconds, Finished finished)
{
    if (seconds <= 0) {
        capture(mode, finished);
        return;
    }
    m_countdownMode = mode;
    m_countdownFinished = std::move(finished);
    m_remaining = seconds;
    m_countdownWindow =
        std::make_unique<CaptureCountdown>(translate(QStringLiteral("capture_countdown_cancel")));
    m_countdownWindow->setSeconds(seconds);
    // A click arrives as a signal from the countdown window itself, which is why endCountdown may
    // not delete that window directly.
    connect(m_countdownWindow.get(), &CaptureCountdown::cancelled, this, &ScreenshotService::cancelCountdown);
    m_countdownWindow->show();
    m_console.info(QStringLiteral("countdown: %1").arg(seconds));
    emit countdownChanged();
    m_countdownTimer.start(m_stepMs);
}

// One tick of the countdown. With 3 seconds the window opens at 3, the first two ticks show 2 and
// 1, and the third reaches 0 and leads to the capture, so the wait is three full steps.
void ScreenshotService::step()
{
    if (m_remaining <= 0)
        return;
    --m_remaining;
    emit countdownChanged();
    if (m_remaining > 0) {
        m_countdownWindow->setSeconds(m_remaining);
        m_console.info(QStringLiteral("countdown: %1").arg(m_remaining));
        m_countdownTimer.start(m_stepMs);
        return;
    }
    // Mode and callback are copied out before the members are released, since the capture starts
    // only after another wait and a new request could fill them again by then.
    const ScreenshotMode mode = m_countdownMode;
    Finished finished = std::move(m_countdownFinished);
    endCountdown();
    // The countdown is not to be in the picture.
    QTimer::singleShot(kCountdownSettleMs, this, [this, mode, finished] { capture(mode, finished); });
}

// Does nothing unless seconds are left, so a click that comes late, after the last tick, cannot
// report a second outcome.
void ScreenshotService::cancelCountdown()
{
    if (m_remaining <= 0)
        return;
    Finished finished = std::move(m_countdownFinished);
    endCountdown();
    m_console.info(QStringLiteral("countdown cancelled"));
    // The window may have been minimised before the countdown began, and afterCapture, which
    // normally restores it, is not reached on this path.
    m_window->show();
    finish(false, finished);
}

// Stops the timer and drops the countdown window, leaving the callback to the caller, who has to
// move it out and finish the capture.
void ScreenshotService::endCountdown()
{
    m_countdownTimer.stop();
    if (m_countdownWindow) {
        m_countdownWindow->hide();
        // Ownership goes to the event loop because this can run inside the window's own cancelled
        // signal, where deleting the sender would crash. release also empties the pointer, so a
        // further call skips this block.
        m_countdownWindow.release()->deleteLater();
    }
    // Signals only when seconds were left, as on cancelling or replacing. After the last tick step
    // has already brought the count to 0 and announced it.
    if (m_remaining != 0) {
        m_remaining = 0;
        emit countdownChanged();
    }
}

// Names the file by the current time, hands the facility its settings and starts the capture,
// whose result goes to afterCapture.
void ScreenshotService::capture(ScreenshotMode mode, Finished finished)
{
    // The separator is "/" on every platform; Qt's file functions take it everywhere.
    const QString path =
        captureFolder() + QLatin1Char('/') + captureFileName(QDateTime::currentMSecsSinceEpoch());
    m_console.debug(QStringLiteral("capturing: ") + capture::screenshotModeName(mode));
    // Read anew for each capture, so a changed setting applies to the next one. Without an open
    // store the facility keeps the settings it has.
    if (const Persistence *store = ServiceRegistry::instance().find<Persistence>();
        store && store->isOpen()) {
        m_facility->setAllScreens(store->readCaptureAllScreens());
        m_facility->setWindowAlone(store->readCaptureWindowTransparent());
    }
    try {
        m_facility->capture(mode, path, [this, mode, finished](const CaptureResult &result) {
            afterCapture(mode, result, finished);
        });
    } catch (const std::exception &e) {
        // A thrown exception is turned into a failed result, so the window still comes back and
        // the caller still hears false.
        afterCapture(mode, CaptureResult::failed(QString::fromUtf8(e.what())), finished);
    }
}

// Turns the facility's result into an outcome. Cancelled and failed captures finish with false
// here; a captured one is read from disk and finishes only when the decoder reports back.
void ScreenshotService::afterCapture(ScreenshotMode mode, const CaptureResult &result, Finished finished)
{
    // The window comes back whatever happened: captured, cancelled or failed.
    m_window->show();
    switch (result.status) {
    case CaptureResult::Status::Cancelled:
        m_console.debug(QStringLiteral("capture cancelled"));
        finish(false, finished);
        return;
    case CaptureResult::Status::Failed:
        m_console.error(QStringLiteral("capture failed: ") + result.error);
        // The desktop's own limits are the user's to know (and to change); our faults stay in the log.
        if (result.problem != CaptureResult::Problem::None) {
            const QString message = translate(result.problem == CaptureResult::Problem::Unavailable
                                                  ? QStringLiteral("capture_unavailable")
                                                  : QStringLiteral("capture_refused"));
            const QString title = translate(QStringLiteral("capture_failed_title"));
            m_console.info(QStringLiteral("told the user: ") + message);
            if (m_notify)
                m_notify(message, title);
            else
                NotificationsManager::notify(message, title);
        }
        finish(false, finished);
        return;
    case CaptureResult::Status::Captured:
        break;
    }
    QFile file(result.path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_console.error(QStringLiteral("cannot read the capture ") + result.path + QStringLiteral(": ") +
                        file.errorString());
        finish(false, finished);
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    EditorController *editor = EditorController::to();
    MediaController *media = MediaController::to();
    if (capture::isWindowMode(mode)) {
        // A window is shown as it is: no rounded corners, no frame around it.
        editor->setMediaRadius(0);
        editor->setMediaBorderWidth(0);
    }
    m_console.debug(
        QStringLiteral("captured %1 (%2 x %3)").arg(result.path).arg(result.width).arg(result.height));
    // The decoder reports through a callback, so the path, mode and caller's callback are copied
    // into it. The usage event is logged whether or not the import worked; `imported` decides only
    // the debug line and the reported outcome.
    media->decodeMedia(bytes, [this, mode, path = result.path, finished](bool imported) {
        EditorController *editor = EditorController::to();
        AnalyticsEvents::logEvent(analyticsEventName(mode));
        if (imported) {
            const QSizeF media = editor->mediaSize();
            const QSizeF canvas = editor->canvasSize();
            m_console.debug(
                QStringLiteral("imported %1: media %2 x %3, canvas %4 x %5, border colour %6, radius %7, "
                               "border width %8")
                    .arg(path)
                    .arg(media.width())
                    .arg(media.height())
                    .arg(canvas.width())
                    .arg(canvas.height())
                    .arg(editor->mediaBorderColor().name(QColor::HexArgb))
                    .arg(editor->mediaRadius())
                    .arg(editor->mediaBorderWidth()));
        }
        finish(imported, finished);
    });
}

// The common end of a capture. The callback, which may be empty, runs before the signal, so its
// effects are in place when listeners of screenshotFinished are called.
void ScreenshotService::finish(bool imported, const Finished &finished)
{
    if (finished)
        finished(imported);
    emit screenshotFinished(imported);
}

} // namespace vellumo
