/*
 * Drives a design export from rendered PNG to its destination: a save dialog's path, the phone
 * share sheet or gallery, or the clipboard. Most tests import a small design, queue an answer in
 * the fake dialogs, start the work through the media controller and spin the event loop until the
 * session's exporting flag falls or a signal arrives. They then compare files on disk, recorded
 * dialogs, log lines and analytics events. The editor, controllers, fakes and temporary folder are
 * rebuilt for each test and data row, with clock and quality under the test's control. The last
 * tests call the file helpers directly for moves, failures and size limits.
 */
#include "MediaFixtures.h"
#include "core/AnalyticsEvents.h"
#include "core/PlatformInfo.h"
#include "core/Translations.h"
#include "design/EditorController.h"
#include "media/BgUnsplashPhotosDefaultItems.h"
#include "media/ExportService.h"
#include "media/FileNames.h"
#include "media/FileUtils.h"
#include "media/MediaController.h"
#include "media/PictureResolver.h"
#include "media/TimeLock.h"
#include "render/DesignRenderer.h"
#include "render/ImageGroupLayout.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace vellumo;
using fixtures::FakeDialogs;

namespace {
// The exporter's clock is pinned to this moment, so names built from it are predictable. An
// evening hour with single-digit day, minute and second also exercises the 12-hour conversion and
// the zero padding: 21:05:09 becomes 09-05-09_PM.
const QDateTime nineOhFivePm(QDate(2026, 1, 3), QTime(21, 5, 9));
// Has to stay in step with the time above: change one and the name checks of the dialog, sheet and
// clipboard tests fail together.
const QString exportName = QStringLiteral("Vellumo-Jan-03-2026_09-05-09_PM.png");

// A file that cannot be opened reads as empty, the same as an empty file. Where that matters the
// tests add isPng() or QFile::exists(), since two unreadable files would compare equal.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
bool isPng(const QByteArray &bytes)
{
    // Compares the eight signature bytes that open a PNG stream, so the file's extension plays no
    // part. The saveDialog test relies on this for a .jpg that holds PNG data.
    return bytes.startsWith("\x89PNG\r\n\x1a\n");
}
} // namespace

namespace {
// True only if the file opened and took all the bytes; a short write counts as a failure. An
// existing file is truncated first.
bool writePlainFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

class TstExport : public QObject {
    Q_OBJECT

    std::unique_ptr<EditorController> editor;
    // Works through plain pointers to the editor and the fake dialogs, so both have to outlive it;
    // cleanup() resets it first for that reason.
    std::unique_ptr<MediaController> media;
    // Answers have to be queued before an export starts, because the dialog opens later from the
    // event loop. What was shown is recorded here for the checks afterwards.
    std::unique_ptr<FakeDialogs> dialogs;
    // Root of the files a test writes, except for the second file system in
    // moveAcrossFileSystems(). Deleting the object deletes the folder with its contents.
    std::unique_ptr<QTemporaryDir> dir;
    // Names received by the sink that initTestCase() installs. The sink stays for the whole run,
    // so init() empties the list to keep one test's events out of the next.
    QStringList events;
    // The exporter's pixel ratio source reads this member when it is called, so assigning it after
    // init() is enough to change the next export.
    double quality = 100;

    // The service belongs to the media controller, so the pointer is valid only between init() and
    // cleanup().
    ExportService *exporter() { return media->exporter(); }

    // A 1000 x 750 canvas (a 1000 x 500 image) on a solid background.
    void importPlainDesign()
    {
        // Decoding reports back through a callback, so the helper runs the event loop until it has
        // fired. A check that fails in this helper returns from the helper alone; the test that
        // called it is marked failed but carries on.
        bool done = false;
        media->decodeMedia(fixtures::encode(fixtures::flat(1000, 500, QColor(30, 90, 220))),
                           [&](bool) { done = true; });
        QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
        editor->setBackgroundType(BackgroundType::Solid);
        editor->setSolidColor(Qt::red);
        // The expected sizes in other tests build on this canvas: at ratio 1.1 it becomes 1100 x
        // 825 pixels.
        QCOMPARE(editor->canvasSize(), QSizeF(1000, 750));
    }

    // Turns the asynchronous write into a blocking call. An empty result means either that the
    // export gave no bytes or that 20 seconds passed, so a test that expects a failure also checks
    // the log to tell the two apart.
    std::optional<QByteArray> write()
    {
        std::optional<QByteArray> result;
        bool done = false;
        exporter()->write([&](std::optional<QByteArray> bytes) {
            result = bytes;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 20000))
            return std::nullopt;
        return result;
    }

    // Only the path: no test creates this folder, so its existence and its 0700 mode, checked in
    // fileModes(), come from the exporter.
    QString working() const { return QDir(dir->path()).filePath(QStringLiteral("work")); }

private slots:
    void initTestCase()
    {
        // Sends QStandardPaths to separate test locations, so the run does not touch the settings
        // and data of the person running it.
        QStandardPaths::setTestModeEnabled(true);
        // The dialog titles and notices are compared as English text, so the language must not
        // depend on the machine.
        Translations::instance().setLanguageCode(QStringLiteral("en"));
        AnalyticsEvents::setSink([this](const QString &name) { events << name; });
    }

