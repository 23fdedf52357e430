#pragma once

#include <QString>
#include <QStringList>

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

    // A file-open dialog for one picture; `extensions` without dots ("png").
    virtual void openImage(const QString &title, const QStringList &extensions, AnswerCallback done) = 0;
    // A save dialog suggesting `suggestedName`, offering `extensions` in that order.
    virtual void saveFile(const QString &title, const QString &suggestedName, const QStringList &extensions,
                          AnswerCallback done) = 0;
    // A user-visible notice (a snack bar on Windows and Linux, shown for 5 seconds).
    virtual void notify(const QString &message, const QString &title) = 0;
    // A transient message with a title, for `seconds`.
    virtual void showSnackBar(const QString &message, const QString &title, int seconds) = 0;
    // A dialog with a title, a text and one button labelled `closeText` that closes it.
    virtual void showSimpleDialog(const QString &title, const QString &message, const QString &closeText) = 0;
};

} // namespace vellumo
