/*
 * Turns requests from a start of the application into a screenshot or an opened file. Capture text
 * is parsed into a mode and a delay before the screenshot service is called, and text that does
 * not parse is logged and refused. Files are read on a pool thread and their bytes return to the
 * context's thread, where the editor's import tells a project from a picture by its content.
 */
#include "app/startup/LaunchRequests.h"

#include "app/media/ScreenshotService.h"
#include "app/presets/ProjectController.h"
#include "core/AnalyticsEvents.h"
#include "core/Console.h"
#include "core/LocalFiles.h"
#include "core/ServiceRegistry.h"
#include "design/ProjectFile.h"
#include "media/FileUtils.h"
#include "media/MediaController.h"
#include "platform/IncomingLinks.h"

#include <QObject>
#include <QtConcurrent>

#include <algorithm>

namespace vellumo {

namespace {

const Console &console()
{
    static const Console launchConsole(QStringLiteral("LaunchRequests"));
    return launchConsole;
}

struct ReadFile {
    bool ok = false;
    QByteArray bytes;
    QString error;
};

} // namespace

void LaunchRequests::connect(IncomingLinks &links, QObject *context)
{
    // Naming context as the receiver ends the connection when it is destroyed, so the raw pointer
    // in the lambda is not used after that.
    QObject::connect(&links, &IncomingLinks::openRequested, context,
                     [context](const QString &path) { openFileInEditor(path, context); });
    QObject::connect(&links, &IncomingLinks::captureRequested, context,
                     [](const QString &mode) { capture(mode); });
}

std::optional<ScreenshotMode> LaunchRequests::captureMode(const QString &name)
{
    if (name == QLatin1String("region"))
        return ScreenshotMode::Region;
    if (name == QLatin1String("screen"))
        return ScreenshotMode::Screen;
    if (name == QLatin1String("window"))
        return ScreenshotMode::WindowNoShadow;
    return std::nullopt;
}

std::optional<int> LaunchRequests::delaySeconds(const QString &text)
{
    bool ok = false;
    // toInt alone would accept "+5" or " 5", which is why the characters are checked as well.
    // Leading zeros pass within three characters: "007" gives 7, while "0060" is refused for its
    // length.
    const int seconds = text.toInt(&ok);
    // Digits only: no sign, no spaces, no "0x".
    if (!ok || text.isEmpty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    // Three digits still reach 999, so the upper limit needs its own test.
    if (seconds > ScreenshotService::maxDelaySeconds)
        return std::nullopt;
    return seconds;
}

std::optional<LaunchRequests::CaptureRequest> LaunchRequests::captureRequest(const QString &text)
{
    // The first colon splits the text: "region:5" gives the region mode and 5 seconds, and
    // "region" alone gives 0. "region:" leaves an empty delay and "region:5:1" leaves "5:1"; both
    // refuse the whole request.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const std::optional<ScreenshotMode> mode = captureMode(colon < 0 ? text : text.left(colon));
    if (!mode)
        return std::nullopt;
    if (colon < 0)
        return CaptureRequest{*mode, 0};
    const std::optional<int> delay = delaySeconds(text.mid(colon + 1));
    if (!delay)
        return std::nullopt;
    return CaptureRequest{*mode, *delay};
}

bool LaunchRequests::capture(const QString &request)
{
    const std::optional<CaptureRequest> known = captureRequest(request);
    if (!known) {
        console().error(QStringLiteral("no capture mode named ") + request);
        return false;
    }
    console().info(QStringLiteral("capture: ") + request);
    ScreenshotService::to()->takeScreenshot(known->mode, true, known->delaySeconds);
    return true;
}

void LaunchRequests::openFile(const QString &path, QObject *context, Import import)
{
    console().info(QStringLiteral("open: ") + path);
    // The path is captured by value because the worker may run after this function has returned.
    // The continuation owns import for the same reason, and Qt drops it if context is destroyed
    // first.
    QtConcurrent::run([path] {
        ReadFile read;
        read.ok = LocalFiles::readRegularFile(path, FileUtils::maxPictureFileBytes, &read.bytes, &read.error);
        return read;
    }).then(context, [import = std::move(import)](const ReadFile &read) {
        if (!read.ok) {
            console().error(read.error);
            return;
        }
        import(read.bytes);
    });
}

void LaunchRequests::openFileInEditor(const QString &path, QObject *context)
{
    // The desktop's way of sharing a picture with the application: "Open with" and files handed over. A
    // project opens as a project.
    openFile(path, context, [path](const QByteArray &bytes) {
        // Without a registered project controller, a project file takes the picture's way below.
        if (auto *project = ServiceRegistry::instance().find<ProjectController>();
            project && Project::looksLikeProject(bytes)) {
            project->openProject(path, bytes);
            return;
        }
        // Logged before decoding, so it counts pictures that then fail to decode, but not opened
        // projects.
        AnalyticsEvents::logEvent(QStringLiteral("import-share"));
        MediaController::to()->decodeMedia(bytes, {});
    });
}

} // namespace vellumo
