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

bool LaunchRequests::capture(const QString &name)
{
    const std::optional<ScreenshotMode> mode = captureMode(name);
    if (!mode) {
        console().error(QStringLiteral("no capture mode named ") + name);
        return false;
    }
    console().info(QStringLiteral("capture: ") + name);
    ScreenshotService::to()->takeScreenshot(*mode);
    return true;
}

void LaunchRequests::openFile(const QString &path, QObject *context, Import import)
{
    console().info(QStringLiteral("open: ") + path);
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
        if (auto *project = ServiceRegistry::instance().find<ProjectController>();
            project && Project::looksLikeProject(bytes)) {
            project->openProject(path, bytes);
            return;
        }
        AnalyticsEvents::logEvent(QStringLiteral("import-share"));
        MediaController::to()->decodeMedia(bytes, {});
    });
}

} // namespace vellumo
