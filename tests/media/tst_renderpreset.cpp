/*
 * Checks that rendering from the command line gives what the window exports for the same preset or
 * project. The command side goes through render(), which parses arguments, loads the preset and
 * renders one input to a file; the window side goes through an EditorController whose design
 * exported() turns into an image, and the tests compare the two pixel by pixel. Other tests cover
 * which options override a preset, how a preset is found by name, and which presets or projects
 * must leave no output file. Tests with rows get them from the slot of the same name ending in
 * _data. Input and output files go through the shared member run, so a test that expects no output
 * first removes what an earlier render may have left.
 */
#include "MediaFixtures.h"
#include "RenderRun.h"
#include "app/cli/RenderCommand.h"
#include "app/cli/RenderOptions.h"
#include "design/DesignFields.h"
#include "design/EditorController.h"
#include "design/PresetStore.h"
#include "design/ProjectFile.h"
#include "media/BgUnsplashPhotosDefaultItems.h"
#include "media/ExportService.h"
#include "media/ImportService.h"
#include "media/PictureResolver.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace vellumo;

namespace {

// A style far from the defaults in every group of fields.
Design styled()
{
    // Later tests depend on these values. Scale 70 gives the pixel ratio (100 - 70 + 100) / 100 =
    // 1.3, so the 1200 x 900 canvas renders as 1560 x 1170, and the solid and frame colours are
    // looked for in the rendered pixels. Changing one here means changing the expected numbers
    // there.
    Design d;
    d.mediaScale = 70;
    d.mediaRadius = 60;
    d.mediaBorderWidth = 12;
    d.mediaBorderColor = QColor::fromRgba(0xFFFFCC00);
    d.mediaRotation = -8;
    d.mediaTilt = QPointF(30, -20);
    d.mediaAlignment = QPointF(-1, 0);
    d.shadowColor = QColor::fromRgba(0xFF9C27B0);
    d.shadowOpacity = 60;
    d.shadowBlur = 14;
    d.backgroundType = BackgroundType::Solid;
    d.solidColor = QColor::fromRgba(0xFF204060);
    d.backgroundRadius = 40;
    d.backgroundBorderWidth = 6;
    d.watermarkText = QStringLiteral("preset mark");
    d.watermarkAlignment = QPointF(1, -1);
    d.canvasSize = QSizeF(1200, 900);
    return d;
}

} // namespace

// `vellumo render --preset`: the same preset files and the same application as the window's.
class TstRenderPreset : public QObject {
    Q_OBJECT
    testsupport::RenderRun run;

    // The command for one input, as run() does it but inside this test's application.
    static int render(const QStringList &args)
    {
        QString error;
        std::optional<RenderOptions> o = RenderOptions::parse(args, &error);
        // The order matters: an empty result from parse() short-circuits, so loadPreset() is
        // reached only with real options. Either failure returns before renderOne(), which is why
        // a refused preset leaves no output file. A run without --preset also passes through here
        // and has to succeed, as the project test shows.
        if (!o || !RenderCommand::loadPreset(*o, &error))
            return RenderCommand::BadInput;
        // Loaded before the call and handed over through a lambda that refers to this local, which
        // therefore has to outlive renderOne().
        const QImage builtIn(
            BgUnsplashPhotosDefaultItems::resourcePath(BgUnsplashPhotosDefaultItems::firstRegular()));
        return RenderCommand::renderOne(
                   o->inputs.first(), o->output, *o, [&] { return builtIn; }, {}, "Made in Vellumo", 1)
            .code;
    }

    // What the window exports (medium quality) of the editor's design; built-in photos as the window's
    // picture resolver gives them.
    static QImage exported(EditorController &editor)
    {
        // The design arrives as a const reference, so a copy is resolved and only its background
        // picture is returned. The error text is dropped.
        editor.setPictureSource([](const Design &design) {
            Design resolved = design;
            QString error;
            PictureResolver::resolveHere(resolved, &error);
            return resolved.pictures.background;
        });
        ExportService exporter(&editor, nullptr);
        std::optional<QByteArray> png;
        bool done = false;
        // The result comes through a callback that writes to the two locals. An empty optional is
        // also a result, so done is tracked apart from png.
        exporter.convert([&](std::optional<QByteArray> b) {
            png = b;
            done = true;
        });
        // qWaitFor keeps the event loop running for up to 20 seconds while the export finishes. A
        // timeout or an empty result gives a null image, which callers check before comparing
        // pixels.
        if (!QTest::qWaitFor([&] { return done; }, 20000) || !png)
            return {};
        return QImage::fromData(*png);
    }

