/*
 * Carries out the editor's import and export calls by handing them to two services, and serves
 * those services as the window side of their file dialogs. A service's dialog request passes
 * through DialogSwitch to the override or to this object, which stores the callback under a fresh
 * id and emits a signal. The window replies with that id, and the three reply methods meet in
 * answer(), which removes the entry, remembers the folder and runs the callback. The last folder
 * of a dialog kind lives in Persistence, read by startFolder() and written by answer().
 */
#include "MediaController.h"

#include "ImageLoader.h"
#include "PictureResolver.h"
#include "TestControl.h"
#include "core/LocalFiles.h"
#include "core/NotificationsManager.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "core/UIUtils.h"
#include "design/EditorController.h"
#include "design/PresetStore.h"
#include "persistence/Persistence.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>
#include <QStandardPaths>
#include <QThreadPool>

namespace vellumo {

namespace {

// The empty test has to come first: QDir of an empty string means the current directory, which
// exists, so an unknown pictures location would otherwise be returned as an empty path.
QString picturesFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath();
}

} // namespace

// Both services receive this object once, in the constructor, and keep working through it. It
// looks up the receiver at the moment of each call, so setDialogs() takes effect on the next
// request without the services being told.
class MediaController::DialogSwitch : public MediaDialogs {
public:
    explicit DialogSwitch(MediaController *owner)
        : m_owner(owner)
    {
    }
    void openImage(const QString &title, const QStringList &extensions, FileKind kind,
                   AnswerCallback done) override
    {
        target()->openImage(title, extensions, kind, std::move(done));
    }
    void saveFile(const QString &title, const QString &suggestedName, const QStringList &extensions,
                  FileKind kind, AnswerCallback done) override
    {
        target()->saveFile(title, suggestedName, extensions, kind, std::move(done));
    }
    void notify(const QString &message, const QString &title) override { target()->notify(message, title); }
    void showSnackBar(const QString &message, const QString &title, int seconds) override
    {
        target()->showSnackBar(message, title, seconds);
    }
    void showSimpleDialog(const QString &title, const QString &message, const QString &closeText) override
    {
        target()->showSimpleDialog(title, message, closeText);
    }
    // MediaController does not override this method, shareFile() or saveToGallery(). Without an
    // override the calls therefore reach the MediaDialogs defaults, which answer Closed or "not
    // available in this build" from the event loop.
    void showExportSheet(const QString &name, SheetCallback done) override
    {
        target()->showExportSheet(name, std::move(done));
    }
    void shareFile(const QString &path, const QString &subject, ResultCallback done) override
    {
        target()->shareFile(path, subject, std::move(done));
    }
    void saveToGallery(const QByteArray &bytes, const QString &name, const QString &folder,
                       ResultCallback done) override
    {
        target()->saveToGallery(bytes, name, folder, std::move(done));
    }

private:
    MediaDialogs *target() const
    {
        return m_owner->m_override ? m_owner->m_override : static_cast<MediaDialogs *>(m_owner);
    }
    MediaController *m_owner;
};

MediaController::MediaController(EditorController *editor, QObject *parent)
    : QObject(parent)
    , m_editor(editor)
    , m_dialogSwitch(new DialogSwitch(this))
{
    // The application's one loader of pictures by address (also the photo lists' thumbnails), made
    // with the media layer unless it exists already.
    ServiceRegistry &registry = ServiceRegistry::instance();
    // An ImageLoader that is already registered is reused, so that the resolver shares it with the
    // rest of the application; registering comes second, when none is found.
    ImageLoader *loader = registry.isRegistered<ImageLoader>() ? registry.find<ImageLoader>()
                                                               : registry.registerImmediate<ImageLoader>();
    // Made before the two services because both are handed this pointer below.
    m_pictures = new PictureResolver(editor, loader, this);
    // Told once per address: the canvas asks at every frame, and goes on without the picture.
    connect(m_pictures, &PictureResolver::unavailable, this,
            [this](const QString &address, const QString &error) {
                // Calls the controller's own notify() and not the switch, so dialogs set with
                // setDialogs() do not receive this notice.
                notify(address + QStringLiteral(": ") + error,
                       translate(QStringLiteral("background_unavailable")));
            });
    // Writes killed mid-way (a crash, a kill) leave temporaries in the application's own folders; the
    // next start removes those whose writer is gone, off the interface thread.
    QThreadPool::globalInstance()->start(
        [folders = QStringList{QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                               PresetStore::defaultFolder()}] {
            // The data folder holds the working copies and captures, the presets folder the saved
            // styles: the owner's only, also where an earlier version made them readable by everyone.
            for (const QString &folder : folders) {
                // The task holds its own copies of the two paths, worked out before it was queued,
                // and nothing of the controller, so it may still be running after the controller
                // is gone.
                LocalFiles::removeStaleTemporariesIn(folder);
                LocalFiles::restrictFolder(folder);
            }
        });
    m_import = new ImportService(editor, m_dialogSwitch, this);
    m_import->setPictureResolver(m_pictures);
    m_export = new ExportService(editor, m_dialogSwitch, this);
    m_export->setPictureResolver(m_pictures);
    // The setting is read whenever the source is called, so a later change counts for the next
    // call. Without a Persistence service the ratio is 100.0.
    m_export->setPixelRatioSource([] {
        Persistence *persistence = ServiceRegistry::instance().find<Persistence>();
        return persistence ? persistence->pixelRatio().val() : 100.0;
    });
}

