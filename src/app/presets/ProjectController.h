#pragma once

#include "core/Console.h"
#include "core/Service.h"
#include "render/Design.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace vellumo {

class EditorController;
struct Project;
class MediaController;

// Project files (".vellumo", see Project): saving the design with its pictures and drawings, opening one
// again, the project's name and unsaved-changes mark for the window title, and the question on closing
// the window with unsaved changes. The open dialog takes projects and pictures alike: a picture is
// imported as before.
class ProjectController : public QObject, public Service {
    Q_OBJECT
    Q_PROPERTY(QString path READ path NOTIFY pathChanged FINAL)
    Q_PROPERTY(QString name READ name NOTIFY pathChanged FINAL)
    Q_PROPERTY(bool modified READ isModified NOTIFY modifiedChanged FINAL)

public:
    ProjectController(EditorController *editor, MediaController *media, QObject *parent = nullptr);

    static ProjectController *to();
    static constexpr const char *extension = "vellumo";

    QString path() const { return m_path; }
    // The file's name without ".vellumo"; empty while no project is open or saved.
    QString name() const;
    // The design differs from the one last saved or opened (only while there is a project).
    bool isModified() const { return m_modified; }

    // Ctrl+Shift+S: into the open project's file, or, for a design not saved yet, where the save dialog
    // says.
    Q_INVOKABLE void save();
    // Ctrl+O: the open dialog for projects and pictures.
    Q_INVOKABLE void open();
    // Opens the file as a project when it is one, else imports it as a picture. Reading, parsing and
    // decoding happen off the interface thread; the design changes when all of it has succeeded (opened),
    // and not at all when something failed (openFailed). A later open supersedes one still on its way.
    void openFile(const QString &path);
    void openProject(const QString &path);
    // A project whose bytes were read already (a file handed over by the desktop).
    void openProject(const QString &path, const QByteArray &bytes);
    bool saveTo(const QString &path);

    // Asked when the window is about to close: true to let it close; false after asking the user
    // (closePromptRequested) while a project has unsaved changes.
    bool confirmClose();
    // The prompt's answers: save then close, or close without saving.
    Q_INVOKABLE void saveAndClose();
    Q_INVOKABLE void closeWithoutSaving();

signals:
    void pathChanged();
    void modifiedChanged();
    void closePromptRequested();
    void opened(const QString &path);
    void openFailed(const QString &path, const QString &error);
    void saved(const QString &path);

private:
    void setPath(const QString &path);
    void updateModified();
    void markSaved();
    void closeWindow();
    struct Loaded;
    static void parseProject(const QByteArray &bytes, Loaded *loaded);
    // Runs `load` on a worker; its result, if no later open came first, imports the picture, opens the
    // project or reports the failure.
    void startOpen(const QString &path, std::function<Loaded()> load);
    void applyLoaded(const QString &path, const Project &project, const QImage &media);
    void failOpen(const QString &path, const QString &error, bool isProject);

    EditorController *m_editor;
    MediaController *m_media;
    QString m_path;
    Design m_saved;
    bool m_modified = false;
    bool m_closing = false;
    // Counts opens, so that only the newest one's result is applied.
    quint64 m_openGeneration = 0;
    Console m_console{QStringLiteral("ProjectController")};
};

} // namespace vellumo
