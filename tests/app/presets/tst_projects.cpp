#include "AppServices.h"
#include "Images.h"
#include "LogCapture.h"
#include "annotations/AnnotationLayer.h"
#include "app/actions/Actions.h"
#include "app/annotations/AnnotationControlsController.h"
#include "app/presets/PresetsController.h"
#include "app/presets/ProjectController.h"
#include "app/shell/MainScreenController.h"
#include "app/startup/Startup.h"
#include "core/ServiceRegistry.h"
#include "core/Translations.h"
#include "core/UIUtils.h"
#include "design/EditorController.h"
#include "design/EditorSession.h"
#include "design/ProjectFile.h"
#include "media/MediaController.h"
#include "media/PictureResolver.h"
#include "persistence/Persistence.h"

#include <QFile>
#include <QHttpServer>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <sys/stat.h>

using namespace vellumo;

namespace {

QByteArray png(int w, int h, QColor corner, QColor fill)
{
    QImage image = testsupport::solidImage(QSize(w, h), fill);
    image.setPixelColor(0, 0, corner);
    return testsupport::encode(image);
}

} // namespace

// The window's presets and project files over the real registry: the drawer's preset commands, the
// preset applied after every import, saving and opening projects, the window title and the question
// on closing.
class TstProjects : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    testsupport::LogCapture m_log;
    EditorController *m_editor = nullptr;
    PresetsController *m_presets = nullptr;
    ProjectController *m_project = nullptr;
    MediaController *m_media = nullptr;

    bool importBytes(const QByteArray &bytes)
    {
        QSignalSpy done(m_media->importer(), &ImportService::decodeFinished);
        m_media->decodeMedia(bytes);
        if (done.isEmpty() && !done.wait(20000)) {
            qWarning("%s", qPrintable(m_log.lines().join('\n')));
            return false;
        }
        return done.first().first().toBool();
    }

    // Opens a project and waits for the answer: true once it opened, false when it failed.
    bool openProject(const QString &path)
    {
        QSignalSpy opened(m_project, &ProjectController::opened);
        QSignalSpy failed(m_project, &ProjectController::openFailed);
        m_project->openProject(path);
        return QTest::qWaitFor([&] { return !opened.isEmpty() || !failed.isEmpty(); }, 20000) &&
               !opened.isEmpty();
    }