MediaController::~MediaController()
{
    // Unanswered dialogs end here; their guards clear the busy flags.
    m_pending.clear();
    // The services go before the resolver and the switch, since they were given pointers to both.
    // Left to QObject's own child cleanup, they would be destroyed after this destructor's body,
    // when the switch no longer exists.
    delete m_import;
    delete m_export;
    delete m_pictures;
    m_import = nullptr;
    m_export = nullptr;
    m_pictures = nullptr;
    // DialogSwitch is not a QObject and has no parent, so nothing else would delete it.
    delete m_dialogSwitch;
}

MediaController *MediaController::to()
{
    return ServiceRegistry::instance().get<MediaController>();
}

// The pointer is borrowed: the controller does not delete it, and it must stay valid until it is
// replaced or reset. Dialogs already open in the window stay in m_pending and are still answered
// through their ids.
void MediaController::setDialogs(MediaDialogs *dialogs)
{
    m_override = dialogs;
}

void MediaController::onInit()
{
    if (TestControl::enabled())
        m_testControl = new TestControl(this, this);
}

// From here to write() the methods keep no state and forward to m_import or m_export. Those that
// take a callback are not Q_INVOKABLE, so QML uses the ones without.
void MediaController::decodeMedia(const QByteArray &bytes)
{
    m_import->decodeMedia(bytes);
}
void MediaController::decodeMedia(const QByteArray &bytes, DoneCallback done)
{
    m_import->decodeMedia(bytes, std::move(done));
}
void MediaController::pickImage(BytesCallback done)
{
    m_import->pickImage(std::move(done));
}
void MediaController::importMedia()
{
    m_import->importMedia();
}
void MediaController::paste()
{
    m_import->paste();
}
void MediaController::droppedImage(const QList<QUrl> &files)
{
    m_import->droppedImage(files);
}
void MediaController::autoBackground()
{
    m_import->autoBackground();
}
void MediaController::generateGradientBackground()
{
    m_import->generateGradientBackground();
}
void MediaController::importBackground()
{
    m_import->importBackground();
}
void MediaController::importDemo()
{
    m_import->importDemo();
}
void MediaController::exportDesign()
{
    m_export->exportDesign();
}
void MediaController::copy()
{
    m_export->copy();
}
void MediaController::exportOriginalMedia()
{
    m_export->exportOriginalMedia();
}
void MediaController::write(BytesCallback done)
{
    m_export->write(std::move(done));
}

QStringList MediaController::nameFilters(FileKind kind, const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &e : extensions)
        patterns << QStringLiteral("*.") + e;
    // Stands for Picture as well, whose case changes nothing.
    const char *key = "filter_images";
    switch (kind) {
    case FileKind::Picture:
        break;
    case FileKind::PictureOrProject:
        key = "filter_images_projects";
        break;
    case FileKind::Export:
        key = "filter_export";
        break;
    case FileKind::Project:
        key = "filter_projects";
        break;
    case FileKind::Preset:
        key = "filter_presets";
        break;
    }
    // The two-argument arg() fills both places in one pass, so a "%2" inside the translated name
    // would not be mistaken for the place of the patterns.
    return {QStringLiteral("%1 (%2)").arg(translate(QLatin1String(key)), patterns.join(QLatin1Char(' ')))};
}