    // What the window shows after importing `bytes` and applying the preset, exported at medium.
    static QImage windowRender(const QByteArray &bytes, const Preset &preset)
    {
        EditorController editor;
        // The same text that render() passes to renderOne(); if they differed, the two sides would
        // not start from the same watermark setting.
        editor.setConfiguredWatermarkText(QStringLiteral("Made in Vellumo"));
        const ImportService::Decoded decoded = ImportService::decode(bytes);
        // The media and the starting background go in first because applyTo() below builds on the
        // editor's current design. Applying the preset earlier would leave these calls to change
        // the design after it. The starting photo is the one render() supplies too.
        ImportService::applyMedia(&editor, bytes, decoded);
        editor.setBackgroundUrl(BgUnsplashPhotosDefaultItems::firstRegular());
        editor.setBackgroundType(BackgroundType::Url);
        editor.setDesign(preset.applyTo(editor.design(), decoded.borderColor));
        return exported(editor);
    }

private slots:
    // Runs once before the other tests and switches Qt's standard paths to test locations, so it
    // has to come before anything is stored under them.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void parsing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QStringList>("overrides");
        QTest::newRow("alone") << QStringList{"--preset", "Blue"} << "Blue" << QStringList{};
        QTest::newRow("short, inline") << QStringList{"-p", "a b"} << "a b" << QStringList{};
        QTest::newRow("options before it")
            << QStringList{"--scale", "50", "--preset=x.json"} << "x.json" << QStringList{};
        // Only option names are recorded, spelled as typed and in order: -b stays -b, and the
        // values 50, red and ultra are left out. A switch without a value, --hide-media, counts as
        // well.
        QTest::newRow("options after it")
            << QStringList{"--preset", "x", "--scale", "50", "-b", "red", "--hide-media", "-q", "ultra"}
            << "x" << QStringList{"--scale", "-b", "--hide-media", "-q"};
        // Overrides are counted from the last preset. --scale follows x but precedes y, so the
        // list ends up empty.
        QTest::newRow("the later preset")
            << QStringList{"-p", "x", "--scale", "50", "-p", "y"} << "y" << QStringList{};
    }

    void parsing()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, preset);
        QFETCH(QStringList, overrides);
        QString error;
        const RenderOptions o = run.parse(QStringList{"in.png", "-o", "out.png"} + args, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(o.preset, preset);
        QCOMPARE(o.presetOverrides, overrides);
    }

    void badPreset()
    {
        QString error;
        // Parsing itself refuses a --preset with no value, and on the next line one that is only a
        // blank.
        QVERIFY(!RenderOptions::parse({"in.png", "-o", "o.png", "--preset"}, &error));
        QVERIFY(!RenderOptions::parse({"in.png", "-o", "o.png", "--preset", " "}, &error));
        QVERIFY(RenderOptions::helpText().contains("--preset NAME|FILE"));
    }

    // Every design option names fields that exist, so an option after a preset always takes its field back.
    void optionFieldsExist()
    {
        // The help text serves as the list of options. Splitting on commas and equals signs as
        // well as spaces frees an option from the punctuation around it, and words that do not
        // begin with two dashes are skipped.
        for (const QString &option : RenderOptions::helpText().split(QRegularExpression("[\\s,=]+"))) {
            if (!option.startsWith("--"))
                continue;
            for (const QString &field : RenderOptions::designFieldsOf(option))
                QVERIFY2(DesignFields::find(field), qPrintable(option + ": " + field));
        }
        // An option with no design fields passes the loop unchecked, so this makes sure that the
        // lookup returns something at all. The next line covers the short spellings, which the
        // loop skips.
        QVERIFY(!RenderOptions::designFieldsOf("--scale").isEmpty());
        QCOMPARE(RenderOptions::designFieldsOf("-b"), RenderOptions::designFieldsOf("--background"));
    }

    void sameAsTheWindow_data()
    {
        QTest::addColumn<bool>("builtInPhoto");
        QTest::newRow("solid") << false;
        QTest::newRow("built-in photo") << true;
    }

    // The command renders a screenshot with a preset to the pixels the window exports after importing the
    // same screenshot and applying the same preset.
    void sameAsTheWindow()
    {
        QFETCH(bool, builtInPhoto);
        Design style = styled();
        style.filter = QStringLiteral("Amaro");
        if (builtInPhoto) {
            style.backgroundType = BackgroundType::Url;
            style.backgroundUrl =
                BgUnsplashPhotosDefaultItems::items().at(3).toMap().value("regular").toString();
        }
        // The preset is made from a design that has an image, with the canvas as wide as that
        // image: 1600 against 1600, at 4 : 3. The media bytes are only a placeholder, since the
        // preset is applied to another screenshot.
        Design source = style;
        source.mediaType = MediaType::File;
        source.mediaBytes = "x";
        source.mediaSize = QSizeF(1600, 1000);
        source.canvasSize = QSizeF(1600, 1200);
        const Preset preset = Preset::fromDesign("Look", source, std::nullopt);
        // The size expected below rests on this. The canvas is worked out again from the new
        // screenshot: 500 wide at 4 : 3 is 500 x 375, and times 1.3 that is 650 x 487.5, rounded
        // to 488.
        QVERIFY(preset.canvasFollowsImage);
        const QString presetFile = run.write("look.json", preset.toJson());

        const QByteArray shot = fixtures::encode(fixtures::twoColours(500, 300));
        const QString input = run.write("shot.png", shot);
        const QString output = run.filePath("cli.png");
        QCOMPARE(render({input, "-o", output, "--preset", presetFile}), 0);
        const QImage cli(output);
        const QImage window = windowRender(shot, preset);
        QVERIFY(!window.isNull());
        // 500 wide, 4 : 3, at the pixel ratio (100 - 70 + 100) / 100.
        QCOMPARE(cli.size(), QSize(650, 488));
        // QImage's comparison also takes the pixel format into account, so both images are brought
        // to one format first and a differing file format cannot fail the test.
        QCOMPARE(cli.convertToFormat(QImage::Format_ARGB32), window.convertToFormat(QImage::Format_ARGB32));
        // The style is there: the filter turned the image's blue.
        QVERIFY(cli.pixelColor(cli.width() / 3, cli.height() / 2) != QColor(30, 90, 220));
    }

    // Options after the preset change their fields; those before it are the preset's.
    void optionsAfterThePreset()
    {
        const QString presetFile =
            run.write("p.json", Preset::fromDesign("P", styled(), std::nullopt).toJson());
        const QString input = run.writeFlat("in.png");
        const QString before = run.filePath("before.png"), after = run.filePath("after.png");
        // The same two options appear in both runs and only their place changes. Here they come
        // before the preset, so its scale of 70 and its own background win.
        QCOMPARE(render({input, "-o", before, "-b", "#ff0000", "--scale", "90", "--preset", presetFile}), 0);
        QCOMPARE(render({input, "-o", after, "--preset", presetFile, "-b", "#ff0000", "--scale", "90",
                         "--canvas", "1000x500"}),
                 0);
        const QImage a(before), b(after);
        // Before: the preset's colour, its absolute 1200 x 900 canvas at scale 70.
        QCOMPARE(a.size(), QSize(1560, 1170));
        // A point near the left edge at half height, where the background is expected to show
        // beside the media.
        QCOMPARE(a.pixelColor(30, a.height() / 2), QColor::fromRgba(0xFF204060));
        // After: red, scale 90 and the given canvas; the rest is still the preset's (its frame colour).
        QCOMPARE(b.size(), QSize(1100, 550));
        // With scale 90 the ratio is (100 - 90 + 100) / 100 = 1.1, which turns the 1000 x 500
        // canvas into 1100 x 550.
        QCOMPARE(b.pixelColor(30, b.height() / 2), QColor(255, 0, 0));
        // The media is rotated and tilted, so the whole middle row is searched for one pixel of
        // exactly the frame colour instead of testing a fixed point.
        bool frame = false;
        for (int x = 0; x < b.width(); ++x)
            frame = frame || b.pixelColor(x, b.height() / 2) == QColor::fromRgba(0xFFFFCC00);
        QVERIFY(frame);
    }

    void presetByName()
    {
        QString error;
        // Saved through the store and then asked for by name alone. The 1560 x 1170 result shows
        // that the stored style was used.
        QVERIFY(PresetStore().save(Preset::fromDesign("By Name", styled(), std::nullopt), &error));
        const QString input = run.writeFlat("n.png");
        const QString output = run.filePath("named.png");
        QCOMPARE(render({input, "-o", output, "--preset", "By Name"}), 0);
        QCOMPARE(QImage(output).size(), QSize(1560, 1170));
    }

    void projectRendersAsSaved_data()
    {
        QTest::addColumn<bool>("builtInPhoto");
        QTest::newRow("uploaded picture") << false;
        QTest::newRow("built-in photo") << true;
    }

    // `vellumo render project.vellumo` gives the pixels the window exports of the design it was saved
    // from; a damaged project writes nothing.
    void projectRendersAsSaved()
    {
        QFETCH(bool, builtInPhoto);
        EditorController editor;
        const QByteArray shot = fixtures::encode(fixtures::twoColours(420, 260));
        ImportService::applyMedia(&editor, shot, ImportService::decode(shot));
        Design d = editor.design();
        d.mediaScale = 66;
        d.mediaTilt = QPointF(-25, 14);
        d.filter = QStringLiteral("Amaro");
        d.watermarkText = QStringLiteral("saved");
        if (builtInPhoto) {
            d.backgroundType = BackgroundType::Url;
            d.backgroundUrl = BgUnsplashPhotosDefaultItems::items().at(2).toMap().value("regular").toString();
        } else {
            d.backgroundType = BackgroundType::File;
            d.backgroundBytes = fixtures::encode(fixtures::flat(90, 60, QColor(120, 30, 160)), "JPEG");
        }
        editor.setDesign(d);
        Project project;
        // Read back from the editor instead of using d, so the project file and the window export
        // start from the same design.
        project.design = editor.design();
        const QString path = run.write("design.vellumo", project.toBytes());
        const QString output = run.filePath("project.png");
        QCOMPARE(render({path, "-o", output}), 0);
        const QImage window = exported(editor);
        QVERIFY(!window.isNull());
        QCOMPARE(QImage(output).convertToFormat(QImage::Format_ARGB32),
                 window.convertToFormat(QImage::Format_ARGB32));

        QByteArray damaged = project.toBytes();
        // One missing byte at the end must be enough for the project to be refused.
        damaged.chop(1);
        const QString bad = run.write("damaged.vellumo", damaged);
        // The successful render above wrote this same path, so without the removal the final check
        // would find the old file.
        QFile::remove(output);
        QCOMPARE(render({bad, "-o", output}), int(RenderCommand::BadInput));
        QVERIFY(!QFile::exists(output));
    }

    // A missing, damaged or newer preset, or one whose photo is on the network, writes nothing.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("json");
        const QByteArray good = Preset::fromDesign("P", styled(), std::nullopt).toJson();
        QJsonObject newer = QJsonDocument::fromJson(good).object();
        newer["version"] = 7;
        QJsonObject network = QJsonDocument::fromJson(good).object();
        // toObject() returns a copy, so the changed object has to be put back into its parent
        // below or the edit would be lost.
        QJsonObject d = network["design"].toObject();
        d["backgroundType"] = "url";
        d["backgroundUrl"] = "https://images.example/photo.jpg";
        network["design"] = d;
        QTest::newRow("damaged") << good.left(40);
        QTest::newRow("newer") << QJsonDocument(newer).toJson();
        QTest::newRow("network photo") << QJsonDocument(network).toJson();
        // Bad values are the preset's fault (exit 3), found before anything is rendered or encoded.
        auto with = [&good](const char *field, const QJsonValue &value) {
            // Parsed afresh on each call, so every row differs from the good preset only by its
            // own change.
            QJsonObject root = QJsonDocument::fromJson(good).object();
            QJsonObject design = root["design"].toObject();
            design[field] = value;
            // The good preset has a solid background, so the type is switched too; otherwise the
            // row would not be about a photo.
            if (QByteArray(field) == "backgroundUrl")
                design["backgroundType"] = "url";
            root["design"] = design;
            return QJsonDocument(root).toJson();
        };
        QTest::newRow("missing built-in photo") << with("backgroundUrl", "qrc:/no/such/photo.jpg");
        QTest::newRow("scale of 250") << with("mediaScale", 250);
        QTest::newRow("frame of 30000") << with("mediaBorderWidth", 30000);
    }

    void refused()
    {
        QFETCH(QByteArray, json);
        const QString presetFile = run.write("bad.json", json);
        const QString input = run.writeFlat("r.png");
        const QString output = run.filePath("refused.png");
        // All rows share this path, so a file left by one row must not count against the next.
        QFile::remove(output);
        QCOMPARE(render({input, "-o", output, "--preset", presetFile}), int(RenderCommand::BadInput));
        QVERIFY(!QFile::exists(output));
        // A name that matches no preset gets the same exit code as a bad file.
        QCOMPARE(render({input, "-o", output, "--preset", "no such preset"}), int(RenderCommand::BadInput));
    }
};

// The class is declared in this source file, so its moc output has to be included below for the
// Q_OBJECT parts to be defined.
QTEST_MAIN(TstRenderPreset)
#include "tst_renderpreset.moc"