private slots:
    void initTestCase() { testsupport::useTestPathsAndEnglish(); }
    void init()
    {
        m_log.clear();
        testsupport::startServices(testsupport::SettingsBox::Open);
        m_editor = EditorController::to();
        m_media = MediaController::to();
        m_presets = PresetsController::to();
        m_project = ProjectController::to();
        m_presets->setFolder(m_dir.filePath(QStringLiteral("presets-%1").arg(QTest::currentTestFunction())));
        m_presets->setImportPreset(QString());
    }
    void cleanup() { testsupport::stopServices(); }

    // Saving the current style and applying it to another image: the style comes, the image stays.
    void saveAndApply()
    {
        QVERIFY(importBytes(png(400, 200, QColor(10, 20, 30), QColor(30, 90, 220))));
        m_editor->setMediaScale(70);
        m_editor->setSolidColor(QColor(200, 0, 0));
        m_editor->setBackgroundType(BackgroundType::Solid);
        m_editor->setFilter(QStringLiteral("Amaro"));
        QSignalSpy names(m_presets, &PresetsController::namesChanged);
        QVERIFY(m_presets->saveCurrent(QStringLiteral("Red")));
        QCOMPARE(names.count(), 1);
        QCOMPARE(m_presets->names(), QStringList{"Red"});

        QVERIFY(importBytes(png(1000, 500, QColor(250, 250, 250), QColor(40, 200, 90))));
        m_editor->setMediaScale(90);
        m_editor->setBackgroundType(BackgroundType::Url);
        const QByteArray media = m_editor->mediaBytes();
        QSignalSpy changed(m_editor, &EditorController::designChanged);
        QVERIFY(m_presets->apply(QStringLiteral("Red")));
        QCOMPARE(m_editor->mediaScale(), 70.0);
        QCOMPARE(m_editor->backgroundType(), BackgroundType::Solid);
        QCOMPARE(m_editor->filter(), QStringLiteral("Amaro"));
        QCOMPARE(m_editor->mediaBytes(), media);
        QCOMPARE(m_editor->mediaSize(), QSizeF(1000, 500));
        // The ratio on the new image's width; its own edge colour.
        QCOMPARE(m_editor->canvasSize(), QSizeF(1000, 750));
        QCOMPARE(m_editor->mediaBorderColor(), QColor(250, 250, 250));
        QCOMPARE(m_editor->session()->canvasHeightController(), QStringLiteral("750"));
        QVERIFY(changed.count() >= 1);
    }

    // The chosen preset styles every import and capture; "off" leaves imports alone.
    void appliedAfterEveryImport()
    {
        QVERIFY(importBytes(png(300, 300, Qt::white, Qt::blue)));
        m_editor->setMediaRadius(80);
        QVERIFY(m_presets->saveCurrent(QStringLiteral("Round")));
        m_editor->setMediaRadius(5);

        QVERIFY(importBytes(png(200, 100, Qt::white, Qt::red)));
        QCOMPARE(m_editor->mediaRadius(), 5.0);

        m_presets->setImportPreset(QStringLiteral("Round"));
        QCOMPARE(ServiceRegistry::instance().get<Persistence>()->get("import-preset").toString(),
                 QStringLiteral("Round"));
        QVERIFY(importBytes(png(200, 100, Qt::white, Qt::green)));
        QCOMPARE(m_editor->mediaRadius(), 80.0);

        // Renaming and deleting the chosen preset carry the choice along.
        QVERIFY(m_presets->rename("Round", "Rounder"));
        QCOMPARE(m_presets->importPreset(), QStringLiteral("Rounder"));
        QVERIFY(m_presets->remove("Rounder"));
        QCOMPARE(m_presets->importPreset(), QString());
    }

    // The image's colours, which arrive after an import when the design asks for them, do not replace
    // the background a preset applied to that import chose.
    void importPresetKeepsItsBackgroundAgainstThePalette()
    {
        QVERIFY(importBytes(png(300, 300, Qt::white, Qt::blue)));
        m_editor->setAutoGradient(false);
        m_editor->setBackgroundType(BackgroundType::Solid);
        m_editor->setSolidColor(QColor(10, 200, 30));
        QVERIFY(m_presets->saveCurrent(QStringLiteral("Green")));
        m_presets->setImportPreset(QStringLiteral("Green"));
        m_editor->setAutoGradient(true);

        QImage halves(200, 100, QImage::Format_ARGB32);
        halves.fill(QColor(250, 120, 0));
        for (int y = 0; y < 100; ++y)
            for (int x = 100; x < 200; ++x)
                halves.setPixelColor(x, y, QColor(90, 0, 160));
        const QByteArray bytes = testsupport::encode(halves);
        QSignalSpy palette(m_editor->session(), &EditorSession::paletteColorsChanged);
        QVERIFY(importBytes(bytes));
        // The palette may have come while the import was awaited.
        QVERIFY(!palette.isEmpty() || palette.wait(20000));
        QCOMPARE(m_editor->autoGradient(), false);
        QCOMPARE(m_editor->backgroundType(), BackgroundType::Solid);
        QCOMPARE(m_editor->solidColor(), QColor(10, 200, 30));
    }

    // A preset that cannot be read changes nothing and tells the user.
    void failedApplyChangesNothing()
    {
        QVERIFY(importBytes(png(300, 300, Qt::white, Qt::blue)));
        const Design before = m_editor->design();
        QFile f(m_presets->folder() + "/bad.json");
        QVERIFY(QDir().mkpath(m_presets->folder()) && f.open(QIODevice::WriteOnly));
        f.write("{\"format\":\"vellumo-preset\",\"version\":99,\"name\":\"Bad\",\"design\":{}}");
        f.close();
        // The window's overlay, which shows the notices.
        const QMetaObject::Connection overlay =
            connect(&UIUtils::instance(), &UIUtils::dialogRequested, this, [] {});
        QSignalSpy told(&UIUtils::instance(), &UIUtils::snackBarRequested);
        QVERIFY(!m_presets->apply("Bad"));
        QVERIFY(!m_presets->importFrom(f.fileName()));
        disconnect(overlay);
        // Both failures reach the user; the import says why the file cannot be read.
        QCOMPARE(told.size(), 2);
        const QString why = told.at(1).at(0).toString();
        QVERIFY2(why.contains("newer version"), qPrintable(why));
        QCOMPARE(m_editor->design(), before);
    }

    // Save, change, title marks, open again: the design as it was saved.
    void saveAndOpenAProject()
    {
        MainScreenController *screen = MainScreenController::to();
        QCOMPARE(screen->windowTitle(), QStringLiteral("Vellumo"));
        QVERIFY(importBytes(png(400, 300, Qt::white, Qt::darkCyan)));
        m_editor->setMediaScale(60);
        const Design saved = m_editor->design();
        const QString path = m_dir.filePath("Holiday.vellumo");
        QSignalSpy title(screen, &MainScreenController::windowTitleChanged);
        QVERIFY(m_project->saveTo(path));
        QCOMPARE(screen->windowTitle(), QStringLiteral("Holiday \u2014 Vellumo"));
        QVERIFY(!m_project->isModified());

        m_editor->setMediaScale(61);
        QVERIFY(m_project->isModified());
        QCOMPARE(screen->windowTitle(), QStringLiteral("*Holiday \u2014 Vellumo"));
        m_editor->setMediaScale(60);
        QVERIFY(!m_project->isModified());
        m_editor->setMediaScale(80);
        QVERIFY(title.count() >= 3);

        QVERIFY(openProject(path));
        QCOMPARE(m_editor->design(), saved);
        QVERIFY(!m_project->isModified());
        QCOMPARE(m_editor->session()->canvasWidthController(), QStringLiteral("400"));

        // A damaged project changes nothing.
        m_editor->setMediaScale(33);
        const Design before = m_editor->design();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(f.size() - 30);
        f.write("xxxx");
        f.close();
        QVERIFY(!openProject(path));
        QCOMPARE(m_editor->design(), before);
        QCOMPARE(m_project->path(), path);
    }

    // A project names the address of its background photo; opening it never makes the window contact
    // that address (the file's author chose it, not the user): the photo is shown only from a copy
    // stored on this computer, and otherwise told once as not loaded, however often the canvas asks.
    // A missing built-in picture fails once too, instead of being asked for at every frame.
    void projectAddressesAreNotFetched_data()
    {
        QTest::addColumn<bool>("network");
        QTest::newRow("address of a local server") << true;
        QTest::newRow("missing built-in picture") << false;
    }
    void projectAddressesAreNotFetched()
    {
        QFETCH(bool, network);
        QHttpServer server;
        int hits = 0;
        server.route("/bg.png", [&hits] {
            ++hits;
            return QHttpServerResponse("image/png", png(40, 30, Qt::red, Qt::blue));
        });
        const quint16 port = server.listen(QHostAddress::LocalHost, 0);
        QVERIFY(port != 0);
        const QString address = network ? QStringLiteral("http://127.0.0.1:%1/bg.png").arg(port)
                                        : QStringLiteral("qrc:/no/such/picture.jpg");
        QVERIFY(importBytes(png(400, 300, Qt::white, Qt::darkCyan)));
        Project project;
        project.design = m_editor->design();
        project.design.backgroundType = BackgroundType::Url;
        project.design.backgroundUrl = address;
        const QString path = m_dir.filePath(QStringLiteral("from-elsewhere-%1.vellumo").arg(network));
        QString error;
        QVERIFY2(project.write(path, &error), qPrintable(error));

        QSignalSpy unavailable(m_media->pictures(), &PictureResolver::unavailable);
        QVERIFY(openProject(path));
        QCOMPARE(m_editor->backgroundUrl(), address);
        // The canvas asks for the picture at every frame it draws, and again when a picture arrives.
        connect(m_media->pictures(), &PictureResolver::arrived, this, [this] { m_editor->snapshot(); });
        for (int frame = 0; frame < 60; ++frame) {
            m_editor->snapshot();
            QTest::qWait(10);
        }
        QTRY_COMPARE(unavailable.count(), 1);
        QTest::qWait(200);
        QCOMPARE(unavailable.count(), 1);
        QCOMPARE(unavailable.first().at(0).toString(), address);
        QCOMPARE(hits, 0);
        QCOMPARE(m_log.lines().filter(QStringLiteral("ImageLoader: cannot load")).size(), 1);
        // The rest of the project is there.
        QCOMPARE(m_editor->mediaSize(), QSizeF(400, 300));
    }

    // The drawings are part of the project: they come back into the drawing layer, with a history that
    // starts at the opened state, and drawing marks the project as changed.
    void drawingsComeBackWithTheProject()
    {
        AnnotationLayer *layer = AnnotationControlsController::to()->painter();
        QVERIFY(importBytes(png(400, 300, Qt::white, Qt::darkCyan)));
        layer->addText();
        QVERIFY(layer->insertText(QStringLiteral("Look here")));
        layer->endTextEditing();
        QCOMPARE(m_editor->design().annotations.size(), 1);
        const QString path = m_dir.filePath("Drawn.vellumo");
        QVERIFY(m_project->saveTo(path));

        layer->removeAll();
        QVERIFY(m_project->isModified());
        m_editor->reset();
        QCOMPARE(layer->objectCount(), 0);

        QVERIFY(openProject(path));
        QCOMPARE(layer->objectCount(), 1);
        QCOMPARE(layer->objects().first().text, QStringLiteral("Look here"));
        QCOMPARE(m_editor->design().annotations, layer->objects());
        QVERIFY(!layer->canUndo());
        QVERIFY(!m_project->isModified());
    }

    // Ctrl+O takes pictures as before and projects alike.
    void openFileTakesBoth()
    {
        const QString picture = m_dir.filePath("p.png");
        QFile f(picture);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(png(120, 80, Qt::white, Qt::magenta));
        f.close();
        QSignalSpy done(m_media->importer(), &ImportService::decodeFinished);
        m_project->openFile(picture);
        QVERIFY2(!done.isEmpty() || done.wait(20000), qPrintable(m_log.lines().join('\n')));
        QCOMPARE(m_editor->mediaSize(), QSizeF(120, 80));

        Project project;
        project.design = m_editor->design();
        project.design.mediaScale = 44;
        const QString path = m_dir.filePath("p.vellumo");
        QVERIFY(project.write(path, nullptr));
        QSignalSpy opened(m_project, &ProjectController::opened);
        m_project->openFile(path);
        // Answered at once when the read is done before the call returns.
        QVERIFY2(!opened.isEmpty() || opened.wait(20000), qPrintable(m_log.lines().join('\n')));
        QCOMPARE(m_editor->mediaScale(), 44.0);
        QCOMPARE(m_project->name(), QStringLiteral("p"));
    }

    // Opening never waits on the interface thread: a pipe is refused at once and changes nothing, and of
    // two opens in quick succession the later one wins.
    void openingIsOffTheInterfaceThread()
    {
        const QString pipe = m_dir.filePath("pipe.vellumo");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const Design before = m_editor->design();
        QSignalSpy failed(m_project, &ProjectController::openFailed);
        m_project->openFile(pipe);
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
        QCOMPARE(failed.first().at(0).toString(), pipe);
        QCOMPARE(m_editor->design(), before);

        Project first;
        first.design.mediaScale = 21;
        Project second;
        second.design.mediaScale = 87;
        const QString a = m_dir.filePath("a.vellumo");
        const QString b = m_dir.filePath("b.vellumo");
        QVERIFY(first.write(a, nullptr));
        QVERIFY(second.write(b, nullptr));
        QSignalSpy opened(m_project, &ProjectController::opened);
        m_project->openProject(a);
        m_project->openProject(b);
        QTRY_VERIFY_WITH_TIMEOUT(!opened.isEmpty() && opened.last().at(0).toString() == b, 20000);
        // The first may have landed before the second was asked for, never after it.
        QTest::qWait(200);
        QCOMPARE(opened.last().at(0).toString(), b);
        QCOMPARE(m_editor->mediaScale(), 87.0);
        QCOMPARE(m_project->path(), b);
    }

    // Closing with unsaved changes asks; without a project or changes the window just closes.
    void closingAsks()
    {
        MainScreenController *screen = MainScreenController::to();
        QVERIFY(screen->onWindowClose());
        QVERIFY(importBytes(png(100, 100, Qt::white, Qt::gray)));
        QVERIFY(screen->onWindowClose());
        QVERIFY(m_project->saveTo(m_dir.filePath("c.vellumo")));
        QVERIFY(screen->onWindowClose());
        m_editor->setMediaOpacity(50);
        QSignalSpy asked(m_project, &ProjectController::closePromptRequested);
        QVERIFY(!screen->onWindowClose());
        QCOMPARE(asked.count(), 1);
    }

    void saveProjectIsCtrlShiftS()
    {
        Actions *actions = ServiceRegistry::instance().get<Actions>();
        QCOMPARE(actions->saveProject()->shortcut(), int(QKeySequence::SaveAs));
    }

    // Each kind of file dialog opens where a file of that kind was last chosen, kept in the settings, and
    // nowhere else; a cancel changes nothing, and a folder that is gone gives way to the start folder.
    void dialogFoldersPerKind()
    {
        using Kind = MediaDialogs::FileKind;
        QString asked;
        QString answerWith;
        // As the window answers: the file chosen in the folder the test names, or a cancel.
        connect(m_media, &MediaController::saveFileRequested, this,
                [&](int id, const QString &, const QString &name, const QStringList &, const QUrl &folder) {
                    asked = folder.toLocalFile();
                    if (answerWith.isEmpty())
                        m_media->cancelFileDialog(id);
                    else
                        m_media->answerFileDialog(id,
                                                  QUrl::fromLocalFile(answerWith + QLatin1Char('/') + name));
                });
        connect(m_media, &MediaController::openImageRequested, this,
                [&](int id, const QString &, const QStringList &, const QUrl &folder) {
                    asked = folder.toLocalFile();
                    m_media->cancelFileDialog(id);
                });
        const auto save = [&](Kind kind, const QString &folder) {
            answerWith = folder;
            m_media->saveFile(QStringLiteral("t"), QStringLiteral("f.png"), {QStringLiteral("png")}, kind,
                              [](const MediaDialogs::Answer &) {});
            return asked;
        };
        const auto open = [&](Kind kind) {
            m_media->openImage(QStringLiteral("t"), {QStringLiteral("png")}, kind,
                               [](const MediaDialogs::Answer &) {});
            return asked;
        };
        const QString exports = m_dir.filePath(QStringLiteral("exports"));
        const QString projects = m_dir.filePath(QStringLiteral("projects"));
        QVERIFY(QDir().mkpath(exports) && QDir().mkpath(projects));
        const QString start = save(Kind::Export, exports);
        QVERIFY(start != exports);
        QCOMPARE(save(Kind::Export, QString()), exports);
        QCOMPARE(ServiceRegistry::instance().get<Persistence>()->get("export-folder").toString(), exports);
        QCOMPARE(save(Kind::Project, projects), start);
        QCOMPARE(save(Kind::Project, QString()), projects);
        QCOMPARE(save(Kind::Export, QString()), exports);
        QCOMPARE(save(Kind::Preset, QString()), start);
        QCOMPARE(open(Kind::Preset), start);
        QCOMPARE(open(Kind::PictureOrProject), start);
        QVERIFY(QDir(exports).removeRecursively());
        QCOMPARE(save(Kind::Export, QString()), start);
        // The filter is named after the kind.
        QCOMPARE(MediaController::nameFilters(Kind::Project, {QStringLiteral("vellumo")}),
                 QStringList{QStringLiteral("Projects (*.vellumo)")});
        QCOMPARE(MediaController::nameFilters(Kind::Preset, {QStringLiteral("json")}),
                 QStringList{QStringLiteral("Presets (*.json)")});
        QCOMPARE(MediaController::nameFilters(Kind::PictureOrProject,
                                              {QStringLiteral("png"), QStringLiteral("vellumo")}),
                 QStringList{QStringLiteral("Images and projects (*.png *.vellumo)")});
        disconnect(m_media, nullptr, this, nullptr);
    }
};

QTEST_MAIN(TstProjects)
#include "tst_projects.moc"
