/*
 * Turns the edited design into a PNG and delivers it through a save dialog, a share sheet, the
 * gallery or the clipboard. Exporting and copying both go through write() and convert(), which
 * checks a snapshot of the design and may wait for its background before a worker thread renders
 * it. The bytes return by callback, become a working file and go on to the desktop, mobile or
 * clipboard step; original media joins at the working file, unrendered. The session's isExporting
 * flag spans these asynchronous steps, so a path that ends early must clear it. exportFinished
 * carries a path, or an empty string after failure or cancellation.
 */
#include "ExportService.h"

#include "BandedRender.h"
#include "ClipboardAccess.h"
#include "FileNames.h"
#include "FileUtils.h"
#include "MemoryBudget.h"
#include "PictureResolver.h"
#include "ScopeGuard.h"
#include "TimeLock.h"
#include "core/AnalyticsEvents.h"
#include "core/LocalFiles.h"
#include "core/PlatformInfo.h"
#include "core/Translations.h"
#include "design/EditorController.h"
#include "render/DesignRenderer.h"
#include "render/ImageGroupLayout.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtConcurrent>

#include <exception>
#include <new>

namespace vellumo {

namespace {

// Used twice by the desktop export: offered to the save dialog, then checked against the name it
// answers with. The comparison is case sensitive, so "shot.png" passes and "shot.PNG" is refused.
const QStringList allowedExtensions{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg")};

// What the worker thread hands back. An empty `error` is the mark of success, and `png` is used
// only then.
struct Converted {
    QByteArray png;
    QString error;
};

// Runs on a pool thread, so it touches nothing but its own copy of the design. It must not let an
// exception out: the future would store it and skip the continuation in renderAndEncode(), so
// neither the callback would run nor isExporting be cleared. Each exception therefore becomes an
// error text.
Converted renderPng(const Design &design, double ratio)
{
    Converted out;
    try {
        // The whole canvas renders, filters and compresses in bands on every processor; without its
        // background, only the part the canvas then shows.
        BandedRender::Encoded encoded = BandedRender::encodePng(design, ratio, BandedRender::Options{});
        out.png = std::move(encoded.png);
        out.error = encoded.error;
    } catch (const std::bad_alloc &) {
        out.error = QStringLiteral("out of memory");
    } catch (const std::exception &e) {
        out.error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        out.error = QStringLiteral("unknown error");
    }
    return out;
}

// Working copies lie in the application's own folder, as captures do: the owner's only (0600 in 0700).
// The place the user then chooses gives the exported file its own mode (FileUtils::move).
bool writeWorkingFile(const QString &path, const QByteArray &bytes, QString *error)
{
    // The folder has to exist before the file can be written in it. The && stops at the first step
    // that fails, so `error` describes that step.
    return LocalFiles::makeFolder(QFileInfo(path).absolutePath(), LocalFiles::Access::Private, error) &&
           LocalFiles::writeAtomically(path, bytes, LocalFiles::Access::Private, error);
}

} // namespace

ExportService::ExportService(EditorController *editor, MediaDialogs *dialogs, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_dialogs(dialogs)
    , m_clipboardWriter(&ExportService::writeSystemClipboard)
{
}

ExportService::~ExportService() = default;

// The quality percentage is corrected by how far the media is scaled from 100, so media shown
// smaller raises the ratio. With quality 100, a media scale of 80 gives (100 - 80 + 100) / 100 =
// 1.2, and a scale of 150 gives 0.5. Nothing is clamped here: a scale of 100 plus the quality, or
// more, gives zero or less.
double ExportService::exportPixelRatio(double mediaScale, double qualityPercent)
{
    return (100.0 - mediaScale + qualityPercent) / 100.0;
}

QString ExportService::workingDirectory() const
{
    if (!m_workingDirectory.isEmpty())
        return m_workingDirectory;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// The name and the time come from replaceable functions; without them the name is empty and the
// current local time is used.
QString ExportService::generateFileName(const QString &separator) const
{
    const QString name = m_applicationName ? m_applicationName() : QString();
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    return FileNames::generateFileName(name, now, separator);
}

// The extension without its dot, in the case it was typed. Only the last path component counts, so
// a dot in a folder name is ignored. "a.b.png" gives "png"; "shot" (no dot), ".png" (only a
// leading dot) and "shot." (nothing after it) all give an empty string, which the desktop export
// refuses.
QString ExportService::extensionOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return QString();
    return name.mid(dot).remove(QLatin1Char('.'));
}

// Takes ownership of `data`: the clipboard owns it after setMimeData(), and without a clipboard it
// is deleted here. The returned text is only for the log; it lists the formats read back from the
// clipboard after the change, not those that were offered.
QString ExportService::writeSystemClipboard(QMimeData *data)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        delete data;
        return QStringLiteral("no clipboard");
    }
    clipboard->setMimeData(data, QClipboard::Clipboard);
    const QMimeData *now = clipboard->mimeData(QClipboard::Clipboard);
    return now ? now->formats().join(QStringLiteral(", ")) : QStringLiteral("nothing");
}

// Checks run from cheap to expensive, and a failed one calls `done` with nullopt before this
// method returns, whereas a render answers later from the event loop. Callers must cope with both.
// The snapshot is taken once, so edits made while the render runs do not mix with the ratio and
// size worked out here.
void ExportService::convert(BytesCallback done)
{
    const Design design = m_editor->snapshot();
    const double quality = m_pixelRatio ? m_pixelRatio() : 100.0;
    const double ratio = exportPixelRatio(design.mediaScale, quality);
    const QSizeF logical = DesignRenderer::exportArea(design).size();
    m_console.info(QStringLiteral("pixel ratio: %1, w: %2, h: %3")
                       .arg(QString::number(ratio), QString::number(logical.width()),
                            QString::number(logical.height())));

    // The one exit for designs refused before rendering: it clears the flag the caller set, logs
    // the reason and then reports to `done`, which may be empty.
    auto fail = [this, done](const QString &error) {
        m_editor->session()->setIsExporting(false);
        m_console.error(QStringLiteral("_convert exception: ") + error);
        if (done)
            done(std::nullopt);
    };
    // With the background hidden, only visible media or annotations can leave anything to draw;
    // any one of the three is enough to go on.
    if (!design.backgroundVisible && !(design.hasMedia() && design.mediaVisible) &&
        design.annotations.isEmpty()) {
        fail(QStringLiteral("nothing to render: the background and the image are both hidden"));
        return;
    }
    const QSize pixels = DesignRenderer::pixelSize(logical, ratio);
    // The product is taken in 64 bits because it can exceed an int: 50000 x 50000 is
    // 2,500,000,000, above 2,147,483,647. The size is that of the exported area, so with a hidden
    // background only the part that is rendered counts against the limit.
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > maxExportPixels) {
        fail(QStringLiteral("the export would be %1 x %2 pixels").arg(pixels.width()).arg(pixels.height()));
        return;
    }
    // A background picture that the canvas has not shown yet (a photo by address, an upload still
    // decoding) is waited for, so the file has its background.
    if (design.backgroundVisible && m_pictures && PictureResolver::wantsPicture(design) &&
        design.pictures.background.isNull()) {
        // A background that cannot be fetched does not stop the export: it is logged and the
        // design is rendered without that picture. The ratio worked out before the wait is kept.
        m_pictures->resolve(std::move(design), [this, ratio, done](Design withPicture, const QString &error) {
            if (withPicture.pictures.background.isNull())
                m_console.error(QStringLiteral("background not available: %1").arg(error));
            renderAndEncode(std::move(withPicture), ratio, done);
        });
        return;
    }
    renderAndEncode(design, ratio, done);
}

