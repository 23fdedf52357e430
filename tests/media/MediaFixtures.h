#pragma once

#include "Images.h"
#include "LogCapture.h"
#include "core/Console.h"
#include "media/MediaDialogs.h"
#include "media/TimeLock.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <utility>

// Pictures, a scripted answer to the media dialogs and a capture of the log, for the media tests.
namespace fixtures {

using testsupport::encode;

inline QImage flat(int w, int h, QColor color)
{
    return testsupport::solidImage(QSize(w, h), color);
}

// Two saturated colours: the left three quarters blue, the rest green.
inline QImage twoColours(int w = 400, int h = 200)
{
    QImage image = flat(w, h, QColor(30, 90, 220));
    QPainter p(&image);
    p.fillRect(QRect(w * 3 / 4, 0, w - w * 3 / 4, h), QColor(40, 200, 90));
    return image;
}

// Answers open and save dialogs from a queue (answered later on the event loop, as a window would) and
// records what else was shown.
class FakeDialogs : public vellumo::MediaDialogs {
public:
    std::deque<Answer> answers;
    QStringList opened;    // titles of the dialogs asked for
    QList<FileKind> kinds; // what each of them was for
    QList<bool> timeLockWhileOpen;
    QStringList suggested; // suggested names of save dialogs
    QStringList extensions;
    QList<std::pair<QString, QString>> notices;   // (title, message)
    QList<std::pair<QString, QString>> snackBars; // (title, message)
    QList<std::pair<QString, QString>> simpleDialogs;

    void openImage(const QString &title, const QStringList &ext, FileKind kind, AnswerCallback done) override
    {
        opened << title;
        kinds << kind;
        extensions = ext;
        answerLater(std::move(done));
    }
    void saveFile(const QString &title, const QString &name, const QStringList &ext, FileKind kind,
                  AnswerCallback done) override
    {
        opened << title;
        kinds << kind;
        suggested << name;
        extensions = ext;
        answerLater(std::move(done));
    }
    void notify(const QString &message, const QString &title) override { notices.append({title, message}); }
    void showSnackBar(const QString &message, const QString &title, int) override
    {
        snackBars.append({title, message});
    }
    void showSimpleDialog(const QString &title, const QString &message, const QString &) override
    {
        simpleDialogs.append({title, message});
    }

    // The phone export: the sheet's answer, then the share sheet's or the gallery's (done, answer).
    SheetChoice sheetChoice = SheetChoice::Closed;
    std::pair<bool, QString> shareResult{true, QString()};
    std::pair<bool, QString> galleryResult{true, QStringLiteral("saved")};
    QStringList sheets;                         // names shown in the export sheet
    QList<std::pair<QString, QString>> shared;  // (path, subject)
    QList<std::pair<QString, QString>> gallery; // (name, folder)
    QList<bool> exportingWhileSharing;          // whether the export was busy when the platform was asked
    std::function<bool()> isExporting;

    void showExportSheet(const QString &name, SheetCallback done) override
    {
        sheets << name;
        QTimer::singleShot(0, [done = std::move(done), choice = sheetChoice] { done(choice); });
    }
    void shareFile(const QString &path, const QString &subject, ResultCallback done) override
    {
        shared.append({path, subject});
        exportingWhileSharing << (isExporting && isExporting());
        QTimer::singleShot(0, [done = std::move(done), r = shareResult] { done(r.first, r.second); });
    }
    void saveToGallery(const QByteArray &bytes, const QString &name, const QString &folder,
                       ResultCallback done) override
    {
        gallery.append({name, folder});
        galleryBytes = bytes;
        exportingWhileSharing << (isExporting && isExporting());
        QTimer::singleShot(0, [done = std::move(done), r = galleryResult] { done(r.first, r.second); });
    }
    QByteArray galleryBytes;

    static Answer chosen(const QString &path) { return {Answer::Kind::Chosen, path, QString()}; }
    static Answer cancelled() { return {Answer::Kind::Cancelled, QString(), QString()}; }
    static Answer failed(const QString &error) { return {Answer::Kind::Failed, QString(), error}; }

private:
    void answerLater(AnswerCallback done)
    {
        timeLockWhileOpen << vellumo::TimeLock::enabled();
        Answer answer = answers.empty() ? cancelled() : answers.front();
        if (!answers.empty())
            answers.pop_front();
        QTimer::singleShot(0, [done = std::move(done), answer] { done(answer); });
    }
};

// Every log line while it lives; contains() finds a part of a line.
class LogCapture : public testsupport::LogCapture {
public:
    bool contains(const QString &text) const { return !lineContainingAny({text}).isEmpty(); }
};

} // namespace fixtures