namespace {

// The result points into Persistence, which keeps ownership, and is null when that service is not
// there; callers must test it. Picture and PictureOrProject give the same setting, so using one
// moves the start folder of the other.
MutableValue<QString> *folderSetting(MediaDialogs::FileKind kind)
{
    Persistence *persistence = ServiceRegistry::instance().find<Persistence>();
    if (!persistence)
        return nullptr;
    switch (kind) {
    case MediaDialogs::FileKind::Picture:
    case MediaDialogs::FileKind::PictureOrProject:
        return &persistence->importFolder();
    case MediaDialogs::FileKind::Export:
        return &persistence->exportFolder();
    case MediaDialogs::FileKind::Project:
        return &persistence->projectFolder();
    case MediaDialogs::FileKind::Preset:
        return &persistence->presetFolder();
    }
    return nullptr;
}

// Fills a single named placeholder of a translated text, such as "folder" in "folder_missing".
QString named(const char *key, const char *placeholder, const QString &value)
{
    return translateWith(QLatin1String(key), {{QLatin1String(placeholder), value}});
}

} // namespace

QString MediaController::startFolder(FileKind kind) const
{
    if (const MutableValue<QString> *setting = folderSetting(kind)) {
        const QString last = setting->val();
        // A remembered folder that is gone is passed over but not erased, so it is used again once
        // it is back.
        if (!last.isEmpty() && QFileInfo(last).isDir())
            return last;
    }
    return picturesFolder();
}

// Checks a typed name against the disk without touching m_pending; the dialog stays open until an
// answer method is called with its id. With folder /home/me/Pictures, the text " ../a.png " is
// trimmed, joined to /home/me/Pictures/../a.png and cleaned to /home/me/a.png. The result holds
// one of error, folder or path, and path comes together with url.
QVariantMap MediaController::resolveChosenFile(const QUrl &folder, const QString &typed, bool saving) const
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        return {{QStringLiteral("error"), translate(QStringLiteral("dialog_file_name"))}};
    // mid(1) drops the tilde and keeps the slash, so "~/a.png" becomes the home path plus
    // "/a.png". A name such as "~old" matches neither test and stays an ordinary relative name.
    if (text == QLatin1String("~"))
        text = QDir::homePath();
    else if (text.startsWith(QLatin1String("~/")))
        text = QDir::homePath() + text.mid(1);
    const QString base = folder.isLocalFile() ? folder.toLocalFile() : QDir::homePath();
    const QString path = QDir::cleanPath(QDir::isAbsolutePath(text) ? text : QDir(base).filePath(text));
    const QFileInfo info(path);
    // Tested before anything about saving or opening, so that typing "..", or the name of a
    // subfolder, navigates in both modes.
    if (info.isDir())
        return {{QStringLiteral("folder"), QUrl::fromLocalFile(path)}};
    // Missing folders are reported, not created: for /home/me/new/a.png, /home/me/new must already
    // exist.
    const QFileInfo parent(info.absolutePath());
    if (!parent.isDir())
        return {{QStringLiteral("error"), named("folder_missing", "folder", parent.filePath())}};
    if (saving) {
        // Replacing an existing file needs write access to the file and to its folder; a new file
        // needs the folder's alone.
        if (!parent.isWritable() || (info.exists() && !info.isWritable()))
            return {{QStringLiteral("error"), named("folder_not_writable", "folder", parent.filePath())}};
        // The exists key is present for a new file too, with the value false, so callers must test
        // its value and not its presence.
        return {{QStringLiteral("path"), path},
                {QStringLiteral("url"), QUrl::fromLocalFile(path)},
                {QStringLiteral("exists"), info.exists()}};
    }
    if (!info.exists())
        return {{QStringLiteral("error"), named("file_missing", "name", text)}};
    // Something can exist and be neither folder nor regular file, such as a pipe or a device; it
    // is refused here like a file without read permission.
    if (!info.isFile() || !info.isReadable())
        return {{QStringLiteral("error"), named("file_unreadable", "name", info.fileName())}};
    return {{QStringLiteral("path"), path}, {QStringLiteral("url"), QUrl::fromLocalFile(path)}};
}

QString MediaController::localPath(const QUrl &folder)
{
    return folder.isLocalFile() ? QDir::toNativeSeparators(folder.toLocalFile()) : folder.toString();
}

QUrl MediaController::parentFolder(const QUrl &folder)
{
    QDir dir(folder.isLocalFile() ? folder.toLocalFile() : QDir::homePath());
    dir.cdUp(); // the folder itself where it has no parent
    return QUrl::fromLocalFile(dir.absolutePath());
}

