/*
 * Brings pictures in through MediaController and checks what they leave in EditorController, along
 * with the notices, log lines and analytics events they cause. The ways in are raw bytes, the file
 * dialog, the clipboard, a drop, a background upload and the demo. Before each test and data row
 * init() builds a new editor, controller and fake dialogs, while the temporary directory and the
 * event sink last for the whole run. Imports can finish after the call has returned, so the tests
 * wait for a result before comparing; where nothing may happen, a short fixed wait gives a wrong
 * import time to show.
 */
#include "MediaFixtures.h"
#include "core/AnalyticsEvents.h"
#include "core/Translations.h"
#include "design/EditorController.h"
#include "media/BgUnsplashPhotosDefaultItems.h"
#include "media/MediaController.h"
#include "media/PaletteGenerator.h"
#include "media/TimeLock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <future>
#include <limits>
#include <memory>

#include <sys/stat.h>

using namespace vellumo;
using fixtures::FakeDialogs;

namespace {

// A BMP header that claims 30000 x 30000 pixels and holds none: the decoder must refuse it from the
// header alone.
QByteArray hugeBmpHeader()
{
    // 54 bytes are the 14-byte file header and the 40-byte info header. The file size and the
    // offset of the pixels are both set to 54, so the pixels would begin exactly where the data
    // ends.
    QByteArray b(54, '\0');
    // BMP numbers are stored with the lowest byte first: 30000 is 0x7530 and becomes 30 75 00 00.
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    // Width and height. At the 24 bits per pixel set below, the picture would need 30000 x 30000 x
    // 3 bytes, about 2.7 GB.
    put32(18, 30000);
    put32(22, 30000);
    // One colour plane, then 24 bits per pixel. Both are 16-bit fields whose high byte is already
    // zero from the fill.
    b[26] = 1;
    b[28] = 24;
    return b;
}

// A two-frame GIF, 2 x 1 pixels: the first frame red, the second blue.
QByteArray twoFrameGif()
{
    QByteArray g("GIF89a");
    g += QByteArray("\x02\x00\x01\x00\x80\x00\x00", 7); // screen 2 x 1, global table of 2 colours
    g += QByteArray("\xff\x00\x00\x00\x00\xff", 6);     // red, blue
    // The application extension that makes the animation repeat, with a loop count of 0 for
    // endless. The explicit lengths here and below are needed because the data contains zero
    // bytes, at which a plain string literal would end.
    g += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    // LZW with a minimum code size of 2: clear (4), index, index, end (5), three bits each, packed from
    // the least significant bit.
    auto frame = [](int index) {
        QByteArray f("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8); // graphic control: 100 ms
        // Image descriptor: position 0, 0, size 2 x 1, no colour table of its own, so the global
        // red and blue apply.
        f += QByteArray("\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x00", 10);
        const int codes[] = {4, index, index, 5};
        // Four codes of three bits make 12 bits. For index 0 they are 4 + (5 << 9) = 0x0A04,
        // stored as 04 0A; for index 1 they are 4 + 8 + 64 + 2560 = 0x0A4C, stored as 4C 0A.
        quint32 bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= quint32(codes[i]) << (3 * i);
        // The minimum code size. The equal byte after it is something else: the length of the data
        // block, two bytes. The zero at the end is an empty block that closes the image data.
        f += '\x02';
        f += '\x02';
        f += char(bits & 0xFF);
        f += char((bits >> 8) & 0xFF);
        f += '\x00';
        return f;
    };
    g += frame(0);
    g += frame(1);
    g += ';';
    return g;
}

} // namespace

class TstImport : public QObject {
    Q_OBJECT

    std::unique_ptr<EditorController> editor;
    // Is given plain pointers to the editor and the dialogs, so it has to be destroyed before
    // both. Member order alone would destroy the dialogs first, which is why cleanup() resets them
    // explicitly.
    std::unique_ptr<MediaController> media;
    std::unique_ptr<FakeDialogs> dialogs;
    // Shared by all tests of the run, so files stay after the test that wrote them. A regular file
    // may be overwritten, but mkfifo fails on a name that exists, so the pipes have different
    // names.
    QTemporaryDir dir;
    int annotationResets = 0;
    QStringList events;

    // Turns the callback of decodeMedia into a return value by running the event loop until it has
    // been called. A time-out gives false as well, so a test that expects a failure should also
    // check for its notice or log line.
    bool decode(const QByteArray &bytes)
    {
        bool finished = false, result = false;
        media->decodeMedia(bytes, [&](bool ok) {
            finished = true;
            result = ok;
        });
        if (!QTest::qWaitFor([&] { return finished; }, 5000))
            return false;
        return result;
    }

