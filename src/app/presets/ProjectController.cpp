/*
 * Opens, saves and tracks the project file behind the design, and holds back closing while there
 * are unsaved changes. The three ways of opening meet in startOpen: a worker thread reads and
 * decodes into a Loaded, and back on the controller's thread the result goes to decodeMedia,
 * applyLoaded or failOpen. m_path and m_saved describe the file on disk; opening a project and
 * saving set both, and each designChanged compares the design with m_saved to update m_modified.
 * The time lock is switched off while a file dialog is open and back on in its answer.
 */
#include "app/presets/ProjectController.h"

#include "app/shell/MainScreenController.h"
#include "core/AnalyticsEvents.h"
#include "core/LocalFiles.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "design/EditorController.h"
#include "design/ProjectFile.h"
#include "media/FileUtils.h"
#include "media/ImportService.h"
#include "media/MediaController.h"
#include "media/PictureResolver.h"
#include "media/TimeLock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>
#include <QtConcurrent>

namespace vellumo {

ProjectController::ProjectController(EditorController *editor, MediaController *media, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_media(media)
{
    connect(m_editor, &EditorController::designChanged, this, &ProjectController::updateModified);
}

ProjectController *ProjectController::to()
{
    return ServiceRegistry::instance().get<ProjectController>();
}

QString ProjectController::name() const
{
    // Drops the last suffix and keeps inner dots: "my.shot.vellumo" gives "my.shot".
    return m_path.isEmpty() ? QString() : QFileInfo(m_path).completeBaseName();
}

void ProjectController::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    emit pathChanged();
}

void ProjectController::updateModified()
{
    // A design without a file never counts as modified. The comparison is by value, so undoing
    // back to the saved state clears the flag again.
    const bool modified = !m_path.isEmpty() && m_editor->design() != m_saved;
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged();
}

void ProjectController::markSaved()
{
    // Copies the editor's design rather than the one read from a file, so anything the editor
    // changed while taking it over does not count as an edit.
    m_saved = m_editor->design();
    updateModified();
}

bool ProjectController::saveTo(const QString &path)
{
    Project project;
    project.design = m_editor->design();
    QString error;
    if (!project.write(path, &error)) {
        m_console.error(QStringLiteral("save: ") + error);
        if (m_media)
            m_media->notify(error, translate(QStringLiteral("project_not_saved")));
        return false;
    }
    // Reached once the file is written; after a failed write the path, m_saved and the modified
    // flag stay as they were.
    setPath(path);
    markSaved();
    m_console.info(QStringLiteral("saved: ") + path);
    emit saved(path);
    return true;
}

void ProjectController::save()
{
    if (!m_path.isEmpty()) {
        saveTo(m_path);
        return;
    }
    if (!m_media || !m_editor->hasMedia())
        return;
    TimeLock::setEnabled(false);
    m_media->saveFile(translate(QStringLiteral("save_project")),
                      translate(QStringLiteral("untitled")) + ".vellumo", {QLatin1String(extension)},
                      MediaDialogs::FileKind::Project, [this](const MediaDialogs::Answer &answer) {
                          TimeLock::setEnabled(true);
                          if (answer.kind != MediaDialogs::Answer::Kind::Chosen)
                              return;
                          QString path = answer.path;
                          // A name typed as "poster" becomes "poster.vellumo"; a name that has a
                          // suffix is kept.
                          if (QFileInfo(path).suffix().isEmpty())
                              path += QStringLiteral(".vellumo");
                          saveTo(path);
                      });
}

// What the worker hands back: the file's bytes when they are not a project, else the project with its
// picture decoded, or why neither.
struct ProjectController::Loaded {
    bool isProject = false;
    QByteArray pictureBytes;
    std::optional<Project> project;
    QImage media;
    QString error;
};

void ProjectController::parseProject(const QByteArray &bytes, Loaded *loaded)
{
    // Set before parsing, so that a failure is shown to the user as a project failure.
    loaded->isProject = true;
    loaded->project = Project::fromBytes(bytes, &loaded->error);
    if (!loaded->project || !loaded->project->design.hasMedia())
        return;
    ImportService::Decoded decoded = ImportService::decode(loaded->project->design.mediaBytes);
    if (!decoded.error.isEmpty()) {
        loaded->error = QStringLiteral("the project's image cannot be decoded: ") + decoded.error;
        // An empty project is what sends startOpen to failOpen, so a project with an undecodable
        // picture is refused whole.
        loaded->project.reset();
        return;
    }
    loaded->media = std::move(decoded.image);
}

void ProjectController::openFile(const QString &path)
{
    // The work runs off the controller's thread, so it captures a copy of the path and fills a
    // local Loaded without touching members.
    startOpen(path, [path] {
        Loaded loaded;
        QByteArray bytes;
        // Only the start tells a project from a picture; pictures go the way of every import, with their
        // own size limit.
        if (!LocalFiles::readRegularFile(path, Project::maxFileBytes, &bytes, &loaded.error))
            return loaded;
        if (Project::looksLikeProject(bytes.left(16))) {
            parseProject(bytes, &loaded);
        } else if (bytes.size() > FileUtils::maxPictureFileBytes) {
            loaded.error = path + QStringLiteral(": the file is too large (more than %1 bytes)")
                                      .arg(FileUtils::maxPictureFileBytes);
        } else {
            loaded.pictureBytes = std::move(bytes);
        }
        return loaded;
    });
}

void ProjectController::openProject(const QString &path)
{
    startOpen(path, [path] {
        Loaded loaded;
        QByteArray bytes;
        // The caller already knows this is a project, so even a file that cannot be read is
        // notified to the user; openFile leaves such a failure to the log and openFailed.
        loaded.isProject = true;
        if (LocalFiles::readRegularFile(path, Project::maxFileBytes, &bytes, &loaded.error))
            parseProject(bytes, &loaded);
        return loaded;
    });
}

void ProjectController::openProject(const QString &path, const QByteArray &bytes)
{
    startOpen(path, [bytes] {
        Loaded loaded;
        parseProject(bytes, &loaded);
        return loaded;
    });
}

void ProjectController::startOpen(const QString &path, std::function<Loaded()> load)
{
    // Each request takes the next number and the newest wins: if file A gets 1 and B gets 2 before
    // A is done, A's result finds 2 and is dropped.
    const quint64 generation = ++m_openGeneration;
    // With this as context the continuation runs on the controller's thread, where the editor may
    // be changed, and is not run once the controller is destroyed.
    QtConcurrent::run(std::move(load)).then(this, [this, path, generation](const Loaded &loaded) {
        if (generation != m_openGeneration)
            return;
        // A picture leaves m_path alone, so an open project stays the one that save writes to.
        if (!loaded.isProject && loaded.error.isEmpty()) {
            AnalyticsEvents::logEvent(QStringLiteral("import-media"));
            m_media->decodeMedia(loaded.pictureBytes);
        } else if (!loaded.project) {
            failOpen(path, loaded.error, loaded.isProject);
        } else {
            applyLoaded(path, *loaded.project, loaded.media);
        }
    });
}

void ProjectController::failOpen(const QString &path, const QString &error, bool isProject)
{
    m_console.error(QStringLiteral("open: %1: %2").arg(path, error));
    if (isProject && m_media)
        m_media->notify(error, translate(QStringLiteral("project_failed")));
    emit openFailed(path, error);
}

void ProjectController::applyLoaded(const QString &path, const Project &project, const QImage &media)
{
    // The image decoded on the worker goes in together with its bytes, ahead of the design.
    if (project.design.hasMedia())
        m_editor->setDecodedMedia(project.design.mediaBytes, media);
    // A project may come from anywhere: the photo address its author wrote is not fetched on its own.
    if (m_media && m_media->pictures())
        m_media->pictures()->fromElsewhere(project.design.backgroundUrl);
    m_editor->setDesign(project.design);
    m_editor->updateDimensionFields();
    setPath(path);
    markSaved();
    m_console.info(QStringLiteral("opened: ") + path);
    emit opened(path);
}

void ProjectController::open()
{
    if (!m_media)
        return;
    m_editor->session()->setIsImporting(true);
    TimeLock::setEnabled(false);
    m_media->openImage(translate(QStringLiteral("choose_image")),
                       {QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpeg"),
                        QStringLiteral("jpg"), QStringLiteral("png"), QLatin1String(extension)},
                       MediaDialogs::FileKind::PictureOrProject, [this](const MediaDialogs::Answer &answer) {
                           // Both are undone before the answer is looked at, so every outcome
                           // restores them.
                           TimeLock::setEnabled(true);
                           m_editor->session()->setIsImporting(false);
                           if (answer.kind == MediaDialogs::Answer::Kind::Failed)
                               m_console.error(answer.error);
                           else if (answer.kind == MediaDialogs::Answer::Kind::Chosen &&
                                    !answer.path.isEmpty())
                               openFile(answer.path);
                           else
                               m_console.warning(QStringLiteral("cancelled file picker"));
                       });
}

bool ProjectController::confirmClose()
{
    if (!m_modified || m_closing)
        return true;
    emit closePromptRequested();
    return false;
}

void ProjectController::closeWindow()
{
    // Set before quitting, so a confirmClose asked on the way out returns true instead of
    // prompting again.
    m_closing = true;
    // Through the main screen, which then lets the window close also with "minimize-to-tray" on.
    if (auto *screen = ServiceRegistry::instance().find<MainScreenController>())
        screen->quitApplication();
    else
        QCoreApplication::quit();
}

void ProjectController::saveAndClose()
{
    // A failed save is reported by saveTo and the window stays open, so the changes are not lost.
    if (m_path.isEmpty() ? false : saveTo(m_path))
        closeWindow();
}

void ProjectController::closeWithoutSaving()
{
    closeWindow();
}

} // namespace vellumo