// The design is moved into the task, so the worker has its own. Passing `this` as the context
// brings the continuation back to this object's thread, where the session, the dialogs and the
// callbacks may be used, and drops it if the service is destroyed first.
void ExportService::renderAndEncode(Design design, double ratio, BytesCallback done)
{
    QtConcurrent::run(&renderPng, std::move(design), ratio)
        .then(this, [this, done](const Converted &converted) {
            // Once the file is written (by `done`, or not at all) the render's pictures and the file's
            // bytes are freed, most of them in the worker threads' allocator arenas, which keep the pages
            // unless asked: they go back to the system after this turn of the event loop, while a save
            // dialog may still be open.
            QTimer::singleShot(0, this, [] { MemoryBudget::releaseFreed(); });
            if (!converted.error.isEmpty()) {
                m_editor->session()->setIsExporting(false);
                m_console.error(QStringLiteral("_convert exception: ") + converted.error);
                if (done)
                    done(std::nullopt);
                return;
            }
            m_console.info(QStringLiteral("done converting"));
            if (done)
                done(converted.png);
        });
}

// Adds a log line and clears the flag on failure, then passes the result on unchanged; nullopt
// still reaches `done`, so the caller must handle it too. No file is written here.
void ExportService::write(BytesCallback done)
{
    convert([this, done](std::optional<QByteArray> bytes) {
        if (!bytes) {
            m_editor->session()->setIsExporting(false);
            m_console.error(QStringLiteral("null bytes"));
        }
        if (done)
            done(bytes);
    });
}

// On success the flag stays set when the bytes are handed on; the desktop or mobile step takes it
// over and clears it.
void ExportService::exportDesign()
{
    m_editor->session()->setIsExporting(true);
    write([this](std::optional<QByteArray> bytes) {
        if (!bytes) {
            m_editor->session()->setIsExporting(false);
            m_console.error(QStringLiteral("export file is null"));
            emit exportFinished(QString());
            return;
        }
        exportImage(*bytes, generateFileName());
    });
}