    // The file is closed, and so flushed, when f goes out of scope; a caller that gets the path
    // can read the complete content.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The tests compare the titles of notices and dialogs word for word, so the language must
        // not depend on the machine.
        Translations::instance().setLanguageCode(QStringLiteral("en"));
        QVERIFY(dir.isValid());
        // Set once for the whole run; init() only empties the list, so a test sees just the events
        // since its own start.
        AnalyticsEvents::setSink([this](const QString &name) { events << name; });
    }

    void init()
    {
        editor = std::make_unique<EditorController>();
        media = std::make_unique<MediaController>(editor.get());
        dialogs = std::make_unique<FakeDialogs>();
        media->setDialogs(dialogs.get());
        annotationResets = 0;
        // Stands in for the annotations, which are not part of this test: only the number of
        // resets is recorded.
        media->importer()->setAnnotationReset([this] { ++annotationResets; });
        events.clear();
    }

    void cleanup()
    {
        // The controller goes first because it was given pointers to the two others.
        media.reset();
        editor.reset();
        dialogs.reset();
    }

    // A picture at least as wide as it is high gets a canvas of its own width and three quarters
    // of that in height: 1000 gives 750. A higher one gets its own height and three quarters of
    // that in width: 900 gives 675.
    void canvasIsFourThirdsOfTheLongerSide_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSizeF>("canvas");
        QTest::addColumn<QString>("widthField");
        QTest::addColumn<QString>("heightField");
        QTest::newRow("1000 x 500") << QSize(1000, 500) << QSizeF(1000, 750) << "1000"
                                    << "750";
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QSizeF(1920, 1440) << "1920"
                                     << "1440";
        // A portrait image gets the canvas turned: as high as the image, three quarters of that wide.
        QTest::newRow("portrait 300 x 900") << QSize(300, 900) << QSizeF(675, 900) << "675"
                                            << "900";
        QTest::newRow("phone 1080 x 2340") << QSize(1080, 2340) << QSizeF(1755, 2340) << "1755"
                                           << "2340";
        // 333 x 0.75 = 249.75. The canvas keeps the fraction, while the text field shows it cut
        // off, 249, not rounded to 250.
        QTest::newRow("odd height 100 x 333") << QSize(100, 333) << QSizeF(249.75, 333) << "249"
                                              << "333";
        // A square one is not portrait: landscape, as wide as itself.
        QTest::newRow("square 400 x 400") << QSize(400, 400) << QSizeF(400, 300) << "400"
                                          << "300";
        QTest::newRow("odd width 333 x 100") << QSize(333, 100) << QSizeF(333, 249.75) << "333"
                                             << "249";
    }
    void canvasIsFourThirdsOfTheLongerSide()
    {
        QFETCH(QSize, image);
        QFETCH(QSizeF, canvas);
        QFETCH(QString, widthField);
        QFETCH(QString, heightField);
        const QByteArray bytes = fixtures::encode(fixtures::flat(image.width(), image.height(), Qt::red));
        QVERIFY(decode(bytes));
        QCOMPARE(editor->mediaType(), MediaType::File);
        QCOMPARE(editor->mediaBytes(), bytes); // as received, not re-encoded
        QCOMPARE(editor->mediaSize(), QSizeF(image));
        QCOMPARE(editor->canvasSize(), canvas);
        QCOMPARE(editor->session()->canvasWidthController(), widthField);
        QCOMPARE(editor->session()->canvasHeightController(), heightField);
        QVERIFY(editor->hasMedia());
    }

    // In these rows a pair is a size when both sides are above 16, and otherwise a ratio applied
    // to the given width: 1500 with 16 x 9 gives 1500 x 9 / 16 = 843.75. The pair 0 x 0 stands for
    // the media's size. A width or ratio that gives no usable height leaves the canvas alone.
    void resizeCanvasKinds_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QSizeF>("canvas");
        QTest::addColumn<QString>("heightField");
        // The canvas of a new editor. The test does not set it itself, so finding it unchanged
        // means that the resize was given up.
        const QSizeF unchanged(1000, 1000);
        const double notANumber = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("17 x 17 is a size") << 1000.0 << QSizeF(17, 17) << QSizeF(17, 17) << "17";
        QTest::newRow("16 x 9 is a ratio") << 1500.0 << QSizeF(16, 9) << QSizeF(1500, 843.75) << "843";
        QTest::newRow("exactly 16 is a ratio") << 1600.0 << QSizeF(16, 16) << QSizeF(1600, 1600) << "1600";
        // The width is above 16 but the height is not, so one large side is not enough: 1700 x 16
        // / 17 = 1600.
        QTest::newRow("17 x 16 is a ratio") << 1700.0 << QSizeF(17, 16) << QSizeF(1700, 1600) << "1600";
        QTest::newRow("0 x 0 is the media's size") << 1000.0 << QSizeF(0, 0) << QSizeF(640, 480) << "480";
        QTest::newRow("width not a number") << notANumber << QSizeF(16, 9) << unchanged << "0";
        QTest::newRow("width infinite")
            << std::numeric_limits<double>::infinity() << QSizeF(4, 3) << unchanged << "0";
        // The height would come out as 1000 x 0 / 16 = 0, and the canvas must not take it.
        QTest::newRow("ratio with a zero side") << 1000.0 << QSizeF(16, 0) << unchanged << "0";
    }
    void resizeCanvasKinds()
    {
        QFETCH(double, width);
        QFETCH(QSizeF, size);
        QFETCH(QSizeF, canvas);
        QFETCH(QString, heightField);
        editor->setMediaSize(QSizeF(640, 480));
        // Planted to tell the two outcomes apart: a resize that goes through clears the error, one
        // that is given up leaves it.
        editor->session()->setCanvasSizeError(QStringLiteral("old error"));
        editor->resizeCanvas(size, width);
        QCOMPARE(editor->canvasSize(), canvas);
        QCOMPARE(editor->session()->canvasHeightController(), heightField);
        // Derived from the expected canvas, so a row for a successful resize must not expect
        // exactly 1000 x 1000, or it would be taken for an abandoned one.
        const bool abandoned = canvas == QSizeF(1000, 1000);
        QCOMPARE(editor->session()->canvasSizeError(), abandoned ? QString("old error") : QString());
    }

    void originalSizeAfterQuarterTurn()
    {
        QVERIFY(decode(fixtures::encode(fixtures::flat(1000, 500, Qt::red))));
        // Turning right swaps the media size (the media controls do this).
        editor->setMediaQuarterTurns(1);
        editor->setMediaSize(QSizeF(500, 1000));
        // The 0 x 0 request follows the media size as the editor holds it now, after the turn, and
        // not the 1000 x 500 of the file. The width of 1000 passed along has no effect here.
        editor->resizeCanvas(QSizeF(0, 0), 1000);
        QCOMPARE(editor->canvasSize(), QSizeF(500, 1000));
        QCOMPARE(editor->session()->canvasWidthController(), QString("500"));
        QCOMPARE(editor->session()->canvasHeightController(), QString("1000"));
    }

    void importDropsWhatBelongedToThePreviousImage()
    {
        // The turns and the device frame belong to the picture and must be gone after the import.
        // The scale and the watermark belong to the design and must survive it.
        editor->setMediaQuarterTurns(3);
        editor->setDevice(QStringLiteral("ipad"));
        editor->setDeviceFrameEnabled(true);
        editor->setMediaScale(50);
        editor->setWatermarkText(QStringLiteral("mine"));
        QVERIFY(decode(fixtures::encode(fixtures::flat(40, 30, Qt::red))));
        QCOMPARE(editor->mediaQuarterTurns(), 0);
        QCOMPARE(editor->deviceFrameEnabled(), false);
        QCOMPARE(annotationResets, 1);
        // The device stays chosen, so the "None" chip can bring it back.
        QCOMPARE(editor->device(), QString("ipad"));
        // Styling and the watermark stay.
        QCOMPARE(editor->mediaScale(), 50.0);
        QCOMPARE(editor->watermarkText(), QString("mine"));
    }

    void borderColourFromTopLeftPixel_data()
    {
        QTest::addColumn<QColor>("corner");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("opaque") << QColor(18, 52, 86) << QColor(18, 52, 86);
        // Only fully transparent black is replaced. The rows below keep their colours, one half
        // transparent and one fully transparent but not black, so alpha alone does not decide.
        QTest::newRow("transparent black gives white") << QColor(0, 0, 0, 0) << QColor(Qt::white);
        QTest::newRow("half-transparent red kept") << QColor(255, 0, 0, 128) << QColor(255, 0, 0, 128);
        QTest::newRow("transparent white kept") << QColor(255, 255, 255, 0) << QColor(255, 255, 255, 0);
    }
    void borderColourFromTopLeftPixel()
    {
        QFETCH(QColor, corner);
        QFETCH(QColor, expected);
        // The rest of the picture is blue, so a colour taken from another pixel would show.
        QImage image = fixtures::flat(20, 10, Qt::blue);
        image.setPixelColor(0, 0, corner);
        QVERIFY(decode(fixtures::encode(image)));
        // Compares the packed values, so a lost or changed alpha fails as well as a wrong colour.
        QCOMPARE(editor->mediaBorderColor().rgba(), expected.rgba());
    }

    void firstFrameOfAnimation()
    {
        QVERIFY(decode(twoFrameGif()));
        QCOMPARE(editor->mediaSize(), QSizeF(2, 1));
        // The border colour comes from the top-left pixel, so it tells which frame was decoded:
        // red for the first, blue for the second.
        QCOMPARE(editor->mediaBorderColor(), QColor(255, 0, 0));
    }

    void freshDesignGetsFirstBuiltInPhoto()
    {
        QVERIFY(decode(fixtures::encode(fixtures::flat(40, 30, Qt::red))));
        QCOMPARE(editor->backgroundType(), BackgroundType::Url);
        QCOMPARE(editor->backgroundUrl(), BgUnsplashPhotosDefaultItems::firstRegular());
        QVERIFY(editor->isReady());
        QCOMPARE(BgUnsplashPhotosDefaultItems::items().size(), 9);
    }

    // The first import gives the empty design a built-in photo, which the test then replaces. The
    // second import must see that a background is set, even one with an empty address, and not put
    // the photo back.
    void secondImportKeepsTheChosenBackground_data()
    {
        QTest::addColumn<BackgroundType>("type");
        QTest::addColumn<QString>("url");
        QTest::newRow("stock photo") << BackgroundType::Url << "https://images.example.invalid/photo.jpg";
        QTest::newRow("gradient") << BackgroundType::Gradient << "";
        QTest::newRow("solid") << BackgroundType::Solid << "";
    }
    void secondImportKeepsTheChosenBackground()
    {
        QFETCH(BackgroundType, type);
        QFETCH(QString, url);
        QVERIFY(decode(fixtures::encode(fixtures::flat(40, 30, Qt::red))));
        editor->setBackgroundUrl(url);
        editor->setBackgroundType(type);
        QVERIFY(decode(fixtures::encode(fixtures::flat(60, 30, Qt::green))));
        QCOMPARE(editor->backgroundType(), type);
        QCOMPARE(editor->backgroundUrl(), url);
        // Shows that the second picture really arrived; otherwise an unchanged background would
        // prove nothing.
        QCOMPARE(editor->mediaSize(), QSizeF(60, 30));
    }

    void autoGradientFromPalette()
    {
        editor->setAutoGradient(true);
        QVERIFY(decode(fixtures::encode(fixtures::twoColours())));
        // decode() returns as soon as the picture is in, while the palette is worked out
        // afterwards, so the gradient has to be waited for.
        QTRY_COMPARE(editor->backgroundType(), BackgroundType::Gradient);
        const QList<QColor> palette = editor->session()->paletteColors();
        QCOMPARE(palette.size(), 2);
        QVERIFY(palette[0].blue() > 200); // the larger area first
        QVERIFY(palette[1].green() > 180);
        // The gradient takes the first two palette colours in their order, and the plain list and
        // the linear gradient must agree.
        QCOMPARE(editor->gradientColors(), palette.mid(0, 2));
        QCOMPARE(editor->linearGradient().colors, palette.mid(0, 2));
    }

    // A flat image has no palette: the background stays as it was; a design without any background gets
    // the first built-in photo, so an image is never shown on nothing.
    void flatImageHasNoPalette_data()
    {
        QTest::addColumn<BackgroundType>("before");
        QTest::addColumn<BackgroundType>("after");
        QTest::newRow("solid background kept") << BackgroundType::Solid << BackgroundType::Solid;
        QTest::newRow("no background: first photo") << BackgroundType::None << BackgroundType::Url;
    }
    void flatImageHasNoPalette()
    {
        QFETCH(BackgroundType, before);
        QFETCH(BackgroundType, after);
        fixtures::LogCapture log;
        editor->setBackgroundType(before);
        editor->setAutoGradient(true);
        QVERIFY(decode(fixtures::encode(fixtures::flat(200, 100, QColor(30, 90, 220)))));
        // The log line marks the end of the palette run. Comparing the background earlier could
        // pass merely because the palette had not been tried yet.
        QTRY_VERIFY(log.contains("EditorController: no palette"));
        QCOMPARE(editor->backgroundType(), after);
        QVERIFY(editor->session()->paletteColors().isEmpty());
    }

    // The time-out and the palette race on the event loop, where a finished palette is delivered before
    // a due timer: on a busy machine even a 0 ms time-out could lose. The palette is held until the
    // time-out has been logged, so the time-out always comes first, and the late palette changes nothing.
    void paletteTimeOut()
    {
        fixtures::LogCapture log;
        // Counts the time-outs logged so far, so the test can insist on exactly one.
        const auto timeOuts = [&log] {
            return log.lines().filter(QStringLiteral("palette: the image did not load in time")).size();
        };
        auto opening = std::make_shared<std::promise<void>>();
        // Copies of the shared future keep the promise's state alive, so a worker can still wait
        // on it after this function has returned.
        const std::shared_future<void> open = opening->get_future().share();
        // Setting a promise twice throws, and the gate is opened both in the middle of the test
        // and by the guard at its end, so only the first call may act.
        bool opened = false;
        const auto openTheGate = [&] {
            if (!std::exchange(opened, true))
                opening->set_value();
        };
        const auto openAtTheEnd = qScopeGuard(openTheGate); // no worker stays blocked, also on a failure
        // Raised by a worker that may outlast the test, hence atomic for the two threads and
        // shared for its lifetime.
        auto computed = std::make_shared<std::atomic<int>>(0);
        // Replaces the palette step with one that blocks until the gate opens and then computes
        // the real palette, so the result is a usable one that merely comes too late.
        media->importer()->setPaletteFunction([open, computed](const QImage &image) {
            open.wait();
            const QList<QColor> palette = PaletteGenerator::colors(image);
            ++*computed;
            return palette;
        });
        media->importer()->setPaletteTimeout(std::chrono::milliseconds(0));
        // With automatic gradients on, the import would start a palette run of its own, and the
        // counts of one time-out and one computation below would no longer hold.
        QVERIFY(!editor->autoGradient()); // the import itself starts no gradient
        QVERIFY(decode(fixtures::encode(fixtures::twoColours(2000, 1500))));
        // Set after the import, which has just given the new design its photo. A gradient made
        // from the late palette would replace it.
        editor->setBackgroundType(BackgroundType::Solid);
        auto done = std::make_shared<bool>(false); // may be set after a failed test has returned
        media->importer()->generateGradientBackground([done] { *done = true; });
        QTRY_COMPARE(timeOuts(), 1);
        // The time-out alone does not finish the operation: the callback comes only once the
        // blocked palette has returned.
        QVERIFY(!*done); // its palette is still pending
        openTheGate();
        QTRY_VERIFY_WITH_TIMEOUT(*done, 20000);
        // Proves that the late palette was really computed, so the unchanged background below
        // means its result was dropped.
        QCOMPARE(computed->load(), 1);
        QCOMPARE(editor->backgroundType(), BackgroundType::Solid);
        QVERIFY(editor->session()->paletteColors().isEmpty());
    }

    void decodeFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("just some text, not a picture");
        // The signature and the header chunk fit into the first 33 bytes and stay intact, so the
        // size is readable but the end of the file is missing.
        QTest::newRow("truncated PNG") << fixtures::encode(fixtures::flat(64, 64, Qt::red)).left(60);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("30000 x 30000 header") << hugeBmpHeader();
    }
    void decodeFailures()
    {
        QFETCH(QByteArray, bytes);
        const QByteArray previous = fixtures::encode(fixtures::flat(40, 30, Qt::red));
        // A picture that is already there shows whether a failed import touches the state: its
        // bytes and size must come out unchanged.
        QVERIFY(decode(previous));
        fixtures::LogCapture log;
        QVERIFY(!decode(bytes));
        // Exactly one notice also rules out that decode() returned false merely because of its
        // time-out.
        QCOMPARE(dialogs->notices.size(), 1);
        QCOMPARE(dialogs->notices[0].first, QString("Error Decoding Image"));
        QVERIFY(!dialogs->notices[0].second.isEmpty());
        QVERIFY(log.contains("EditorController: decode error: "));
        QCOMPARE(editor->mediaBytes(), previous);
        QCOMPARE(editor->mediaSize(), QSizeF(40, 30));
    }

    void importThroughTheFileDialog_data()
    {
        QTest::addColumn<int>("kind"); // 0 chosen, 1 cancelled, 2 failed, 3 unreadable file
        QTest::addColumn<bool>("imported");
        QTest::addColumn<QString>("logged");
        QTest::newRow("chosen") << 0 << true << "";
        QTest::newRow("cancelled") << 1 << false << "EditorController: cancelled file picker";
        QTest::newRow("dialog failed") << 2 << false << "EditorController: no portal";
        QTest::newRow("file vanished") << 3 << false << "EditorController: null imported image";
    }
    void importThroughTheFileDialog()
    {
        QFETCH(int, kind);
        QFETCH(bool, imported);
        QFETCH(QString, logged);
        fixtures::LogCapture log;
        const QString path = writeFile("picked.png", fixtures::encode(fixtures::flat(80, 40, Qt::red)));
        // The order must match the kinds in the data table, since kind is used as the index.
        const FakeDialogs::Answer answers[] = {FakeDialogs::chosen(path), FakeDialogs::cancelled(),
                                               FakeDialogs::failed("no portal"),
                                               FakeDialogs::chosen(dir.filePath("missing.png"))};
        dialogs->answers.push_back(answers[kind]);
        QSignalSpy importing(editor->session(), &EditorSession::isImportingChanged);
        media->importMedia();
        QVERIFY(editor->session()->isImporting());
        // The fake dialogs note the state of the lock at the moment they are opened; the check
        // further down makes sure it is on again afterwards, however the dialog ended.
        QCOMPARE(dialogs->timeLockWhileOpen, QList<bool>{false}); // no inactivity lock while it is open
        QTRY_VERIFY(!editor->session()->isImporting());
        QVERIFY(TimeLock::enabled());
        QCOMPARE(dialogs->opened, QStringList{"Choose Image"});
        QCOMPARE(dialogs->extensions, (QStringList{"bmp", "gif", "jpeg", "jpg", "png"}));
        if (imported) {
            // The importing flag covers choosing and reading the file; the decoded picture may
            // arrive later, so it is waited for separately.
            QTRY_COMPARE(editor->mediaSize(), QSizeF(80, 40));
            QVERIFY(events.contains("import-media"));
        } else {
            QTest::qWait(50);
            QVERIFY(!editor->hasMedia());
            QVERIFY(log.contains(logged));
            QVERIFY(!events.contains("import-media"));
            // At this stage the failures are only logged. A notice belongs to bytes that were read
            // but could not be decoded.
            QVERIFY(dialogs->notices.isEmpty());
        }
    }

    void pasteFromTheClipboard_data()
    {
        QTest::addColumn<int>("kind"); // 0 PNG data, 1 copied file, 2 gnome file list, 3 nothing, 4 missing
                                       // file, 5 a stale "image/png" holding text next to a copied file
        QTest::addColumn<QSizeF>("mediaSize");
        QTest::addColumn<QString>("logged");
        QTest::newRow("image/png") << 0 << QSizeF(70, 50) << "";
        QTest::newRow("text/uri-list") << 1 << QSizeF(90, 30) << "";
        QTest::newRow("gnome copied files") << 2 << QSizeF(90, 30) << "";
        QTest::newRow("empty clipboard") << 3 << QSizeF() << "EditorController: null pasted image";
        QTest::newRow("file gone") << 4 << QSizeF() << "missing.png";
        // The PNG entry cannot be decoded, so the paste has to fall back to the copied file: 90 x
        // 30 is the size of that file.
        QTest::newRow("stale image format") << 5 << QSizeF(90, 30) << "";
        // Neither is read at all: a device never ends, a pipe waits for a writer.
        QTest::newRow("copied device") << 6 << QSizeF() << "/dev/zero: not a regular file";
        QTest::newRow("copied pipe") << 7 << QSizeF() << "pipe: not a regular file";
    }
    void pasteFromTheClipboard()
    {
        QFETCH(int, kind);
        QFETCH(QSizeF, mediaSize);
        QFETCH(QString, logged);
        fixtures::LogCapture log;
        const QString file = writeFile("copied.png", fixtures::encode(fixtures::flat(90, 30, Qt::green)));
        // Handed to the clipboard by setMimeData, which takes ownership, so it is not deleted
        // here. Kind 3 matches none of the branches and leaves it empty.
        auto *data = new QMimeData;
        if (kind == 0)
            data->setData("image/png", fixtures::encode(fixtures::flat(70, 50, Qt::red)));
        else if (kind == 1)
            data->setUrls({QUrl::fromLocalFile(file)});
        else if (kind == 2)
            data->setData("x-special/gnome-copied-files", "copy\n" + QUrl::fromLocalFile(file).toEncoded());
        else if (kind == 4)
            data->setUrls({QUrl::fromLocalFile(dir.filePath("missing.png"))});
        else if (kind == 5) {
            data->setData("image/png", QUrl::fromLocalFile(file).toEncoded() + "\r\n");
            data->setUrls({QUrl::fromLocalFile(file)});
        } else if (kind == 6) {
            data->setUrls({QUrl::fromLocalFile("/dev/zero")});
        } else if (kind == 7) {
            const QString pipe = dir.filePath("pipe");
            // Nobody ever opens this pipe for writing, so a plain blocking open for reading would
            // hang the test.
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            data->setUrls({QUrl::fromLocalFile(pipe)});
        }
        QGuiApplication::clipboard()->setMimeData(data);
        // Attached before paste() because the flag can go on and off again within that call.
        QSignalSpy importing(editor->session(), &EditorSession::isImportingChanged);
        media->paste();
        // A copied file is read on a worker; what cannot be a picture file is refused before paste returns.
        if (kind == 1 || kind == 2 || kind == 5)
            QTRY_VERIFY(!editor->session()->isImporting());
        else
            QVERIFY(!editor->session()->isImporting());
        QCOMPARE(importing.count(), 2); // on for the read, off again
        // A default QSizeF is -1 x -1 and so not valid, which marks the rows that must import
        // nothing.
        if (mediaSize.isValid()) {
            QTRY_COMPARE(editor->mediaSize(), mediaSize);
            QVERIFY(events.contains("import-paste"));
        } else {
            QTest::qWait(50);
            QVERIFY(!editor->hasMedia());
            QVERIFY(log.contains(logged));
        }
        // The clipboard outlives the test objects, so it is emptied for the next row.
        QGuiApplication::clipboard()->clear();
    }

    // The three pictures differ in size, so the media size tells which one was imported. It is
    // checked again after a pause because a second import would overwrite the first.
    void dropOnlyTheFirstFile()
    {
        fixtures::LogCapture log;
        const QString first = writeFile("first.png", fixtures::encode(fixtures::flat(30, 20, Qt::red)));
        const QString second = writeFile("second.png", fixtures::encode(fixtures::flat(50, 50, Qt::blue)));
        const QString third = writeFile("third.png", fixtures::encode(fixtures::flat(60, 50, Qt::blue)));
        media->droppedImage(
            {QUrl::fromLocalFile(first), QUrl::fromLocalFile(second), QUrl::fromLocalFile(third)});
        QTRY_COMPARE(editor->mediaSize(), QSizeF(30, 20));
        QVERIFY(log.contains("EditorController: dropped: " + first));
        QVERIFY(events.contains("dropped-media"));
        QTest::qWait(50);
        QCOMPARE(editor->mediaSize(), QSizeF(30, 20));
    }

    void dropFailures()
    {
        fixtures::LogCapture log;
        // Data that never arrived is told, not only logged: an empty list, a remote address, a file
        // that cannot be read.
        media->droppedImage({});
        QVERIFY(log.contains("EditorController: empty dropped files"));
        media->droppedImage({QUrl("https://example.com/shot.png")});
        // The file that exists is gone.png; the suffix is added to its path, so the dropped
        // address leads to nothing.
        media->droppedImage({QUrl::fromLocalFile(writeFile("gone.png", "x") + ".missing")});
        // Compared without waiting: all three drops must be turned down before droppedImage
        // returns.
        QCOMPARE(dialogs->notices.size(), 3);
        for (const auto &notice : std::as_const(dialogs->notices))
            QCOMPARE(notice.first, QString("Could not read the dropped file"));
        QVERIFY(dialogs->notices[1].second.contains("example.com"));
        QVERIFY(dialogs->notices[2].second.contains("gone.png.missing"));
        dialogs->notices.clear();
        const QString text = writeFile("notes.txt", "hello");
        // This file can be read, so it gets past the reading step and fails in the decoder, which
        // gives the other title and only after a wait.
        media->droppedImage({QUrl::fromLocalFile(text)});
        QTRY_COMPARE(dialogs->notices.size(), 1);
        QCOMPARE(dialogs->notices[0].first, QString("Error Decoding Image"));
        QVERIFY(!editor->hasMedia());
        // A device and a pipe are refused before the drop returns, never read.
        dialogs->notices.clear();
        const QString pipe = dir.filePath("dropped-pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        media->droppedImage({QUrl::fromLocalFile("/dev/zero")});
        media->droppedImage({QUrl::fromLocalFile(pipe)});
        QCOMPARE(dialogs->notices.size(), 2);
        QVERIFY(dialogs->notices[0].second.contains("/dev/zero: not a regular file"));
        QVERIFY(dialogs->notices[1].second.contains("dropped-pipe: not a regular file"));
        QVERIFY(!editor->hasMedia());
    }

    void pickedDeviceOrPipeIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("device") << "/dev/zero";
        QTest::newRow("pipe") << "picked-pipe";
    }
    void pickedDeviceOrPipeIsRefused()
    {
        QFETCH(QString, path);
        fixtures::LogCapture log;
        // A relative name in the table stands for a pipe to create in the temporary directory; the
        // absolute path of the device is used as it is.
        if (!path.startsWith('/')) {
            path = dir.filePath(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        dialogs->answers.push_back(FakeDialogs::chosen(path));
        media->importMedia();
        // A reader that opened the device or the pipe would never finish, so the importing flag
        // would stay on and this wait would fail.
        QTRY_VERIFY(!editor->session()->isImporting());
        QVERIFY(log.contains(path + ": not a regular file"));
        QVERIFY(!editor->hasMedia());
    }

    void uploadedBackground()
    {
        QVERIFY(decode(fixtures::encode(fixtures::flat(40, 30, Qt::red))));
        // A JPEG, because the bytes are compared below: they must be stored as read, not
        // converted.
        const QByteArray picture = fixtures::encode(fixtures::flat(300, 200, Qt::yellow), "JPG");
        dialogs->answers.push_back(FakeDialogs::chosen(writeFile("bg.jpg", picture)));
        media->importBackground();
        QTRY_COMPARE(editor->backgroundType(), BackgroundType::File);
        QCOMPARE(editor->backgroundBytes(), picture);
        // The first import had set the address of a built-in photo. An uploaded file replaces it,
        // so the address has to be emptied.
        QCOMPARE(editor->backgroundUrl(), QString());
        QCOMPARE(editor->mediaSize(), QSizeF(40, 30));
        QVERIFY(events.contains("import-background"));
        QVERIFY(!editor->session()->isImporting());

        // A file that is no picture leaves the background alone.
        dialogs->answers.push_back(FakeDialogs::chosen(writeFile("bg.png", "not a picture")));
        media->importBackground();
        QTRY_COMPARE(dialogs->notices.size(), 1);
        // The notice marks the end of the failed attempt; only then does the comparison show that
        // the earlier upload was kept.
        QCOMPARE(editor->backgroundBytes(), picture);
    }

    void demo()
    {
        bool ok = false, done = false;
        media->importer()->importDemo([&](bool result) {
            ok = result;
            done = true;
        });
        QTRY_VERIFY(done);
        QVERIFY(ok);
        // The demo brings a whole styled design, not just a picture, so every value below has to
        // come from importDemo: the test sets none itself.
        QCOMPARE(editor->mediaSize(), QSizeF(1600, 1000));
        QCOMPARE(editor->watermarkVisible(), false);
        // fromRgba reads the number as alpha, red, green, blue: fully opaque with 156, 39, 176.
        QCOMPARE(editor->shadowColor(), QColor::fromRgba(0xFF9C27B0));
        QCOMPARE(editor->shadowOpacity(), 40.0);
        QCOMPARE(editor->shadowBlur(), 10.0);
        QCOMPARE(editor->mediaScale(), 80.0);
        QCOMPARE(editor->mediaBorderWidth(), 0.0);
        QCOMPARE(editor->backgroundType(), BackgroundType::Url);
        QCOMPARE(editor->backgroundUrl(), BgUnsplashPhotosDefaultItems::demoBackground());
        QVERIFY(events.contains("import-demo"));
        // The shipped pictures are there.
        for (const QVariant &item : BgUnsplashPhotosDefaultItems::items()) {
            // An entry holds the addresses of a large and a small picture. resourcePath turns them
            // into the places of the built-in copies, and a missing or damaged one loads as a null
            // image.
            const QVariantMap map = item.toMap();
            QVERIFY(!QImage(BgUnsplashPhotosDefaultItems::resourcePath(map["regular"].toString())).isNull());
            QVERIFY(!QImage(BgUnsplashPhotosDefaultItems::resourcePath(map["thumb"].toString())).isNull());
        }
    }

    // QML, hotkeys and menus call the operations on MediaController by name.
    void operationsAreInvokable()
    {
        // Calls by name are resolved only at run time, so renaming a method would still compile.
        // The signatures have to be in Qt's normalised form, without const and reference, or
        // indexOfMethod returns -1.
        for (const char *signature :
             {"decodeMedia(QByteArray)", "importMedia()", "paste()", "droppedImage(QList<QUrl>)",
              "autoBackground()", "generateGradientBackground()", "importBackground()", "importDemo()",
              "exportDesign()", "copy()", "exportOriginalMedia()"})
            QVERIFY2(MediaController::staticMetaObject.indexOfMethod(signature) >= 0, signature);
        // Calls one of them for real, with the bytes alone and no callback, so the result can only
        // be seen in the editor.
        QVERIFY(
            QMetaObject::invokeMethod(media.get(), "decodeMedia",
                                      Q_ARG(QByteArray, fixtures::encode(fixtures::flat(12, 34, Qt::red)))));
        QTRY_COMPARE(editor->mediaSize(), QSizeF(12, 34));
    }
};

// The tests use the clipboard and images, so they need the graphical application object that this
// main() creates.
QTEST_MAIN(TstImport)
#include "tst_import.moc"
