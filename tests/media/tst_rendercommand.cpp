#include "MediaFixtures.h"
#include "app/RenderCommand.h"
#include "app/RenderOptions.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace vellumo;
using Background = RenderOptions::Background;

class TstRenderCommand : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    static RenderOptions parse(const QStringList &args)
    {
        QString error;
        const auto o = RenderOptions::parse(args, &error);
        return o ? *o : RenderOptions{};
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void defaultsAreTheImports()
    {
        const RenderOptions o = parse({"in.png", "-o", "out.png"});
        QCOMPARE(o.inputs, QStringList{"in.png"});
        QCOMPARE(o.output, QString("out.png"));
        QCOMPARE(o.quality, 100.0);
        QCOMPARE(o.canvas, QSizeF(4, 3));
        QCOMPARE(o.background, Background::BuiltInPhoto);
        QCOMPARE(o.photo, 1);
        QCOMPARE(o.scale, 90.0);
        QCOMPARE(o.radius, 25.0);
        QCOMPARE(o.border, 30.0);
        QCOMPARE(o.shadowOpacity, 30.0);
        QVERIFY(!o.filter);
        QVERIFY(o.watermarkVisible);
        QVERIFY(!o.watermark);
    }

    void options()
    {
        const RenderOptions o =
            parse({"a.png",  "b.png",    "-o",    "dir",        "-q",        "ultra",       "--canvas",
                   "16:9",   "-b",       "32",    "--scale=80", "--radius",  "0",           "--border",
                   "10",     "--shadow", "50,30", "--filter",   "no filter", "--watermark", "none",
                   "--tilt", "5,-3",     "-j",    "2"});
        QCOMPARE(o.inputs, (QStringList{"a.png", "b.png"}));
        QCOMPARE(o.quality, 200.0);
        QCOMPARE(o.canvas, QSizeF(16, 9));
        QCOMPARE(o.background, Background::Gradient);
        QCOMPARE(o.gradient, 32);
        QCOMPARE(o.scale, 80.0);
        QCOMPARE(o.radius, 0.0);
        QCOMPARE(o.border, 10.0);
        QCOMPARE(o.shadowOpacity, 50.0);
        QCOMPARE(o.shadowBlur, 30.0);
        QCOMPARE(o.shadowSpread, -10.0);
        QCOMPARE(o.filter.value_or(QString()), QString("No Filter")); // the filter's own name, any case
        QVERIFY(!o.watermarkVisible);
        QCOMPARE(o.tilt, QPointF(5, -3));
        QCOMPARE(o.jobs, 2);
        QCOMPARE(parse({"a", "-o", "b", "-b", "#123456"}).solid, QColor(0x12, 0x34, 0x56));
        QCOMPARE(parse({"a", "-o", "b", "-b", "auto"}).background, Background::Auto);
        QCOMPARE(parse({"a", "-o", "b", "-b", "photo:4"}).photo, 4);
        QCOMPARE(parse({"a", "-o", "b", "-b", "/some/picture.jpg"}).background, Background::Picture);
        QCOMPARE(parse({"a", "-o", "b", "--canvas", "original"}).canvas, QSizeF(0, 0));
        QCOMPARE(parse({"a", "-o", "b", "--canvas", "1200x630"}).canvas, QSizeF(1200, 630));
        QCOMPARE(parse({"a", "-o", "b", "--shadow", "none"}).shadowOpacity, 0.0);
    }

    // The help's example is a command that works: its options parse as printed.
    void helpExampleParses()
    {
        QString example;
        for (const QString &line : RenderOptions::helpText().split('\n')) {
            if (line.startsWith("Example: vellumo render "))
                example = line.mid(int(qstrlen("Example: vellumo render ")));
        }
        QVERIFY(!example.isEmpty());
        QString error;
        const auto o = RenderOptions::parse(example.split(' ', Qt::SkipEmptyParts), &error);
        QVERIFY2(o, qPrintable(error));
        QVERIFY(o->filter.has_value());
    }

    void badOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no input") << QStringList{"-o", "x.png"} << "no input";
        QTest::newRow("no output") << QStringList{"a.png"} << "no output";
        QTest::newRow("quality") << QStringList{"a", "-o", "b", "-q", "best"} << "unknown quality";
        QTest::newRow("scale out of range") << QStringList{"a", "-o", "b", "--scale", "99"} << "scale";
        QTest::newRow("gradient out of range") << QStringList{"a", "-o", "b", "-b", "66"} << "0 to 65";
        QTest::newRow("photo out of range") << QStringList{"a", "-o", "b", "-b", "photo:10"} << "1 to 9";
        QTest::newRow("small size") << QStringList{"a", "-o", "b", "--canvas", "10x10"} << "canvas size";
        QTest::newRow("filter") << QStringList{"a", "-o", "b", "--filter", "Nope"} << "unknown filter";
        QTest::newRow("tilt") << QStringList{"a", "-o", "b", "--tilt", "5"} << "bad tilt";
        QTest::newRow("missing value") << QStringList{"a", "-o"} << "needs a value";
        QTest::newRow("unknown") << QStringList{"a", "-o", "b", "--frobnicate", "1"} << "unknown option";
    }
    void badOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!RenderOptions::parse(args, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void helpNamesEveryOption()
    {
        const QString help = RenderOptions::helpText();
        for (const char *option : {"--output", "--quality", "--canvas", "--background", "--scale", "--radius",
                                   "--border", "--border-color", "--shadow", "--shadow-color", "--filter",
                                   "--watermark", "--tilt", "--jobs", "--list-filters", "--help"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }

    void rendersLikeAnImportAndExport_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("corner");
        // A 400 x 200 image: a 400 x 300 canvas; medium at scale 90 is a pixel ratio of 1.1.
        QTest::newRow("defaults") << QStringList{} << QSize(440, 330) << QColor();
        QTest::newRow("ultra, solid")
            << QStringList{"-q", "ultra", "-b", "#ff0000"} << QSize(840, 630) << QColor(255, 0, 0);
        QTest::newRow("original size, scale 80")
            << QStringList{"--canvas", "original", "--scale", "80", "-b", "navy"} << QSize(480, 240)
            << QColor("navy");
        QTest::newRow("gradient 0 starts pink")
            << QStringList{"-b", "0", "--canvas", "1000x1000"} << QSize(1100, 1100) << QColor();
    }
    void rendersLikeAnImportAndExport()
    {
        QFETCH(QStringList, extra);
        QFETCH(QSize, size);
        QFETCH(QColor, corner);
        const QString input =
            write("shot.png", fixtures::encode(fixtures::flat(400, 200, QColor(30, 90, 220))));
        const QString output = dir.filePath("out.png");
        const RenderOptions o = parse(QStringList{input, "-o", output} + extra);
        const QImage builtIn(":/vellumo/media/backgrounds/aurora.jpg");
        QVERIFY(!builtIn.isNull());
        const RenderCommand::Result r = RenderCommand::renderOne(
            input, output, o, [&] { return builtIn; }, {}, "Made in Vellumo", 1);
        QCOMPARE(r.code, RenderCommand::Success);
        const QImage image(output);
        QCOMPARE(image.size(), size);
        if (corner.isValid())
            QCOMPARE(image.pixelColor(1, 1), corner);
        else
            QVERIFY(qAlpha(image.pixel(1, 1)) == 255);
        // The middle of the canvas is the image.
        QCOMPARE(image.pixelColor(size.width() / 2, size.height() / 2), QColor(30, 90, 220));
    }

    void failures()
    {
        const QImage none;
        const RenderOptions o = parse({"x", "-o", "y"});
        QCOMPARE(
            RenderCommand::renderOne(dir.filePath("missing.png"), dir.filePath("o.png"), o, {}, none, "", 1)
                .code,
            RenderCommand::BadInput);
        const QString text = write("notes.png", "not a picture");
        const RenderCommand::Result notPicture =
            RenderCommand::renderOne(text, dir.filePath("o.png"), o, {}, none, "", 1);
        QCOMPARE(notPicture.code, RenderCommand::BadInput);
        QVERIFY(notPicture.message.contains("not a picture"));
        const QString input = write("ok.png", fixtures::encode(fixtures::flat(40, 20, Qt::red)));
        QCOMPARE(RenderCommand::renderOne(input, dir.filePath("no/such/dir/o.png"), o, {}, none, "", 1).code,
                 RenderCommand::BadOutput);
    }

    void outputNames()
    {
        QCOMPARE(RenderCommand::outputPathFor("/a/shot.png", "/out/x.png", false), QString("/out/x.png"));
        QCOMPARE(RenderCommand::outputPathFor("/a/shot.one.jpg", "/out", true),
                 QString("/out/shot.one-vellumo.png"));
    }

    // Inputs of the same name from different folders each get a picture of their own.
    void outputNamesOfARunAreDistinct_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("outputs");
        QTest::newRow("two folders") << QStringList{"a/x.png", "b/x.png"}
                                     << QStringList{"/out/x-vellumo.png", "/out/x-vellumo-2.png"};
        QTest::newRow("three and another") << QStringList{"a/x.png", "y.jpg", "b/x.jpg", "c/x.webp"}
                                           << QStringList{"/out/x-vellumo.png", "/out/y-vellumo.png",
                                                          "/out/x-vellumo-2.png", "/out/x-vellumo-3.png"};
        QTest::newRow("the same input twice")
            << QStringList{"x.png", "x.png"} << QStringList{"/out/x-vellumo.png", "/out/x-vellumo-2.png"};
        QTest::newRow("a name that looks counted")
            << QStringList{"x-vellumo-2.png", "a/x.png", "b/x.png"}
            << QStringList{"/out/x-vellumo-2-vellumo.png", "/out/x-vellumo.png", "/out/x-vellumo-2.png"};
    }
    void outputNamesOfARunAreDistinct()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, outputs);
        QCOMPARE(RenderCommand::outputPathsFor(inputs, "/out", true), outputs);
    }

    // What is not a regular file is neither read nor replaced, and the system says why a write failed.
    void inputsAndOutputsThatAreNoFiles()
    {
        const QImage none;
        const RenderOptions o = parse({"x", "-o", "y"});
        const RenderCommand::Result device =
            RenderCommand::renderOne("/dev/zero", dir.filePath("o.png"), o, {}, none, "", 1);
        QCOMPARE(device.code, RenderCommand::BadInput);
        QCOMPARE(device.message, QString("/dev/zero: not a regular file"));
        QVERIFY(!QFile::exists(dir.filePath("o.png")));

        const QString input = write("ok.png", fixtures::encode(fixtures::flat(40, 20, Qt::red)));
        const QString fifo = dir.filePath("out.fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const RenderCommand::Result pipe = RenderCommand::renderOne(input, fifo, o, {}, none, "", 1);
        QCOMPARE(pipe.code, RenderCommand::BadOutput);
        QCOMPARE(pipe.message, fifo + ": not a regular file; not replaced");
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());

        struct rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit limited = old;
        limited.rlim_cur = 64;
        auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const RenderCommand::Result full =
            RenderCommand::renderOne(input, dir.filePath("full.png"), o, {}, none, "", 1);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, previousHandler);
        QCOMPARE(full.code, RenderCommand::BadOutput);
        QCOMPARE(full.message,
                 dir.filePath("full.png") + ": " + QString::fromLocal8Bit(std::strerror(EFBIG)));
        QVERIFY(!QFile::exists(dir.filePath("full.png")));
    }
    // The media and watermark panels' fields and the canvas presets, as the command line takes them.
    void layoutOptions()
    {
        const RenderOptions o = parse({"a",
                                       "-o",
                                       "b",
                                       "--align",
                                       "top-right",
                                       "--opacity",
                                       "40",
                                       "--rotation",
                                       "-32",
                                       "--turns",
                                       "-3",
                                       "--hide-media",
                                       "--watermark-position",
                                       "topCenter",
                                       "--shadow-distance",
                                       "0",
                                       "--shadow-spread",
                                       "-20",
                                       "--shadow-blur",
                                       "150",
                                       "--shadow-opacity",
                                       "5",
                                       "--canvas",
                                       "ig-story"});
        QCOMPARE(o.alignment, QPointF(1, -1));
        QCOMPARE(o.opacity, 40.0);
        QCOMPARE(o.rotation, -32.0);
        QCOMPARE(o.quarterTurns, -3);
        QVERIFY(!o.mediaVisible);
        QCOMPARE(o.watermarkAlignment, QPointF(0, -1));
        QCOMPARE(o.shadowDistance, 0.0);
        QCOMPARE(o.shadowSpread, -20.0);
        QCOMPARE(o.shadowBlur, 150.0);
        QCOMPARE(o.shadowOpacity, 5.0);
        QCOMPARE(o.canvas, QSizeF(1080, 1920));
        const RenderOptions defaults = parse({"a", "-o", "b"});
        QCOMPARE(defaults.alignment, QPointF(0, 0));
        QCOMPARE(defaults.watermarkAlignment, QPointF(-1, 1));
        QVERIFY(defaults.mediaVisible);
        QCOMPARE(parse({"a", "-o", "b", "--canvas", "YT-Banner"}).canvas, QSizeF(2048, 1152));
        const QString help = RenderOptions::helpText();
        for (const char *option :
             {"--align", "--opacity", "--rotation", "--turns", "--hide-media", "--watermark-position",
              "--shadow-distance", "--shadow-spread", "--shadow-blur", "--shadow-opacity", "ig-story"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }

    void badLayoutOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("alignment") << QStringList{"a", "-o", "b", "--align", "middle"} << "unknown alignment";
        QTest::newRow("watermark beside the image")
            << QStringList{"a", "-o", "b", "--watermark-position", "centerLeft"}
            << "unknown watermark position";
        QTest::newRow("opacity") << QStringList{"a", "-o", "b", "--opacity", "10"} << "opacity";
        QTest::newRow("rotation") << QStringList{"a", "-o", "b", "--rotation", "181"} << "rotation";
        QTest::newRow("turns") << QStringList{"a", "-o", "b", "--turns", "1.5"} << "whole number";
        QTest::newRow("spread") << QStringList{"a", "-o", "b", "--shadow-spread", "-21"} << "shadow-spread";
        QTest::newRow("preset") << QStringList{"a", "-o", "b", "--canvas", "ig-nothing"} << "bad canvas";
    }
    void badLayoutOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!RenderOptions::parse(args, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void rendersLayoutOptions_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("middle");
        // A 400 x 200 image in blue over navy, medium quality at scale 90: pixel ratio 1.1.
        QTest::newRow("preset") << QStringList{"--canvas", "ig-story"} << QSize(1188, 2112)
                                << QColor(30, 90, 220);
        QTest::newRow("a quarter turn, original size")
            << QStringList{"--turns", "1", "--canvas", "original"} << QSize(220, 440) << QColor(30, 90, 220);
        QTest::newRow("four turns") << QStringList{"--turns", "4", "--canvas", "original"} << QSize(440, 220)
                                    << QColor(30, 90, 220);
        QTest::newRow("hidden image") << QStringList{"--hide-media"} << QSize(440, 330) << QColor("navy");
    }
    void rendersLayoutOptions()
    {
        QFETCH(QStringList, extra);
        QFETCH(QSize, size);
        QFETCH(QColor, middle);
        const QString input =
            write("shot.png", fixtures::encode(fixtures::flat(400, 200, QColor(30, 90, 220))));
        const QString output = dir.filePath("layout.png");
        const RenderOptions o = parse(QStringList{input, "-o", output, "-b", "navy"} + extra);
        const RenderCommand::Result r = RenderCommand::renderOne(input, output, o, {}, {}, "", 1);
        QCOMPARE(r.code, RenderCommand::Success);
        const QImage image(output);
        QCOMPARE(image.size(), size);
        QCOMPARE(image.pixelColor(size.width() / 2, size.height() / 2), middle);
    }
};

QTEST_MAIN(TstRenderCommand)
#include "tst_rendercommand.moc"