    // Qt Test runs this before each test function and again before each data row, so rows share no
    // files or state. The order matters: the media controller takes the editor's pointer, and the
    // exporter can be set up only once its controller exists.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        editor = std::make_unique<EditorController>();
        media = std::make_unique<MediaController>(editor.get());
        dialogs = std::make_unique<FakeDialogs>();
        media->setDialogs(dialogs.get());
        quality = 100;
        exporter()->setPixelRatioSource([this] { return quality; });
        exporter()->setClock([] { return nineOhFivePm; });
        exporter()->setWorkingDirectory(working());
        events.clear();
    }

    // Runs after a failed test too. The controller goes before the editor and dialogs it points
    // to, and the folder goes last, when nothing that could still use its files is left.
    void cleanup()
    {
        media.reset();
        editor.reset();
        dialogs.reset();
        dir.reset();
    }

    void pixelRatio_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("quality");
        QTest::addColumn<double>("ratio");
        // Each expected ratio equals quality / 100 + (1 - scale / 100). Quality 150 gives 1.5 +
        // 0.1 = 1.6 at scale 90 and 1.5 + 0.75 = 2.25 at scale 25, so a smaller image on the
        // canvas is exported at a higher ratio.
        const double qualities[] = {50, 100, 150, 200};
        const double at90[] = {0.6, 1.1, 1.6, 2.1};
        const double at25[] = {1.25, 1.75, 2.25, 2.75};
        for (int i = 0; i < 4; ++i) {
            QTest::addRow("scale 90, quality %g", qualities[i]) << 90.0 << qualities[i] << at90[i];
            QTest::addRow("scale 25, quality %g", qualities[i]) << 25.0 << qualities[i] << at25[i];
        }
    }
    void pixelRatio()
    {
        QFETCH(double, scale);
        QFETCH(double, quality);
        QFETCH(double, ratio);
        // Sums such as 0.5 + 0.1 are not exact in binary, so the comparison allows a relative
        // rounding error. That works because no expected ratio is zero.
        QVERIFY(qFuzzyCompare(ExportService::exportPixelRatio(scale, quality), ratio));
    }

    // Pixels are the 1000 x 750 canvas times the ratio, and the ratios are those of the scale 90
    // rows above: quality 200 gives 2.1, hence 2100 x 1575. The logged width and height stay in
    // canvas units whatever the quality.
    void exportedSize_data()
    {
        QTest::addColumn<double>("quality");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QString>("logged");
        QTest::newRow("medium") << 100.0 << QSize(1100, 825) << "pixel ratio: 1.1, w: 1000, h: 750";
        QTest::newRow("ultra") << 200.0 << QSize(2100, 1575) << "pixel ratio: 2.1, w: 1000, h: 750";
        QTest::newRow("low") << 50.0 << QSize(600, 450) << "pixel ratio: 0.6, w: 1000, h: 750";
    }
    void exportedSize()
    {
        QFETCH(double, quality);
        QFETCH(QSize, pixels);
        QFETCH(QString, logged);
        importPlainDesign();
        // QFETCH declares a local variable that hides the member of the same name, so this-> is
        // needed to reach the value the exporter reads.
        this->quality = quality;
        fixtures::LogCapture log;
        const std::optional<QByteArray> png = write();
        QVERIFY(png);
        QVERIFY(isPng(*png));
        QVERIFY(log.contains("EditorController: " + logged));
        QVERIFY(log.contains("EditorController: done converting"));
        const QImage image = QImage::fromData(*png, "PNG");
        QCOMPARE(image.size(), pixels);
        QCOMPARE(image.pixelColor(2, 2), QColor(Qt::red)); // the background
    }

    // A stock photo the canvas has not shown yet is loaded before rendering, so the file has it.
    void stockPhotoBackgroundIsLoadedFirst()
    {
        importPlainDesign();
        editor->setBackgroundUrl(BgUnsplashPhotosDefaultItems::firstRegular());
        editor->setBackgroundType(BackgroundType::Url);
        const std::optional<QByteArray> png = write();
        QVERIFY(png);
        const QImage image = QImage::fromData(*png, "PNG");
        const QImage photo = QImage(BgUnsplashPhotosDefaultItems::resourcePath(editor->backgroundUrl()));
        // Without the photo this pixel would be transparent, as in the undecodable row of
        // uploadedBackgroundPictures(), so full opacity already shows that the background was
        // drawn.
        QCOMPARE(qAlpha(image.pixel(2, 2)), 255);
        // Cover-fitted: the canvas corner shows the photo's own colours there, within scaling blur.
        const QColor got = image.pixelColor(2, 2);
        // Repeats the cover fit by hand: scale the photo until it covers the export, then skip
        // half of the surplus width. A 1600 x 900 photo on 1100 x 825 pixels would become 1466
        // wide, (1466 - 1100) / 2 = 183 is cut on the left, and column 185 is compared. The row is
        // not shifted, so the photo must be at least as wide in proportion as the canvas.
        const QColor want =
            photo.scaled(image.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                .pixelColor(2 + (photo.width() * image.height() / photo.height() - image.width()) / 2, 2);
        // The renderer's scaling and this one need not agree to the last bit, so each channel may
        // differ by up to 11 steps.
        QVERIFY2(std::abs(got.red() - want.red()) < 12 && std::abs(got.green() - want.green()) < 12 &&
                     std::abs(got.blue() - want.blue()) < 12,
                 qPrintable(got.name() + " vs " + want.name()));
    }

    // An uploaded background: the picture decoded to check the upload is the one shown (not decoded
    // again); bytes the canvas has not seen are decoded off the interface thread and the export waits
    // for them; bytes that do not decode leave the background empty instead of failing the export.
    void uploadedBackgroundPictures_data()
    {
        QTest::addColumn<bool>("adopted");
        QTest::addColumn<bool>("decodable");
        QTest::newRow("handed over by the upload") << true << true;
        QTest::newRow("decoded on a worker") << false << true;
        QTest::newRow("not a picture") << false << false;
    }
    void uploadedBackgroundPictures()
    {
        QFETCH(bool, adopted);
        QFETCH(bool, decodable);
        importPlainDesign();
        const QImage picture = fixtures::flat(64, 48, QColor(250, 200, 0));
        const QByteArray bytes = decodable ? fixtures::encode(picture) : QByteArray("not a picture at all");
        // Has to come before the bytes are set on the editor: the picture is looked up by these
        // bytes, and a match makes it available without a decode.
        if (adopted)
            media->pictures()->adopt(bytes, picture);
        fixtures::LogCapture log;
        // Created after the import, so the count below holds only the changes that the background
        // causes.
        QSignalSpy changed(editor.get(), &EditorController::designChanged);
        editor->setBackgroundBytes(bytes);
        // No event loop runs between setting the bytes and this check, so a picture decoded on a
        // worker cannot have arrived yet; only the adopted one may be there.
        editor->setBackgroundType(BackgroundType::File);
        // Shown at once when handed over; otherwise the design announces the picture when it is there.
        QCOMPARE(editor->snapshot().pictures.background.isNull(), !adopted);
        // Copies of one image share a cache key, while a second decode of the same bytes would get
        // a new one. Equal keys therefore prove reuse and not merely equal pixels.
        if (adopted)
            QCOMPARE(editor->snapshot().pictures.background.cacheKey(),
                     media->pictures()->background(editor->design()).cacheKey());

        const std::optional<QByteArray> png = write();
        QVERIFY(png);
        const QImage image = QImage::fromData(*png, "PNG");
        if (decodable) {
            QCOMPARE(image.pixelColor(2, 2), QColor(250, 200, 0));
            QVERIFY(!editor->snapshot().pictures.background.isNull());
        } else {
            QCOMPARE(qAlpha(image.pixel(2, 2)), 0); // no background picture, nothing else drawn there
            QVERIFY(log.contains("background not available"));
        }
        // Covers the undecodable row as well, so a failed decode is expected to announce itself
        // just like a successful one.
        if (!adopted)
            QVERIFY(changed.count() >= 3); // the two settings and the picture's arrival
    }

    void backgroundHiddenExportsTheImageGroupOnTransparency()
    {
        importPlainDesign();
        editor->setBackgroundVisible(false);
        // Computed after the background is hidden, so the layout comes from the same design state
        // that the export will render.
        const QSizeF group = ImageGroupLayout::compute(editor->snapshot()).groupRect.size();
        fixtures::LogCapture log;
        const std::optional<QByteArray> png = write();
        QVERIFY(png);
        const QImage image = QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_ARGB32);
        // 1.1 is the ratio for the default quality of 100. The size comes from the renderer's own
        // rounding, so a fractional group size does not break the comparison.
        QCOMPARE(image.size(), DesignRenderer::pixelSize(group, 1.1));
        // The whole canvas would be 750 x 1.1 = 825 pixels high, so a lower picture shows that the
        // export was cropped to the group.
        QVERIFY(image.height() < 825); // not the canvas
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        QCOMPARE(centre, QColor(30, 90, 220));
        QVERIFY(log.contains(QStringLiteral("pixel ratio: 1.1, w: %1").arg(group.width())));
    }

    // With the background hidden the canvas still shows the drawings, beside the image group too; the
    // file keeps them: it reaches from the drawing above the group to the group's far corner.
    void backgroundHiddenKeepsTheDrawings()
    {
        importPlainDesign();
        editor->setBackgroundVisible(false);
        Annotation above;
        above.kind = AnnotationKind::Rectangle;
        // Points are in canvas units. This 50 x 50 square sits near the top left corner, above the
        // image; the second one surrounds the canvas centre at (500, 375) and so lies on the
        // image.
        above.points = {{10, 10}, {60, 60}};
        above.paint = {Qt::magenta, 0, true};
        Annotation onImage = above;
        onImage.points = {{490, 365}, {510, 385}};
        editor->setAnnotations({above, onImage});
        const QRectF group = ImageGroupLayout::compute(editor->snapshot()).groupRect;
        // If the layout moved the group up over the first drawing, the export area would no longer
        // need to grow and the test would prove nothing.
        QVERIFY(group.top() > 60); // the first drawing lies outside the group
        const std::optional<QByteArray> png = write();
        QVERIFY(png);
        const QImage image = QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_ARGB32);
        // The drawing's painting reaches a pixel beyond its points (antialiasing).
        const double top = AnnotationGeometry::paintedBounds(above).top();
        QCOMPARE(top, 9.0);
        // The area starts at the drawing's painted top but at x = 0, since the image group reaches
        // further left than the drawing that begins at x = 10.
        const QRectF area(QPointF(0, top), group.bottomRight());
        QCOMPARE(image.size(), DesignRenderer::pixelSize(area.size(), 1.1));
        // Maps a canvas point to a pixel of the cropped file: take off the top that was cut away,
        // then scale. (35, 35) becomes (38, 28), because (35 - 9) x 1.1 = 28.6 is truncated. No x
        // offset is needed, as the area starts at 0.
        const auto at = [top](double x, double y) { return QPoint(int(x * 1.1), int((y - top) * 1.1)); };
        QCOMPARE(image.pixelColor(at(35, 35)), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(at(500, 375)), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(at(400, 375)), QColor(30, 90, 220));
        // Around them nothing: no background.
        QCOMPARE(qAlpha(image.pixel(at(200, 35))), 0);
    }

    void nothingToRender()
    {
        importPlainDesign();
        editor->setBackgroundVisible(false);
        editor->setMediaVisible(false);
        // Raised by hand so that the flag is known to be up before the write; the check afterwards
        // then shows that a failed write lowers it.
        editor->session()->setIsExporting(true);
        fixtures::LogCapture log;
        QVERIFY(!write());
        QVERIFY(!editor->session()->isExporting());
        QVERIFY(log.contains("EditorController: _convert exception: "));
        QVERIFY(log.contains("EditorController: null bytes"));
    }

    // The extension check is case sensitive and looks at the name alone: the jpg and jpeg rows are
    // accepted although the content stays PNG. For ".png" the dot starts the name, so there is no
    // extension to accept.
    void saveDialog_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saved");
        QTest::newRow("png") << "design.png" << true;
        QTest::newRow("jpg holds PNG data") << "design.jpg" << true;
        QTest::newRow("jpeg") << "design.jpeg" << true;
        QTest::newRow("JPG is refused") << "design.JPG" << false;
        QTest::newRow("no extension") << "design" << false;
        QTest::newRow("a leading dot is no extension") << ".png" << false;
        QTest::newRow("gif is refused") << "design.gif" << false;
    }
    void saveDialog()
    {
        QFETCH(QString, name);
        QFETCH(bool, saved);
        importPlainDesign();
        const QString destination = QDir(dir->path()).filePath(name);
        dialogs->answers.push_back(FakeDialogs::chosen(destination));
        fixtures::LogCapture log;
        media->exportDesign();
        // The flag goes up inside the call, before anything is rendered. Waiting for it to fall is
        // therefore a valid way to wait for the end.
        QVERIFY(editor->session()->isExporting());
        // Rendering and encoding come before the dialog, hence the long timeout; the macro keeps
        // the event loop running meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs->opened.isEmpty(), 20000);
        QCOMPARE(dialogs->opened, QStringList{"Choose Export Path"});
        QCOMPARE(dialogs->suggested, QStringList{exportName});
        QCOMPARE(dialogs->extensions, (QStringList{"png", "jpg", "jpeg"}));
        QCOMPARE(dialogs->timeLockWhileOpen, QList<bool>{false}); // no inactivity lock while it is open
        QTRY_VERIFY(!editor->session()->isExporting());
        // The lock was off while the dialog was open and must be back on after a refused name as
        // well as after a save.
        QVERIFY(TimeLock::enabled());
        const QString workingFile = QDir(working()).filePath(exportName);
        if (saved) {
            QVERIFY(isPng(readAll(destination)));
            // The working file is moved to the destination, not copied, so nothing is left behind
            // after a save.
            QVERIFY(!QFile::exists(workingFile));
            QCOMPARE(dialogs->notices.size(), 1);
            QCOMPARE(dialogs->notices[0].first, QString("Export Successful"));
            // The notice names the file as the user chose it, not the name that was suggested.
            QCOMPARE(dialogs->notices[0].second, name);
            QVERIFY(dialogs->simpleDialogs.isEmpty());
            QVERIFY(log.contains("EditorController: done exporting: desktop"));
            QVERIFY(events.contains("export-desktop"));
        } else {
            QVERIFY(!QFile::exists(destination));
            QVERIFY(isPng(readAll(workingFile))); // the working file stays
            QVERIFY(dialogs->notices.isEmpty());
            QCOMPARE(dialogs->simpleDialogs.size(), 1);
            QCOMPARE(dialogs->simpleDialogs[0].first, QString("Invalid File Name"));
            QCOMPARE(dialogs->simpleDialogs[0].second,
                     QString("File name must include an extension. Either of these [png, jpg, jpeg]"));
            QVERIFY(events.contains("export-invalid-filename"));
        }
    }

    // Cancelling is an outcome, not an error: the user sees neither a notice nor a dialog, but an
    // event is still recorded and the inactivity lock is on again.
    void cancelledDialogEndsQuietly()
    {
        importPlainDesign();
        dialogs->answers.push_back(FakeDialogs::cancelled());
        media->exportDesign();
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs->opened.isEmpty(), 20000);
        QTRY_VERIFY(!editor->session()->isExporting());
        QVERIFY(TimeLock::enabled());
        QVERIFY(dialogs->notices.isEmpty());
        QVERIFY(dialogs->simpleDialogs.isEmpty());
        QVERIFY(events.contains("export-cancelled"));
    }

    // Differs from a cancel in that the dialog itself could not run. The reason it gave has to
    // reach the log, and the flag must fall so that the editor does not stay busy.
    void failedDialogEndsTheExport()
    {
        importPlainDesign();
        dialogs->answers.push_back(FakeDialogs::failed("no portal"));
        fixtures::LogCapture log;
        media->exportDesign();
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs->opened.isEmpty(), 20000);
        QTRY_VERIFY(!editor->session()->isExporting());
        QVERIFY(log.contains("no portal"));
        QVERIFY(dialogs->notices.isEmpty());
    }

    void unwritableDestination()
    {
        importPlainDesign();
        // The name passes the extension check, so the export gets as far as the move, which fails
        // because the folder does not exist and is not created on the way.
        dialogs->answers.push_back(FakeDialogs::chosen(QDir(dir->path()).filePath("missing-folder/out.png")));
        fixtures::LogCapture log;
        media->exportDesign();
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs->opened.isEmpty(), 20000);
        QTRY_VERIFY(!editor->session()->isExporting());
        QVERIFY(log.contains("EditorController: export move failed: "));
        QVERIFY(dialogs->notices.isEmpty()); // nothing reported as a success
        // The user is told, with the file and the reason.
        QCOMPARE(dialogs->simpleDialogs.size(), 1);
        QCOMPARE(dialogs->simpleDialogs[0].first, QString("Export failed"));
        QVERIFY(dialogs->simpleDialogs[0].second.startsWith(
            QStringLiteral("“%1” could not be written: ")
                .arg(QDir(dir->path()).filePath("missing-folder/out.png"))));
        QVERIFY(dialogs->simpleDialogs[0].second.contains(QStringLiteral("No such file or directory")));
    }

    // On a phone the export goes through the sheet: sharing and saving to the gallery each end with their
    // notice, log line and event; a closed sheet or a refusal ends the export without them.
    void mobileExport_data()
    {
        using C = MediaDialogs::SheetChoice;
        using P = PlatformInfo::Platform;
        // Platform and choice travel as plain integers and are cast back to their enums in the
        // test.
        QTest::addColumn<int>("platform");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("android, share") << int(P::Android) << int(C::Share) << true << "export-share"
                                        << "Export Successful"
                                        << "EditorController: done sharing";
        QTest::newRow("ios, share") << int(P::IOS) << int(C::Share) << true << "export-share"
                                    << "Export Successful"
                                    << "EditorController: done sharing";
        QTest::newRow("android, save") << int(P::Android) << int(C::Save) << true << "export-save"
                                       << "Save Successful"
                                       << "EditorController: done saving to gallery: saved";
        QTest::newRow("ios, save") << int(P::IOS) << int(C::Save) << true << "export-save"
                                   << "Save Successful"
                                   << "EditorController: done saving to gallery: saved";
        QTest::newRow("share refused") << int(P::Android) << int(C::Share) << false << ""
                                       << ""
                                       << "EditorController: share failed: refused";
        QTest::newRow("gallery refused") << int(P::IOS) << int(C::Save) << false << ""
                                         << ""
                                         << "EditorController: saving to the gallery failed: refused";
        // With a closed sheet neither sharing nor saving is called, so the success value in this
        // row has no effect; empty strings mean that no event, notice or log line is expected.
        QTest::newRow("sheet closed") << int(P::Android) << int(C::Closed) << true << ""
                                      << ""
                                      << "";
    }
    void mobileExport()
    {
        using C = MediaDialogs::SheetChoice;
        QFETCH(int, platform);
        QFETCH(int, choice);
        QFETCH(bool, succeeds);
        QFETCH(QString, event);
        QFETCH(QString, notice);
        QFETCH(QString, logLine);
        PlatformInfo::setOverride(PlatformInfo::Platform(platform));
        // The override holds for the whole process and a failing check returns early, so a guard
        // puts the real platform back; otherwise later tests would run as a phone.
        const auto restore = qScopeGuard([] { PlatformInfo::setOverride(std::nullopt); });
        importPlainDesign();
        dialogs->sheetChoice = C(choice);
        dialogs->shareResult = {succeeds, succeeds ? QString() : QStringLiteral("refused")};
        // The text beside the result goes into the log in both cases: "saved" ends the success
        // line and "refused" ends the failure line.
        dialogs->galleryResult = {succeeds, succeeds ? QStringLiteral("saved") : QStringLiteral("refused")};
        // Lets the fake read the flag at the moment it is asked to share or save, which the test
        // could not observe from outside once the export has ended.
        dialogs->isExporting = [this] { return editor->session()->isExporting(); };
        fixtures::LogCapture log;
        QSignalSpy finished(exporter(), &ExportService::exportFinished);
        media->exportDesign();
        QVERIFY(editor->session()->isExporting());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QVERIFY(!editor->session()->isExporting());
        QVERIFY(dialogs->opened.isEmpty()); // no save dialog on a phone
        QCOMPARE(dialogs->sheets, QStringList{exportName});
        const QString workingFile = QDir(working()).filePath(exportName);
        QVERIFY(isPng(readAll(workingFile))); // shared or saved from where it was written, and kept
        using Pairs = QList<std::pair<QString, QString>>;
        QCOMPARE(dialogs->shared, (C(choice) == C::Share ? Pairs{{workingFile, exportName}} : Pairs{}));
        // Sharing is handed the path of the working file, while the gallery gets a name, an album
        // folder and the bytes, which are compared with the file separately.
        QCOMPARE(dialogs->gallery,
                 (C(choice) == C::Save ? Pairs{{exportName, "Pictures/Vellumo"}} : Pairs{}));
        if (C(choice) == C::Save)
            QCOMPARE(dialogs->galleryBytes, readAll(workingFile));
        // Busy again while the platform shares or saves, after the sheet has closed.
        QCOMPARE(dialogs->exportingWhileSharing,
                 (C(choice) == C::Closed ? QList<bool>{} : QList<bool>{true}));
        // Other actions may record events too, so only names containing "export-" are compared.
        // The exact list also catches an event sent twice.
        QCOMPARE(events.filter(QStringLiteral("export-")),
                 event.isEmpty() ? QStringList{} : QStringList{event});
        QCOMPARE(dialogs->notices, (notice.isEmpty() ? Pairs{} : Pairs{{notice, exportName}}));
        // The signal carries the working file's path when the export was delivered, and an empty
        // string when the sheet was closed or the platform refused.
        QCOMPARE(finished[0][0].toString(), event.isEmpty() ? QString() : workingFile);
        if (!logLine.isEmpty())
            QVERIFY2(log.contains(logLine), qPrintable(log.lines().join('\n')));
    }

    // The desktop builds have no export sheet: on a phone platform without one the export ends quietly.
    void mobileExportWithoutASheet()
    {
        PlatformInfo::setOverride(PlatformInfo::Platform::Android);
        const auto restore = qScopeGuard([] { PlatformInfo::setOverride(std::nullopt); });
        importPlainDesign();
        // Takes the fake away from the controller, leaving no one to show a sheet. The export must
        // still finish with an empty path instead of waiting for an answer.
        media->setDialogs(nullptr);
        QSignalSpy finished(exporter(), &ExportService::exportFinished);
        media->exportDesign();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QCOMPARE(finished[0][0].toString(), QString());
        QVERIFY(!editor->session()->isExporting());
        QVERIFY(events.filter(QStringLiteral("export-")).isEmpty());
    }

    void originalMediaAsReceived()
    {
        // JPEG on purpose: had the media been encoded again as PNG on the way out, the byte
        // comparison at the end would fail.
        const QByteArray jpeg = fixtures::encode(fixtures::flat(64, 48, Qt::green), "JPG");
        bool done = false;
        media->decodeMedia(jpeg, [&](bool) { done = true; });
        QTRY_VERIFY(done);
        const QString destination = QDir(dir->path()).filePath("original.jpg");
        dialogs->answers.push_back(FakeDialogs::chosen(destination));
        media->exportOriginalMedia();
        QTRY_VERIFY(!dialogs->opened.isEmpty());
        QCOMPARE(dialogs->suggested, QStringList{"Vellumo-Original-Jan-03-2026_09-05-09_PM.png"});
        QTRY_VERIFY(!editor->session()->isExporting());
        QCOMPARE(readAll(destination), jpeg);
        QVERIFY(events.contains("export-original-media"));
    }

    // The separator stands between the application name and the date. Hours run from 12 to 11, so
    // 0:00 gives 12 AM and 12:30 gives 12 PM. Slashes in a configured name become dashes, which
    // keeps "../x/y" a single file name, and an empty name falls back to Vellumo.
    void fileNames_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("name");
        QTest::newRow("evening") << "Vellumo" << nineOhFivePm << "-" << exportName;
        QTest::newRow("original") << "Vellumo" << nineOhFivePm << "-Original-"
                                  << "Vellumo-Original-Jan-03-2026_09-05-09_PM.png";
        QTest::newRow("midnight is 12 AM")
            << "Vellumo" << QDateTime(QDate(2026, 12, 13), QTime(0, 0, 1)) << "-"
            << "Vellumo-Dec-13-2026_12-00-01_AM.png";
        QTest::newRow("noon is 12 PM") << "Vellumo" << QDateTime(QDate(2026, 5, 9), QTime(12, 30, 0)) << "-"
                                       << "Vellumo-May-09-2026_12-30-00_PM.png";
        QTest::newRow("configured name") << "Snaps" << nineOhFivePm << "-"
                                         << "Snaps-Jan-03-2026_09-05-09_PM.png";
        QTest::newRow("a slash cannot change the folder") << "../x/y" << nineOhFivePm << "-"
                                                          << "..-x-y-Jan-03-2026_09-05-09_PM.png";
        QTest::newRow("no name") << "" << nineOhFivePm << "-" << exportName;
    }
    void fileNames()
    {
        QFETCH(QString, application);
        QFETCH(QDateTime, time);
        QFETCH(QString, separator);
        QFETCH(QString, name);
        QCOMPARE(FileNames::generateFileName(application, time, separator), name);
    }

    // Working copies (exports on their way, clipboard copies) are the owner's only, in a folder that
    // is; the exported file in the folder the user chose gets that folder's usual mode (the umask's),
    // or keeps the mode of the file it replaces.
    void fileModes_data()
    {
        // New files start from 0666 minus the umask bits: 022 gives 0644, 002 gives 0664 and 077
        // gives 0600. The last row uses 0640 under umask 022, where a new file would get 0644, so
        // the two rules cannot be confused.
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("existing"); // the mode of a file already at the destination, 0 for none
        QTest::addColumn<int>("expected");
        QTest::newRow("umask 022") << 022 << 0 << 0644;
        QTest::newRow("umask 002") << 002 << 0 << 0664;
        QTest::newRow("umask 077") << 077 << 0 << 0600;
        QTest::newRow("replacing a 0640 file") << 022 << 0640 << 0640;
    }
    void fileModes()
    {
        QFETCH(int, umask);
        QFETCH(int, existing);
        QFETCH(int, expected);
        // The leading :: is required because QFETCH has just declared a local variable called
        // umask. The call returns the old mask, which belongs to the whole process, so the guard
        // restores it even when a check fails.
        const mode_t previous = ::umask(mode_t(umask));
        auto restore = qScopeGuard([previous] { ::umask(previous); });
        // Keeps the permission bits and drops the file type. A missing file gives -1, which equals
        // no real mode, so the check fails instead of passing by accident.
        auto modeOf = [](const QString &path) {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        importPlainDesign();
        QMimeData *copied = nullptr;
        // Stands in for the system clipboard. The writer takes over the data object, so the test
        // has to delete it.
        exporter()->setClipboardWriter([&](QMimeData *data) {
            copied = data;
            return QString();
        });
        // Copying leaves the working file in place, unlike a save, which moves it away. That is
        // why the private modes are checked after a copy, before the export below.
        media->copy();
        QTRY_VERIFY_WITH_TIMEOUT(copied, 20000);
        delete copied;
        QCOMPARE(modeOf(working()), 0700);
        QCOMPARE(modeOf(QDir(working()).filePath(exportName)), 0600);

        const QString destination = QDir(dir->path()).filePath("chosen/design.png");
        QVERIFY(QDir().mkpath(QFileInfo(destination).absolutePath()));
        if (existing) {
            // The mode is set in a separate step because the mode of a newly created file depends
            // on the umask of the row.
            QVERIFY(writePlainFile(destination, "old"));
            QCOMPARE(::chmod(QFile::encodeName(destination).constData(), mode_t(existing)), 0);
        }
        dialogs->answers.push_back(FakeDialogs::chosen(destination));
        media->exportDesign();
        QTRY_VERIFY_WITH_TIMEOUT(!editor->session()->isExporting() && !dialogs->opened.isEmpty(), 20000);
        QVERIFY(isPng(readAll(destination)));
        QCOMPARE(modeOf(destination), expected);
    }

    void copyPutsTheFileOnTheClipboard()
    {
        importPlainDesign();
        QMimeData *copied = nullptr;
        exporter()->setClipboardWriter([&](QMimeData *data) {
            copied = data;
            // The returned text ends up in the log after "copied: ", which is how the log check
            // below can look for the first format in the list.
            return data->formats().join(", ");
        });
        fixtures::LogCapture log;
        media->copy();
        QVERIFY(editor->session()->isExporting());
        QTRY_VERIFY_WITH_TIMEOUT(copied, 20000);
        std::unique_ptr<QMimeData> data(copied);
        QVERIFY(!editor->session()->isExporting());
        const QString file = QDir(working()).filePath(exportName);
        QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(file)});
        // GNOME file managers expect the word "copy" on the first line and the encoded address on
        // the next, so that pasting copies the file and does not move it.
        QCOMPARE(data->data("x-special/gnome-copied-files"),
                 "copy\n" + QUrl::fromLocalFile(file).toEncoded());
        // Programs that paste pictures rather than files take this format; it must hold the same
        // bytes as the file behind the URL.
        QCOMPARE(data->data("image/png"), readAll(file));
        QVERIFY(isPng(readAll(file)));
        QVERIFY(log.contains("EditorController: copied: text/uri-list"));
        QCOMPARE(dialogs->snackBars.size(), 1);
        QCOMPARE(dialogs->snackBars[0].first, QString("Copied to Clipboard"));
        QCOMPARE(dialogs->snackBars[0].second, QString("Your snap is ready to be pasted"));
        QVERIFY(events.contains("export-copy"));
    }

    // No clipboard writer is set here, so the exporter's default one runs and the data is read
    // back through Qt. The clipboard owns that object, so it must not be deleted.
    void copyOntoTheSystemClipboard()
    {
        importPlainDesign();
        media->copy();
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs->snackBars.isEmpty(), 20000);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QVERIFY(data->hasUrls());
        QVERIFY(data->hasFormat("image/png"));
        QVERIFY(isPng(readAll(data->urls().first().toLocalFile())));
    }

    // With background and media both hidden there is nothing to draw, so the copy fails before it
    // has any data. The flag must still fall, and no message may claim that something was copied.
    void copyFailureClearsTheFlag()
    {
        importPlainDesign();
        editor->setBackgroundVisible(false);
        editor->setMediaVisible(false);
        fixtures::LogCapture log;
        media->copy();
        QTRY_VERIFY(!editor->session()->isExporting());
        QVERIFY(log.contains("EditorController: null bytes"));
        QVERIFY(dialogs->snackBars.isEmpty());
    }

    void moveReplacesTheDestination()
    {
        const QString from = QDir(dir->path()).filePath("a.png");
        const QString to = QDir(dir->path()).filePath("b.png");
        QFile a(from);
        QVERIFY(a.open(QIODevice::WriteOnly));
        a.write("new");
        a.close();
        QFile b(to);
        QVERIFY(b.open(QIODevice::WriteOnly));
        // Longer than the new content, so a move that overwrote the file without replacing it
        // would leave a visible tail.
        b.write("old contents");
        b.close();
        QVERIFY(FileUtils::move(from, to));
        QCOMPARE(readAll(to), QByteArray("new"));
        QVERIFY(!QFile::exists(from));
    }

    // Across file systems the rename fails; the file is copied (complete before the original goes).
    void moveAcrossFileSystems()
    {
        // /dev/shm is usually a memory file system on Linux, separate from the one with the
        // temporary folder. The device numbers are compared below, and the test is skipped where
        // the two are the same or the folder cannot be made.
        QTemporaryDir other(QStringLiteral("/dev/shm/vellumo-test-XXXXXX"));
        struct stat a {
        }, b{};
        if (!other.isValid() || stat(QFile::encodeName(dir->path()).constData(), &a) != 0 ||
            stat(QFile::encodeName(other.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
            QSKIP("no second file system to move across");
        const QString from = QDir(other.path()).filePath("a.png");
        // 3 << 20 is 3,145,728 bytes, enough for a copy that stopped early to show up in the
        // comparison.
        const QByteArray content(3 << 20, 'x');
        QFile f(from);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const QString to = QDir(dir->path()).filePath("moved.png");
        QString error;
        QVERIFY2(FileUtils::move(from, to, &error), qPrintable(error));
        QCOMPARE(readAll(to), content);
        QVERIFY(!QFile::exists(from));
    }

    // A folder that lets nothing be taken out of it refuses the rename with EPERM or EACCES, not EXDEV;
    // the copy still works and the export is not lost because the working file stays behind.
    void moveFallsBackToACopyForAnyRenameError()
    {
        // Placed inside the test's own folder, so source and destination share a file system and
        // the lock alone makes the rename fail.
        QTemporaryDir locked(QDir(dir->path()).filePath("locked-XXXXXX"));
        QVERIFY(locked.isValid());
        const QString from = QDir(locked.path()).filePath("a.png");
        QFile f(from);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file has to be written and closed before the folder is locked, since without write
        // permission it could not be created any more.
        f.write("exported");
        f.close();
        // Root ignores folder permissions but not the append-only attribute; anyone else is stopped by
        // a folder without write permission.
        bool lockedDown = false;
        if (geteuid() == 0)
            lockedDown = QProcess::execute("chattr", {"+a", locked.path()}) == 0;
        else
            lockedDown = QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner);
        if (!lockedDown)
            QSKIP("cannot make a folder that refuses a rename on this file system");
        // Declared after the temporary folder and therefore run before that folder's destructor,
        // which could not delete the file while the folder is still locked.
        auto unlock = qScopeGuard([&] {
            if (geteuid() == 0)
                QProcess::execute("chattr", {"-a", locked.path()});
            else
                QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        const QString to = QDir(dir->path()).filePath("kept.png");
        QString error;
        // The move reports success here and still fills in the error text: the copy is complete,
        // but the original could not be removed. Callers must go by the return value, not by
        // whether the text is empty.
        QVERIFY2(FileUtils::move(from, to, &error), qPrintable(error));
        QCOMPARE(readAll(to), QByteArray("exported"));
        QVERIFY(error.contains("could not be removed"));
    }

    // The target folder does not exist, so both the rename and the copy that follows it fail. The
    // message must give both reasons, and the source must remain intact because it is removed only
    // after a complete copy.
    void moveFailureKeepsTheOriginal()
    {
        const QString from = QDir(dir->path()).filePath("keep.png");
        QFile f(from);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("data");
        f.close();
        QString error;
        QVERIFY(!FileUtils::move(from, QDir(dir->path()).filePath("no/such/dir/x.png"), &error));
        QVERIFY2(error.startsWith("rename: ") && error.contains("; copy: "), qPrintable(error));
        QCOMPARE(readAll(from), QByteArray("data"));
    }

    void oversizedFilesAreNotRead()
    {
        const QString path = QDir(dir->path()).filePath("big.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2000, 'x'));
        f.close();
        QByteArray bytes;
        QString error;
        // The last argument is the size limit in bytes: 2000 bytes are refused at 1000 and read
        // whole at 4000. Going over the limit is an error; the content is not cut to fit.
        QVERIFY(!FileUtils::readFile(path, &bytes, &error, 1000));
        QVERIFY(error.contains("too large"));
        QVERIFY(FileUtils::readFile(path, &bytes, &error, 4000));
        QCOMPARE(bytes.size(), 2000);
    }
};

// The tests use images and the clipboard, so the generated main() has to create a GUI application.
// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TstExport)
#include "tst_export.moc"
