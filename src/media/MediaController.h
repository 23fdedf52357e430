#pragma once

#include "ExportService.h"
#include "ImportService.h"
#include "MediaDialogs.h"
#include "core/Console.h"
#include "core/Service.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace vellumo {

class EditorController;
class PictureResolver;
class TestControl;

// The editor's import and export operations, carried out by ImportService and ExportService on the
// design state of one EditorController: QML (as the `MediaController` singleton), hotkeys, menus and
// capture call them here. It is also the bridge to the window for what those need of the interface: the
// native open and save dialogs are requested through signals that the QML item MediaDialogs answers;
// notices, snack bars and simple dialogs go to NotificationsManager and UIUtils.
class MediaController : public QObject, public Service, public MediaDialogs {
    Q_OBJECT

public:
    explicit MediaController(EditorController *editor, QObject *parent = nullptr);
    ~MediaController() override;

    static MediaController *to();

    ImportService *importer() const { return m_import; }
    ExportService *exporter() const { return m_export; }
    PictureResolver *pictures() const { return m_pictures; }
    EditorController *editor() const { return m_editor; }

    // Replaces the dialogs both services use (tests answer them); nullptr restores the window's.
    void setDialogs(MediaDialogs *dialogs);

    void onInit() override;

    using BytesCallback = ImportService::BytesCallback;
    using DoneCallback = ImportService::DoneCallback;

    // The common landing step of every import; done runs with true when the design holds the new media,
    // with false when the bytes did not decode.
    Q_INVOKABLE void decodeMedia(const QByteArray &bytes);
    void decodeMedia(const QByteArray &bytes, DoneCallback done);
    void pickImage(BytesCallback done);
    Q_INVOKABLE void importMedia();
    Q_INVOKABLE void paste();
    Q_INVOKABLE void droppedImage(const QList<QUrl> &files);
    Q_INVOKABLE void autoBackground();
    Q_INVOKABLE void generateGradientBackground();
    Q_INVOKABLE void importBackground();
    Q_INVOKABLE void importDemo();

    Q_INVOKABLE void exportDesign();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void exportOriginalMedia();
    void write(BytesCallback done);

    // MediaDialogs, answered by the window
    void openImage(const QString &title, const QStringList &extensions, FileKind kind,
                   AnswerCallback done) override;
    void saveFile(const QString &title, const QString &suggestedName, const QStringList &extensions,
                  FileKind kind, AnswerCallback done) override;
    void notify(const QString &message, const QString &title) override;
    void showSnackBar(const QString &message, const QString &title, int seconds) override;
    void showSimpleDialog(const QString &title, const QString &message, const QString &closeText) override;

    // The window's answers to openImageRequested and saveFileRequested.
    Q_INVOKABLE void answerFileDialog(int id, const QUrl &file);
    Q_INVOKABLE void cancelFileDialog(int id);
    Q_INVOKABLE void failFileDialog(int id, const QString &error);

    // One filter named after the kind, "Images (*.png *.jpg)": the dialog shows the name and matches the
    // patterns in any case (a camera's "IMG.JPG").
    static QStringList nameFilters(FileKind kind, const QStringList &extensions);
    // Where the dialog of a kind opens: the folder it was last used in while that still exists, else the
    // pictures folder (home when there is none).
    QString startFolder(FileKind kind) const;

    // What the file dialog makes of the name typed into it, in `folder`: a name, a path relative to
    // the folder, an absolute path or one starting with "~". Returns {path} (the file to save or open;
    // with exists when saving over a file), {folder} (the text names a folder: the dialog goes there), or
    // {error} (why not, in the user's language).
    Q_INVOKABLE QVariantMap resolveChosenFile(const QUrl &folder, const QString &typed, bool saving) const;
    // The folder as the dialog shows it ("/home/me/Pictures"), and the folder above it (itself at the top).
    Q_INVOKABLE static QString localPath(const QUrl &folder);
    Q_INVOKABLE static QUrl parentFolder(const QUrl &folder);

signals:
    // folder: where the dialog starts the first time (the pictures folder, else home).
    void openImageRequested(int id, const QString &title, const QStringList &nameFilters, const QUrl &folder);
    // folder: where the dialog opens, the user's pictures folder.
    void saveFileRequested(int id, const QString &title, const QString &suggestedName,
                           const QStringList &nameFilters, const QUrl &folder);

private:
    void answer(int id, const Answer &answer);

    EditorController *m_editor;
    ImportService *m_import;
    ExportService *m_export;
    PictureResolver *m_pictures;
    MediaDialogs *m_override = nullptr;
    // Forwards to m_override when set, else to this object's window bridge.
    class DialogSwitch;
    DialogSwitch *m_dialogSwitch;
    // The open dialogs: what to call with the answer, and the kind whose folder the answer sets.
    struct PendingDialog {
        AnswerCallback done;
        FileKind kind = FileKind::Picture;
    };
    QHash<int, PendingDialog> m_pending;
    int m_lastId = 0;
    TestControl *m_testControl = nullptr;
    Console m_console{QStringLiteral("MediaController")};
};

} // namespace vellumo
