#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace vellumo {

// What import and export ask of the interface: the native open and save dialogs, notices and the simple
// dialog. The application answers through QML (MediaController's requests, shown by the MediaDialogs
// item); tests answer with a fake. Every request is answered exactly once through its callback, later,
// on the interface thread.
class MediaDialogs {
public:
    virtual ~MediaDialogs() = default;

    struct Answer {
        enum class Kind { Chosen, Cancelled, Failed };
        Kind kind = Kind::Cancelled;
        QString path;  // the chosen local file, when Chosen
        QString error; // why the dialog could not be shown, when Failed
    };
    using AnswerCallback = std::function<void(const Answer &answer)>;

    // What a dialog is for: it names the files it offers and keeps its own last folder (a picture to
    // import and Ctrl+O's pictures or projects share one, export, projects and presets have theirs).
    enum class FileKind { Picture, PictureOrProject, Export, Project, Preset };

    // A file-open dialog for one file; `extensions` without dots ("png").
    virtual void openImage(const QString &title, const QStringList &extensions, FileKind kind,
                           AnswerCallback done) = 0;
    // A save dialog suggesting `suggestedName`, offering `extensions` in that order.
    virtual void saveFile(const QString &title, const QString &suggestedName, const QStringList &extensions,
                          FileKind kind, AnswerCallback done) = 0;
    // A user-visible notice (a snack bar on Windows and Linux, shown for 5 seconds).
    virtual void notify(const QString &message, const QString &title) = 0;
    // A transient message with a title, for `seconds`.
    virtual void showSnackBar(const QString &message, const QString &title, int seconds) = 0;
    // A dialog with a title, a text and one button labelled `closeText` that closes it.
    virtual void showSimpleDialog(const QString &title, const QString &message, const QString &closeText) = 0;

    // What a phone offers after an export: a sheet with "Share" and "Save", the platform's share sheet
    // and the photo gallery. The desktop builds have none of them; there each request is answered as
    // closed or as failed.
    enum class SheetChoice { Share, Save, Closed };
    using SheetCallback = std::function<void(SheetChoice choice)>;
    // The result of a share or a gallery save: whether it was done, and the platform's answer (or why not).
    using ResultCallback = std::function<void(bool done, const QString &answer)>;
    // The export sheet for the file `name`, answered when it closes by any means.
    virtual void showExportSheet(const QString &name, SheetCallback done)
    {
        Q_UNUSED(name);
        later([done = std::move(done)] { done(SheetChoice::Closed); });
    }
    // The platform's share sheet for a local file, with `subject`.
    virtual void shareFile(const QString &path, const QString &subject, ResultCallback done)
    {
        Q_UNUSED(path);
        Q_UNUSED(subject);
        later([done = std::move(done)] { done(false, QStringLiteral("not available in this build")); });
    }
    // Stores the picture in the photo gallery as `name` in the relative folder `folder` ("Pictures/...").
    virtual void saveToGallery(const QByteArray &bytes, const QString &name, const QString &folder,
                               ResultCallback done)
    {
        Q_UNUSED(bytes);
        Q_UNUSED(name);
        Q_UNUSED(folder);
        later([done = std::move(done)] { done(false, QStringLiteral("not available in this build")); });
    }

private:
    // Answers keep to the contract of every request: exactly once, later, on the interface thread.
    static void later(std::function<void()> answer)
    {
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(answer));
    }
};

} // namespace vellumo