// Writes the working file first, since both the save dialog and the share sheet start from a path.
// The mobile step gets the bytes as well, because the gallery is given the data and not the file.
void ExportService::exportImage(const QByteArray &bytes, const QString &fileName)
{
    const QString path = QDir(workingDirectory()).filePath(fileName);
    QString error;
    if (bytes.isEmpty() || !writeWorkingFile(path, bytes, &error)) {
        m_editor->session()->setIsExporting(false);
        m_console.error(QStringLiteral("cannot write the export: ") +
                        (bytes.isEmpty() ? QStringLiteral("no data") : error));
        emit exportFinished(QString());
        return;
    }
    if (PlatformInfo::isMobile()) {
        exportMobile(path, bytes);
        return;
    }
    exportDesktop(path);
}

void ExportService::exportMobile(const QString &file, const QByteArray &bytes)
{
    const QString name = QFileInfo(file).fileName();
    // Set again here because original media arrives without passing through exportDesign(), which
    // sets it for a rendered design.
    m_editor->session()->setIsExporting(true);
    // The callback holds a share of this guard, so the flag is cleared even when the sheet drops
    // the callback without calling it. The editor is watched through a QPointer because it may be
    // gone by then.
    auto exporting = ScopeGuard::shared([editor = QPointer<EditorController>(m_editor)] {
        if (editor)
            editor->session()->setIsExporting(false);
    });
    if (!m_dialogs) {
        m_console.error(QStringLiteral("no export sheet available"));
        exporting->fire();
        emit exportFinished(QString());
        return;
    }
    m_dialogs->showExportSheet(name, [this, file, bytes, name, exporting](MediaDialogs::SheetChoice choice) {
        // The sheet is gone: the export is over unless one of its buttons starts the next step.
        exporting->fire();
        if (choice == MediaDialogs::SheetChoice::Closed) {
            emit exportFinished(QString());
            return;
        }
        m_editor->session()->setIsExporting(true);
        // A second guard covers the share or gallery step, which ends in a callback of its own,
        // later than this one. The flag is cleared before exportFinished is emitted, so listeners
        // already see the export as over.
        auto step = ScopeGuard::shared([editor = QPointer<EditorController>(m_editor)] {
            if (editor)
                editor->session()->setIsExporting(false);
        });
        if (choice == MediaDialogs::SheetChoice::Share) {
            m_dialogs->shareFile(file, name, [this, file, name, step](bool shared, const QString &answer) {
                step->fire();
                if (!shared) {
                    m_console.error(QStringLiteral("share failed: ") + answer);
                    emit exportFinished(QString());
                    return;
                }
                m_dialogs->notify(name, translate(QStringLiteral("export_successful")));
                m_console.info(QStringLiteral("done sharing"));
                AnalyticsEvents::logEvent(QStringLiteral("export-share"));
                emit exportFinished(file);
            });
            return;
        }
        QString application = m_applicationName ? m_applicationName() : QString();
        // Without a name the gallery folder would be just "Pictures/".
        if (application.isEmpty())
            application = QStringLiteral("Vellumo");
        m_dialogs->saveToGallery(bytes, name, QStringLiteral("Pictures/") + application,
                                 [this, file, name, step](bool saved, const QString &answer) {
                                     step->fire();
                                     if (!saved) {
                                         m_console.error(QStringLiteral("saving to the gallery failed: ") +
                                                         answer);
                                         emit exportFinished(QString());
                                         return;
                                     }
                                     m_dialogs->notify(name, translate(QStringLiteral("save_successful")));
                                     m_console.info(QStringLiteral("done saving to gallery: ") + answer);
                                     AnalyticsEvents::logEvent(QStringLiteral("export-save"));
                                     emit exportFinished(file);
                                 });
    });
}

