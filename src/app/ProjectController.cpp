/*
 * Ties the editor's design to a project file: reads it, writes it and tracks whether the two have
 * drifted apart. The state behind this is the path, empty while the design has no file, and a copy
 * of the design as last saved or opened. Each designChanged from the editor compares against that
 * copy, and confirmClose relies on the result. Saving and opening both finish by setting the path
 * and taking a new copy. The file pickers answer through callbacks, so save and open may return
 * before anything has been written or read.
 */
#include "ProjectController.h"

#include "core/AnalyticsEvents.h"
#include "core/LocalFiles.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "design/EditorController.h"
#include "design/ProjectFile.h"
#include "media/FileUtils.h"
#include "media/MediaController.h"
#include "media/TimeLock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>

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
    // Only the last suffix is dropped: "poster.v2.vellumo" is shown as "poster.v2".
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
    // The designs are compared by value, so an edit that is taken back clears the flag again. A
    // design without a file does not count as modified, and so closing it raises no prompt.
    const bool modified = !m_path.isEmpty() && m_editor->design() != m_saved;
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged();
}

void ProjectController::markSaved()
{
    m_saved = m_editor->design();
    updateModified();
}

bool ProjectController::saveTo(const QString &path)
{
    Project project;
    project.design = m_editor->design();
    QString error;
    // A failed write returns before the path and the saved copy are touched, so the design stays
    // marked as modified and a later save still targets the former file.
    if (!project.write(path, &error)) {
        m_console.error(QStringLiteral("save: ") + error);
        if (m_media)
            m_media->notify(error, translate(QStringLiteral("project_not_saved")));
        return false;
    }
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
    // A first save needs the picker, which belongs to the media controller, and an image in the
    // editor; without either there is nothing to ask for.
    if (!m_media || !m_editor->hasMedia())
        return;
    TimeLock::setEnabled(false);
    m_media->saveFile(translate(QStringLiteral("save_project")),
                      translate(QStringLiteral("untitled")) + ".vellumo", {QLatin1String(extension)},
                      [this](const MediaDialogs::Answer &answer) {
                          // Comes before the check of the answer so that the lock is restored
                          // after a cancelled or failed dialog as well.
                          TimeLock::setEnabled(true);
                          if (answer.kind != MediaDialogs::Answer::Kind::Chosen)
                              return;
                          QString path = answer.path;
                          // Only a name with no suffix is completed: "poster" becomes
                          // "poster.vellumo", while "poster.v2" already has the suffix "v2" and is
                          // kept as typed.
                          if (QFileInfo(path).suffix().isEmpty())
                              path += QStringLiteral(".vellumo");
                          saveTo(path);
                      });
}

bool ProjectController::openProject(const QString &path)
{
    QString error;
    std::optional<Project> project = Project::read(path, &error);
    ImportService::Decoded decoded;
    if (project && project->design.hasMedia()) {
        // The image is decoded before the editor is touched, so a project with a broken image
        // leaves the current design in place. A project without media skips this and keeps an
        // empty decode error.
        decoded = ImportService::decode(project->design.mediaBytes);
        if (!decoded.error.isEmpty())
            error = QStringLiteral("the project's image cannot be decoded: ") + decoded.error;
    }
    if (!project || !decoded.error.isEmpty()) {
        m_console.error(QStringLiteral("open: %1: %2").arg(path, error));
        if (m_media)
            m_media->notify(error, translate(QStringLiteral("project_failed")));
        return false;
    }
    if (project->design.hasMedia())
        m_editor->setDecodedMedia(project->design.mediaBytes, decoded.image);
    m_editor->setDesign(project->design);
    m_editor->updateDimensionFields();
    setPath(path);
    // Has to follow setDesign: the copy is taken from the editor, and the load may have raised the
    // modified flag against the previous copy. Taking it now clears the flag.
    markSaved();
    m_console.info(QStringLiteral("opened: ") + path);
    emit opened(path);
    return true;
}

void ProjectController::openFile(const QString &path)
{
    QByteArray head;
    QString error;
    // Only the start tells a project from a picture; pictures go the way of every import.
    QFile file(path);
    // Reads at most 16 bytes; a shorter file gives fewer, and one that cannot be opened leaves
    // head empty.
    if (file.open(QIODevice::ReadOnly))
        head = file.read(16);
    if (Project::looksLikeProject(head)) {
        openProject(path);
        return;
    }
    QByteArray bytes;
    if (!FileUtils::readFile(path, &bytes, &error)) {
        m_console.error(error);
        return;
    }
    AnalyticsEvents::logEvent(QStringLiteral("import-media"));
    m_media->decodeMedia(bytes);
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
                       [this](const MediaDialogs::Answer &answer) {
                           // Both switches are put back before the answer is looked at, so no
                           // outcome of the picker leaves the session marked as importing.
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
    // Once closeWindow has set m_closing, close requests pass without a prompt; otherwise choosing
    // to discard the changes would bring the question up again.
    if (!m_modified || m_closing)
        return true;
    emit closePromptRequested();
    return false;
}

void ProjectController::closeWindow()
{
    m_closing = true;
    QCoreApplication::quit();
}

void ProjectController::saveAndClose()
{
    // Quitting depends on the write having succeeded, so a failed save keeps the application open
    // with the changes still in the editor.
    if (m_path.isEmpty() ? false : saveTo(m_path))
        closeWindow();
}

void ProjectController::closeWithoutSaving()
{
    closeWindow();
}

} // namespace vellumo
