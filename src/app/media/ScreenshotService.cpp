#include "app/media/ScreenshotService.h"

#include "core/AnalyticsEvents.h"
#include "core/ServiceRegistry.h"
#include "design/EditorController.h"
#include "media/MediaController.h"
#include "persistence/Persistence.h"

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <exception>

namespace vellumo {

namespace {
// Time for the window manager, and a compositor's minimise animation, to take the window off the screen
// before the screen is frozen for a hidden region capture.
constexpr int kMinimiseSettleMs = 350;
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
}

ScreenshotService::~ScreenshotService() = default;

ScreenshotService *ScreenshotService::to()
{
    return ServiceRegistry::instance().get<ScreenshotService>();
}

QString ScreenshotService::analyticsEventName(ScreenshotMode mode)
{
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

void ScreenshotService::_requestCaptureAccess(std::function<void(bool allowed)> done)
{
    if (m_facility->isAccessAllowed()) {
        done(true);
        return;
    }
    m_facility->requestAccess([this, done = std::move(done)] { done(m_facility->isAccessAllowed()); });
}

void ScreenshotService::takeScreenshot(ScreenshotMode mode, bool hide)
{
    takeScreenshot(mode, hide, {});
}

void ScreenshotService::takeScreenshot(const QString &mode, bool hide)
{
    if (const std::optional<ScreenshotMode> known = capture::screenshotModeFromName(mode))
        takeScreenshot(*known, hide, {});
    else
        m_console.error(QStringLiteral("no capture mode named ") + mode);
}

void ScreenshotService::takeScreenshot(ScreenshotMode mode, bool hide, Finished finished)
{
    m_console.debug(
        QStringLiteral("takeScreenshot: %1, hide: %2")
            .arg(capture::screenshotModeName(mode), hide ? QStringLiteral("true") : QStringLiteral("false")));
    _requestCaptureAccess([this, mode, hide, finished = std::move(finished)](bool allowed) {
        if (!allowed) {
            // Refused permission ends the capture without a word to the user.
            m_console.warning(QStringLiteral("capture access not allowed"));
            finish(false, finished);
            return;
        }
        // Only a hidden region capture takes the window out of the picture; a full-screen capture shows
        // the window if it is on screen.
        const bool minimise = mode == ScreenshotMode::Region && hide;
        if (!minimise) {
            capture(mode, finished);
            return;
        }
        m_window->minimize();
        QTimer::singleShot(kMinimiseSettleMs, this, [this, mode, finished] { capture(mode, finished); });
    });
}

void ScreenshotService::capture(ScreenshotMode mode, Finished finished)
{
    // The separator is "/" on every platform; Qt's file functions take it everywhere.
    const QString path =
        captureFolder() + QLatin1Char('/') + captureFileName(QDateTime::currentMSecsSinceEpoch());
    if (const Persistence *store = ServiceRegistry::instance().find<Persistence>())
        m_facility->setAllScreens(store->readCaptureAllScreens());
    try {
        m_facility->capture(mode, path, [this, mode, finished](const CaptureResult &result) {
            afterCapture(mode, result, finished);
        });
    } catch (const std::exception &e) {
        afterCapture(mode, CaptureResult::failed(QString::fromUtf8(e.what())), finished);
    }
}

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

void ScreenshotService::finish(bool imported, const Finished &finished)
{
    if (finished)
        finished(imported);
    emit screenshotFinished(imported);
}

} // namespace vellumo