void MediaController::openImage(const QString &title, const QStringList &extensions, FileKind kind,
                                AnswerCallback done)
{
    // With no receiver the signal would go nowhere and the entry in m_pending would wait for an
    // answer that cannot come, so the request fails before it takes an id.
    if (!isSignalConnected(QMetaMethod::fromSignal(&MediaController::openImageRequested))) {
        done({Answer::Kind::Failed, QString(), QStringLiteral("no window to show the file dialog")});
        return;
    }
    const int id = ++m_lastId;
    // Stored before the signal is emitted, because a directly connected receiver may answer while
    // emit is still running.
    m_pending.insert(id, {std::move(done), kind});
    const QString folder = startFolder(kind);
    m_console.debug(QStringLiteral("open dialog %1 in %2").arg(id).arg(folder));
    emit openImageRequested(id, title, nameFilters(kind, extensions), QUrl::fromLocalFile(folder));
}

void MediaController::saveFile(const QString &title, const QString &suggestedName,
                               const QStringList &extensions, FileKind kind, AnswerCallback done)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&MediaController::saveFileRequested))) {
        done({Answer::Kind::Failed, QString(), QStringLiteral("no window to show the save dialog")});
        return;
    }
    // Shares the counter with openImage(), so an id names one request among both sorts of dialog
    // and answer() need not know which it was.
    const int id = ++m_lastId;
    m_pending.insert(id, {std::move(done), kind});
    const QString folder = startFolder(kind);
    m_console.debug(QStringLiteral("save dialog %1 in %2").arg(id).arg(folder));
    emit saveFileRequested(id, title, suggestedName, nameFilters(kind, extensions),
                           QUrl::fromLocalFile(folder));
}

void MediaController::answer(int id, const Answer &answer)
{
    // take() removes the entry before the callback runs, so the callback may open another dialog.
    // For an unknown or already answered id it gives a default entry with an empty callback, which
    // is logged and dropped below; a second answer thus cannot run the callback twice.
    PendingDialog pending = m_pending.take(id);
    AnswerCallback done = std::move(pending.done);
    if (!done) {
        m_console.error(QStringLiteral("no file dialog %1 is open").arg(id));
        return;
    }
    if (answer.kind == Answer::Kind::Chosen) {
        // The next dialog of this kind opens where the user was.
        const QString chosenFolder = QFileInfo(answer.path).absolutePath();
        if (MutableValue<QString> *setting = folderSetting(pending.kind);
            setting && QFileInfo(chosenFolder).isDir())
            setting->setVal(chosenFolder);
    }
    if (answer.kind == Answer::Kind::Failed) {
        // A dialog that cannot be shown is a user action that failed: say so, not only in the log.
        UIUtils::instance().showSnackBar(answer.error, translate(QStringLiteral("dialog_failed")),
                                         QStringLiteral("error"), 5);
    }
    // Runs for cancelled and failed dialogs too, which lets the requester finish its operation in
    // every case.
    done(answer);
}

void MediaController::answerFileDialog(int id, const QUrl &file)
{
    // Qt's own (non-native) dialog hands back a typed name as a bare absolute path, without "file:".
    QString path;
    if (file.isLocalFile())
        path = file.toLocalFile();
    else if (file.scheme().isEmpty() && QDir::isAbsolutePath(file.path()))
        path = file.path();
    // Reached by a relative name or by an address with a scheme other than "file:". It goes
    // through answer() as a failure, so the entry is removed, the user is told and the requester
    // is called.
    if (path.isEmpty()) {
        answer(id, {Answer::Kind::Failed, QString(), QStringLiteral("not a local file: ") + file.toString()});
        return;
    }
    answer(id, {Answer::Kind::Chosen, path, QString()});
}

void MediaController::cancelFileDialog(int id)
{
    // A cancelled dialog leaves the remembered folder as it was and shows no message.
    answer(id, {Answer::Kind::Cancelled, QString(), QString()});
}

void MediaController::failFileDialog(int id, const QString &error)
{
    // The error text reaches both the snack bar and the requester's callback.
    answer(id, {Answer::Kind::Failed, QString(), error});
}

void MediaController::notify(const QString &message, const QString &title)
{
    NotificationsManager::notify(message, title);
}

void MediaController::showSnackBar(const QString &message, const QString &title, int seconds)
{
    UIUtils::instance().showSnackBar(message, title, QStringLiteral("copy"), seconds);
}

void MediaController::showSimpleDialog(const QString &title, const QString &message, const QString &closeText)
{
    UIUtils::instance().showSimpleDialog(title, message, closeText);
}

} // namespace vellumo