// Offers the working file for saving and moves it to the chosen place, so after a success it no
// longer lies in the working directory. After a cancelled dialog or a refused name it is left
// where it was.
void ExportService::exportDesktop(const QString &file)
{
    m_editor->session()->setIsExporting(true);
    TimeLock::setEnabled(false);
    // However the dialog ends (or if it is never answered), the lock is armed again and the export ends.
    auto exporting = ScopeGuard::shared([editor = QPointer<EditorController>(m_editor)] {
        TimeLock::setEnabled(true);
        if (editor)
            editor->session()->setIsExporting(false);
    });
    if (!m_dialogs) {
        m_console.error(QStringLiteral("no save dialog available"));
        exporting->fire();
        emit exportFinished(QString());
        return;
    }
    m_dialogs->saveFile(
        translate(QStringLiteral("choose_export_path")), QFileInfo(file).fileName(), allowedExtensions,
        MediaDialogs::FileKind::Export, [this, file, exporting](const MediaDialogs::Answer &answer) {
            // The lock is armed as soon as the dialog has answered, ahead of the move and any
            // message; the guard does the same for a dialog that never answers.
            TimeLock::setEnabled(true);
            if (answer.kind == MediaDialogs::Answer::Kind::Failed) {
                m_console.error(QStringLiteral("save dialog: ") + answer.error);
                exporting->fire();
                emit exportFinished(QString());
                return;
            }
            if (answer.kind == MediaDialogs::Answer::Kind::Cancelled || answer.path.isEmpty()) {
                exporting->fire();
                AnalyticsEvents::logEvent(QStringLiteral("export-cancelled"));
                emit exportFinished(QString());
                return;
            }
            const QString extension = extensionOf(answer.path);
            if (extension.isEmpty() || !allowedExtensions.contains(extension, Qt::CaseSensitive)) {
                AnalyticsEvents::logEvent(QStringLiteral("export-invalid-filename"));
                exporting->fire();
                if (m_dialogs)
                    m_dialogs->showSimpleDialog(
                        translate(QStringLiteral("invalid_file_name")),
                        translateWith(QStringLiteral("file_name_needs_extension"),
                                      {{QStringLiteral("w1"), allowedExtensions.join(QStringLiteral(", "))}}),
                        translate(QStringLiteral("okay")));
                emit exportFinished(QString());
                return;
            }
            QString error;
            if (!FileUtils::move(file, answer.path, &error)) {
                m_console.error(QStringLiteral("export move failed: ") + error);
                if (m_dialogs)
                    m_dialogs->showSimpleDialog(translate(QStringLiteral("export_failed")),
                                                translateWith(QStringLiteral("export_failed_text"),
                                                              {{QStringLiteral("name"), answer.path},
                                                               {QStringLiteral("reason"), error}}),
                                                translate(QStringLiteral("okay")));
                exporting->fire();
                emit exportFinished(QString());
                return;
            }
            // A move can succeed and still leave a message; that is logged as a warning and the
            // export counts as done.
            if (!error.isEmpty())
                m_console.warning(QStringLiteral("export moved: ") + error);
            if (m_dialogs)
                m_dialogs->notify(QFileInfo(answer.path).fileName(),
                                  translate(QStringLiteral("export_successful")));
            m_console.info(QStringLiteral("done exporting: desktop"));
            exporting->fire();
            AnalyticsEvents::logEvent(QStringLiteral("export-desktop"));
            emit exportFinished(answer.path);
        });
}

void ExportService::copy()
{
    m_editor->session()->setIsExporting(true);
    write([this](std::optional<QByteArray> bytes) {
        // Lives on the callback's stack, so each early return below clears the flag without doing
        // it by hand.
        ScopeGuard exporting([this] { m_editor->session()->setIsExporting(false); });
        if (!bytes) {
            m_console.error(QStringLiteral("null bytes"));
            emit exportFinished(QString());
            return;
        }
        const QString path = QDir(workingDirectory()).filePath(generateFileName());
        QString error;
        if (!writeWorkingFile(path, *bytes, &error)) {
            m_console.error(QStringLiteral("cannot write the copy: ") + error);
            emit exportFinished(QString());
            return;
        }
        // The writer takes over the QMimeData, and without a writer none is created. The file has
        // to stay in the working directory after this: the clipboard entry holds its path and
        // reads the PNG data only when an application pastes it.
        const QString answer = m_clipboardWriter ? m_clipboardWriter(ClipboardAccess::fileList(path))
                                                 : QStringLiteral("no clipboard");
        m_console.info(QStringLiteral("copied: ") + answer);
        // Fired by hand so that the flag is already down when the message shows and exportFinished
        // is emitted.
        exporting.fire();
        if (m_dialogs)
            m_dialogs->showSnackBar(translate(QStringLiteral("ready_paste_snap")),
                                    translate(QStringLiteral("copied_to_clipboard")), 2);
        AnalyticsEvents::logEvent(QStringLiteral("export-copy"));
        emit exportFinished(path);
    });
}

// Saves the media's own bytes, with no render, pixel ratio or size check. With no media it only
// logs: the flag was never set, and exportFinished is not emitted.
void ExportService::exportOriginalMedia()
{
    const QByteArray bytes = m_editor->mediaBytes();
    if (bytes.isEmpty()) {
        m_console.error(QStringLiteral("no media to export"));
        return;
    }
    exportImage(bytes, generateFileName(QStringLiteral("-Original-")));
    AnalyticsEvents::logEvent(QStringLiteral("export-original-media"));
}

} // namespace vellumo
