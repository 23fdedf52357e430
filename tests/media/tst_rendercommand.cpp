/*
 * Checks the command-line render from its argument list to the pixels of the written picture.
 * Arguments become a RenderOptions, either through the shared `run` helper or through
 * RenderOptions::parse where the error text matters; the options then go with explicit input and
 * output paths to RenderCommand::renderOne, whose result code and decoded file are compared. Qt
 * Test calls each function ending in _data first and then runs the function of the same name once
 * per row. Expected sizes and sample points are canvas pixels times the output's pixel ratio, so a
 * 400 x 300 canvas at 1.1 is read as 440 x 330.
 */
#include "RenderRun.h"
#include "app/cli/RenderCommand.h"
#include "app/cli/RenderOptions.h"

#include <QDir>
#include <QFile>
#include <QLineF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace vellumo;
using Background = RenderOptions::Background;

namespace {

// A filled magenta rectangle from `from` to `to`, canvas pixels: easy to find among the image's colours.
Annotation magentaBox(QPointF from, QPointF to)
{
    Annotation box;
    box.kind = AnnotationKind::Rectangle;
    // The two points are opposite corners in canvas pixels, so the tests scale them before
    // sampling: a box from (10, 10) to (60, 60) covers output pixels 11 to 66 on both axes at a
    // pixel ratio of 1.1.
    box.points = {from, to};
    box.paint = {Qt::magenta, 0, true};
    return box;
}

} // namespace

// One `run` serves all the tests of the object, so they share its file names. A test that asserts
// a file's absence depends on no earlier test having written that name: `o.png` is used just for
// renders that are expected to fail.
class TstRenderCommand : public QObject {
    Q_OBJECT
    testsupport::RenderRun run;

private slots:
    // Runs once before the first test. Test mode points QStandardPaths at separate test locations,
    // so the user's own settings and data neither change the results nor get changed by them.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Just an input and an output are given, so the other fields show what the parser starts from.
    // The optional fields tell "not given" from a value: the canvas is empty here, while `--canvas
    // original` in options() sets it to 0 x 0.
    void defaultsAreTheImports()
    {
        const RenderOptions o = run.parse({"in.png", "-o", "out.png"});
        QCOMPARE(o.inputs, QStringList{"in.png"});
        QCOMPARE(o.output, QString("out.png"));
        QCOMPARE(o.quality, 100.0);
        QVERIFY(!o.canvas); // the import's canvas for the image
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

    // One long command line mixes the accepted spellings: short and long options, a value as its
    // own argument and one joined with `=`, two inputs before the output, and a filter name in
    // lower case. The one-line checks after it each try another form of a single option.
    void options()
    {
        const RenderOptions o =
            run.parse({"a.png",  "b.png",    "-o",    "dir",        "-q",        "ultra",       "--canvas",
                       "16:9",   "-b",       "32",    "--scale=80", "--radius",  "0",           "--border",
                       "10",     "--shadow", "50,30", "--filter",   "no filter", "--watermark", "none",
                       "--tilt", "5,-3",     "-j",    "2"});
        QCOMPARE(o.inputs, (QStringList{"a.png", "b.png"}));
        // The quality name is stored as a number: `ultra` becomes 200, against the 100 that
        // defaultsAreTheImports() finds without the option.
        QCOMPARE(o.quality, 200.0);
        // A ratio is kept as the bare pair 16 x 9 and not turned into pixels while parsing. The
        // same field holds a pixel size for `1200x630` and 0 x 0 for `original`, so code reading
        // it has to tell the three apart.
        QCOMPARE(o.canvas.value_or(QSizeF()), QSizeF(16, 9));
        QCOMPARE(o.background, Background::Gradient);
        QCOMPARE(o.gradient, 32);
        QCOMPARE(o.scale, 80.0);
        QCOMPARE(o.radius, 0.0);
        QCOMPARE(o.border, 10.0);
        // `--shadow 50,30` sets two fields at once, opacity and then blur. The spread is not among
        // the arguments and comes out as -10.
        QCOMPARE(o.shadowOpacity, 50.0);
        QCOMPARE(o.shadowBlur, 30.0);
        QCOMPARE(o.shadowSpread, -10.0);
        QCOMPARE(o.filter.value_or(QString()), QString("No Filter")); // the filter's own name, any case
        QVERIFY(!o.watermarkVisible);
        QCOMPARE(o.tilt, QPointF(5, -3));
        QCOMPARE(o.jobs, 2);
        // The text after `-b` decides the kind of background: a small number is a gradient preset,
        // a `#` value a solid colour, `auto` and `photo:N` are words of their own, and a path is
        // taken as a picture. The path need not exist for parsing to succeed.
        QCOMPARE(run.parse({"a", "-o", "b", "-b", "#123456"}).solid, QColor(0x12, 0x34, 0x56));
        QCOMPARE(run.parse({"a", "-o", "b", "-b", "auto"}).background, Background::Auto);
        QCOMPARE(run.parse({"a", "-o", "b", "-b", "photo:4"}).photo, 4);
        QCOMPARE(run.parse({"a", "-o", "b", "-b", "/some/picture.jpg"}).background, Background::Picture);
        QCOMPARE(run.parse({"a", "-o", "b", "--canvas", "original"}).canvas.value_or(QSizeF()), QSizeF(0, 0));
        QCOMPARE(run.parse({"a", "-o", "b", "--canvas", "1200x630"}).canvas.value_or(QSizeF()),
                 QSizeF(1200, 630));
        QCOMPARE(run.parse({"a", "-o", "b", "--shadow", "none"}).shadowOpacity, 0.0);
    }

    // The help's example is a command that works: its options parse as printed.
    void helpExampleParses()
    {
        // Takes the command out of the help text itself, so a change to the help is tested without
        // a copy to keep in step. If several lines began with the prefix, the last one would be
        // used.
        QString example;
        for (const QString &line : RenderOptions::helpText().split('\n')) {
            if (line.startsWith("Example: vellumo render "))
                example = line.mid(int(qstrlen("Example: vellumo render ")));
        }
        QVERIFY(!example.isEmpty());
        QString error;
        // The split is on plain spaces and knows nothing of shell quoting, so the printed example
        // must not contain a value with a space in it: such a value would reach the parser in
        // pieces with its quotes still on.
        const auto o = RenderOptions::parse(example.split(' ', Qt::SkipEmptyParts), &error);
        QVERIFY2(o, qPrintable(error));
        // Also requires the example to use a filter, so the check covers a name that has to be
        // found and not just numbers.
        QVERIFY(o->filter.has_value());
    }

    // Each message is a fragment that must occur somewhere in the error, so the wording around it
    // may change freely. The ranges are probed just past their ends: gradient 66 where 65 is the
    // last, photo 10 where 9 is the last.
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
        // The last four rows end the command line with the option itself, where "unknown" and
        // "needs a value" are easily confused. An option that does not exist must be called
        // unknown even though nothing follows it, and a known one must be told it lacks its value.
        QTest::newRow("unknown, last")
            << QStringList{"a", "-o", "b", "--bogus"} << "unknown option '--bogus'";
        QTest::newRow("short value option, last")
            << QStringList{"a", "-o", "b", "-q"} << "option -q needs a value";
        QTest::newRow("value option of a list, last")
            << QStringList{"a", "-o", "b", "--shadow-blur"} << "option --shadow-blur needs a value";
        // `--shadow-` is the beginning of several real options, such as `--shadow-blur`. Names
        // must match whole, or this would be reported as a known option without its value.
        QTest::newRow("prefix of a value option, last")
            << QStringList{"a", "-o", "b", "--shadow-"} << "unknown option '--shadow-'";
    }
    void badOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QString error;
        // A refused command line gives an empty optional and fills the error text; both halves are
        // checked, since the user sees just the text.
        QVERIFY(!RenderOptions::parse(args, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // The manual page's list and the help come from one table: every option the help names has its
    // entry on the page, and the page's text starts no line a roff request could be read from.
    void manualListsTheHelpsOptions()
    {
        const QString manual = RenderOptions::manualText();
        // Matches a long option at the start of the trimmed line or after a comma and a space, so
        // `-o, --output` yields `--output`, while a `--name` mentioned after an ordinary word of
        // the description is passed over.
        static const QRegularExpression option("(?:^|, )(--[a-z-]+)");
        int listed = 0;
        for (const QString &line : RenderOptions::helpText().split('\n')) {
            // Keeps the lines that introduce an option: two spaces and a dash, or six spaces and
            // two dashes when there is no short form. Other lines, such as wrapped descriptions,
            // are skipped.
            if (!line.startsWith("  -") && !line.startsWith("      --"))
                continue;
            for (auto m = option.globalMatch(line.trimmed()); m.hasNext(); ++listed) {
                QString name = m.next().captured(1);
                // In roff a literal minus is written `\-` and bold text stands between `\fB` and
                // `\fR`, so `--tilt` has to appear on the page as `\fB\-\-tilt\fR`. The replace
                // changes `name` in place, which is why it is not const.
                const QString entry = "\\fB" + name.replace("-", "\\-") + "\\fR";
                QVERIFY2(manual.contains(entry), qPrintable(entry));
            }
        }
        // Without this count the loop would pass just as well if the help's layout changed and no
        // line matched at all.
        QCOMPARE_GT(listed, 30);
        // A roff line that begins with a dot or an apostrophe is a request, not text. The two
        // requests the page uses are allowed; a description wrapped so that such a character came
        // first would be swallowed by the formatter and fails here.
        for (const QString &line : manual.split('\n', Qt::SkipEmptyParts)) {
            if (line.startsWith('.') || line.startsWith('\''))
                QVERIFY2(line == ".TP" || line == ".br", qPrintable(line));
        }
        // Catches a long option mentioned inside a description as well: with the dashes escaped,
        // two plain ones in a row cannot occur.
        QVERIFY(!manual.contains("--"));
    }

    // The list is written out here by hand, so an option dropped from the help is noticed. The
    // option's name is the failure message, which tells the one that is absent.
    void helpNamesEveryOption()
    {
        const QString help = RenderOptions::helpText();
        for (const char *option :
             {"--output", "--quality", "--canvas", "--background", "--scale", "--radius", "--border",
              "--border-color", "--shadow", "--shadow-color", "--filter", "--watermark", "--tilt", "--jobs",
              "--list-filters", "--help", "--annotations"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }

    // An invalid QColor in the `corner` column means that the exact colour is not compared; those
    // rows check just that the corner is opaque, as a photo or a gradient has no single colour to
    // name there.
    void rendersLikeAnImportAndExport_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("corner");
        // A 400 x 200 image: a 400 x 300 canvas; medium at scale 90 is a pixel ratio of 1.1.
        QTest::newRow("defaults") << QStringList{} << QSize(440, 330) << QColor();
        // The sizes in this table fit a pixel ratio of quality / 100 + (100 - scale) / 100. Ultra
        // at scale 90 is 2 + 0.1 = 2.1, so the 400 x 300 canvas gives 840 x 630.
        QTest::newRow("ultra, solid")
            << QStringList{"-q", "ultra", "-b", "#ff0000"} << QSize(840, 630) << QColor(255, 0, 0);
        // With `original` the canvas is the image's own 400 x 200 and not the import's 400 x 300.
        // Scale 80 raises the ratio to 1 + 0.2 = 1.2, hence 480 x 240.
        QTest::newRow("original size, scale 80")
            << QStringList{"--canvas", "original", "--scale", "80", "-b", "navy"} << QSize(480, 240)
            << QColor("navy");
        QTest::newRow("gradient 0 starts pink")
            << QStringList{"-b", "0", "--canvas", "1000x1000"} << QSize(1100, 1100) << QColor();
    }
    // Goes through the whole path of one picture: write an input, parse the row's options, render
    // and read the file back. `extra` comes last on the command line, after the input and the
    // output.
    void rendersLikeAnImportAndExport()
    {
        QFETCH(QStringList, extra);
        QFETCH(QSize, size);
        QFETCH(QColor, corner);
        const QString input = run.writeFlat("shot.png");
        const QString output = run.filePath("out.png");
        const RenderOptions o = run.parse(QStringList{input, "-o", output} + extra);
        // The built-in photo is handed to renderOne through a callback instead of being loaded
        // there. Checking it for null first makes an absent resource fail here and not as an odd
        // background later.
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

    // The background's frame and the gradient's shape, as the background panels set them.
    void backgroundOptions()
    {
        // Alignments are points in a box from -1 to 1 with y growing downwards. The default
        // gradient therefore runs from (-1, 1), the bottom left, to (1, -1), the top right, and
        // (0, 0) is the middle.
        const RenderOptions defaults = run.parse({"a", "-o", "b"});
        QCOMPARE(defaults.radial, false);
        QCOMPARE(defaults.gradientFrom, QPointF(-1, 1));
        QCOMPARE(defaults.gradientTo, QPointF(1, -1));
        QCOMPARE(defaults.radialCenter, QPointF(0, 0));
        QCOMPARE(defaults.radialRadius, 50.0);
        QCOMPARE(defaults.backgroundBorder, 0.0);
        QVERIFY(!defaults.backgroundBorderColor);
        QCOMPARE(defaults.backgroundRadius, 0.0);
        QVERIFY(defaults.backgroundVisible);

        // Names are accepted in several spellings: `Radial` with a capital, `top-left` with a dash
        // and `bottom_right` with an underscore; the rendering tests use `topLeft`. An alignment
        // can also be given as two numbers, as the radial centre is here.
        const RenderOptions o =
            run.parse({"a", "-o", "b", "--gradient-type", "Radial", "--gradient-from", "top-left",
                       "--gradient-to", "bottom_right", "--radial-center=0.5,-0.25", "--radial-radius", "75",
                       "--background-border", "12", "--background-border-color", "0x80FF0000",
                       "--background-radius", "40", "--no-background"});
        QVERIFY(o.radial);
        QCOMPARE(o.gradientFrom, QPointF(-1, -1));
        QCOMPARE(o.gradientTo, QPointF(1, 1));
        QCOMPARE(o.radialCenter, QPointF(0.5, -0.25));
        QCOMPARE(o.radialRadius, 75.0);
        QCOMPARE(o.backgroundBorder, 12.0);
        // The alpha comes first in the 0x form: 0x80FF0000 is red, half see-through.
        QCOMPARE(o.backgroundBorderColor->rgba(), 0x80FF0000u);
        QCOMPARE(o.backgroundRadius, 40.0);
        QVERIFY(!o.backgroundVisible);
        QCOMPARE(o.inputs, QStringList{"a"}); // --no-background takes no value
    }

    // Every form the colour picker copies or accepts is a solid background.
    void backgroundColourForms_data()
    {
        // Forms without an alpha become opaque: `#2196f3` is read as FF2196F3, and `#fff` has each
        // digit doubled to FFFFFFFF. Eight digits carry the alpha in front, with or without the
        // 0x.
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("argb");
        QTest::newRow("copied from the picker") << "0xFF2196F3" << 0xFF2196F3u;
        QTest::newRow("translucent") << "0x802196F3" << 0x802196F3u;
        QTest::newRow("hash, six") << "#2196f3" << 0xFF2196F3u;
        QTest::newRow("hash, three") << "#fff" << 0xFFFFFFFFu;
        // Six digits are a colour even when they are all decimal, although a bare number can also
        // name a gradient preset. The length decides: `100` in badBackgroundOptions_data() is
        // taken as a preset number and refused as out of range.
        QTest::newRow("bare six digits, all decimal") << "202020" << 0xFF202020u;
        QTest::newRow("bare eight digits") << "DD202020" << 0xDD202020u;
        QTest::newRow("name") << "navy" << 0xFF000080u;
    }
    void backgroundColourForms()
    {
        QFETCH(QString, text);
        QFETCH(uint, argb);
        const RenderOptions o = run.parse({"a", "-o", "b", "-b", text});
        QCOMPARE(o.background, Background::Solid);
        QCOMPARE(o.solid.rgba(), QRgb(argb));
    }

    // Each row has one faulty value, so the message must come from that option. `-1` shows that a
    // value starting with a dash is still read as the value and then fails the range check, and is
    // not taken for another option.
    void badBackgroundOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("gradient type")
            << QStringList{"a", "-o", "b", "--gradient-type", "conic"} << "linear or radial";
        QTest::newRow("alignment name")
            << QStringList{"a", "-o", "b", "--gradient-from", "middle"} << "bad alignment";
        // Alignment coordinates must stay within the box from -1 to 1, so the 2 is refused, with
        // the same message as a name that does not exist.
        QTest::newRow("alignment out of the box")
            << QStringList{"a", "-o", "b", "--radial-center", "2,0"} << "bad alignment";
        QTest::newRow("radial radius")
            << QStringList{"a", "-o", "b", "--radial-radius", "101"} << "radial radius";
        QTest::newRow("border") << QStringList{"a", "-o", "b", "--background-border", "-1"}
                                << "background border";
        QTest::newRow("border colour")
            << QStringList{"a", "-o", "b", "--background-border-color", "#12345"} << "not a colour";
        QTest::newRow("radius") << QStringList{"a", "-o", "b", "--background-radius", "100.5"}
                                << "background radius";
        QTest::newRow("three decimal digits are a preset")
            << QStringList{"a", "-o", "b", "-b", "100"} << "0 to 65";
    }
    void badBackgroundOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!RenderOptions::parse(args, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // The last entry is no option but the written form of a colour with alpha, which the user
    // would not guess from the option names.
    void helpNamesTheBackgroundOptions()
    {
        const QString help = RenderOptions::helpText();
        for (const char *option : {"--gradient-type", "--gradient-from", "--gradient-to", "--radial-center",
                                   "--radial-radius", "--background-border", "--background-border-color",
                                   "--background-radius", "--no-background", "0xAARRGGBB"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }

    // Pixels of the rendered background: 400 x 200 image, 1000 x 1000 canvas, pixel ratio 1.1.
    void rendersTheBackgroundOptions_data()
    {
        // The sampled points lie along the edges of the 1100 x 1100 output or well away from its
        // middle, because the image is centred there and would hide the background.
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("expected");
        // This row and the next render the same picture and read it at the same height, once at x
        // 5 and once at x 40. The inner edge of the border has to fall between the two.
        QTest::newRow("border in its colour")
            << QStringList{"-b",        "#0000FF", "--background-border", "20", "--background-border-color",
                           "0xFFFF0000"}
            << QPoint(5, 30) << QColor(255, 0, 0);
        QTest::newRow("inside the border, the background")
            << QStringList{"-b",        "#0000FF", "--background-border", "20", "--background-border-color",
                           "0xFFFF0000"}
            << QPoint(40, 30) << QColor(0, 0, 255);
        QTest::newRow("rounded corner is see-through")
            << QStringList{"-b", "#00FF00", "--background-radius", "100"} << QPoint(2, 2)
            << QColor(0, 0, 0, 0);
        QTest::newRow("linear from the top left starts with the first colour")
            << QStringList{"-b", "0", "--gradient-from", "topLeft", "--gradient-to", "bottomRight"}
            << QPoint(0, 0) << QColor::fromRgba(0xFFD558C8);
        // The output is 1000 x 1.1 = 1100 pixels wide and high, so (1099, 1099) is its last pixel
        // and the end of a gradient aimed at the bottom right.
        QTest::newRow("linear to the bottom right ends with the second colour")
            << QStringList{"-b", "0", "--gradient-from", "topLeft", "--gradient-to", "bottomRight"}
            << QPoint(1099, 1099) << QColor::fromRgba(0xFF24D292);
        // The top right is alignment (1, -1), which is pixel (1099, 0). The colour expected there
        // is the one the linear gradient begins with.
        QTest::newRow("radial centre has the first colour")
            << QStringList{"-b", "0", "--gradient-type", "radial", "--radial-center", "topRight"}
            << QPoint(1099, 0) << QColor::fromRgba(0xFFD558C8);
        // With a radius of 0 no place is left for the blend, and the middle colours must not show
        // up anywhere but fall away in favour of the last one.
        QTest::newRow("radial radius 0 leaves the last colour everywhere")
            << QStringList{"-b", "0", "--gradient-type", "radial", "--radial-radius", "0"} << QPoint(300, 300)
            << QColor::fromRgba(0xFF24D292);
    }
    void rendersTheBackgroundOptions()
    {
        QFETCH(QStringList, extra);
        QFETCH(QPoint, at);
        QFETCH(QColor, expected);
        // The shadow is switched off so that it cannot darken a sampled background pixel. The
        // fixed canvas keeps the output size the same for all rows.
        const auto out = run.renderFlat("frame.png", "frame-out.png",
                                        QStringList{"--canvas", "1000x1000", "--shadow", "none"} + extra);
        QCOMPARE(out.result.code, RenderCommand::Success);
        // Converting gives straight alpha in a known format, whatever format the decoded picture
        // has.
        const QImage image = out.image.convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(1100, 1100));
        const QColor got = image.pixelColor(at);
        // Where the pixel should be see-through its colour has no meaning, so just the alpha is
        // compared.
        if (expected.alpha() == 0) {
            QCOMPARE(got.alpha(), 0);
        } else {
            // A gradient is read a little inside its ends, so its pixels come close to the first
            // and last colour without having to equal them; 6 steps per channel allow for that.
            const auto near = [](int a, int b) { return qAbs(a - b) <= 6; };
            QVERIFY2(near(got.red(), expected.red()) && near(got.green(), expected.green()) &&
                         near(got.blue(), expected.blue()) && got.alpha() == 255,
                     qPrintable(got.name(QColor::HexArgb)));
        }
    }

    // Without the background the picture is the image group alone, as the editor exports it.
    void rendersWithoutTheBackground()
    {
        const auto out = run.renderFlat("alone.png", "alone-out.png",
                                        {"--canvas", "1000x1000", "-b", "#00FF00", "--no-background"});
        QCOMPARE(out.result.code, RenderCommand::Success);
        const QImage image = out.image.convertToFormat(QImage::Format_ARGB32);
        // With the background drawn the same canvas gives 1100 x 1100. Anything smaller on both
        // sides shows that the output was cut to what is left.
        QVERIFY2(image.width() < 1100 && image.height() < 1100,
                 qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(30, 90, 220));
        // No green of the background anywhere.
        for (int y = 0; y < image.height(); y += 7) {
            for (int x = 0; x < image.width(); x += 7) {
                const QColor c = image.pixelColor(x, y);
                // Strong, nearly opaque green counts as background. The image's own (30, 90, 220)
                // is far from it with its green of 90.
                QVERIFY(!(c.green() > 200 && c.red() < 60 && c.blue() < 60 && c.alpha() > 200));
            }
        }
    }

    // Drawn objects from a file go over the image, in canvas pixels, at the output's pixel ratio.
    void drawsTheAnnotations()
    {
        const QString input = run.writeFlat("marked.png");
        const QString output = run.filePath("marked-out.png");
        // Parsing just records the name of the annotations file, which does not exist here. The
        // objects themselves go to renderOne as its last argument, so this test draws them without
        // any JSON being read.
        const RenderOptions o =
            run.parse({input, "-o", output, "-b", "#00FF00", "--annotations", "marks.json"});
        QCOMPARE(o.annotations, QStringLiteral("marks.json"));
        const Annotation box = magentaBox({10, 10}, {60, 60});
        // Twenty canvas pixels square around (200, 150), the middle of the 400 x 300 canvas and so
        // of the image.
        const Annotation overImage = magentaBox({190, 140}, {210, 160});
        const RenderCommand::Result r =
            RenderCommand::renderOne(input, output, o, {}, {}, "", 1, {box, overImage});
        QCOMPARE(r.code, RenderCommand::Success);
        const QImage image = QImage(output).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(440, 330)); // pixel ratio 1.1
        // Divide by 1.1 to get back to the canvas: 38 is about 34.5, inside the box from 10 to 60,
        // and 5 is about 4.5, in front of it. (220, 165) is (200, 150), the middle of the second
        // box, while y 140 is about 127, above its top edge at 140.
        QCOMPARE(image.pixelColor(38, 38), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(5, 5), QColor(0, 255, 0));
        QCOMPARE(image.pixelColor(220, 165), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(220, 140), QColor(30, 90, 220));
    }

    // The file's objects are drawn on the canvas as the import lays it out (a 400 x 200 image: 400 x 300)
    // with the image at its default place; the options that move the image carry them along, so the
    // square drawn on the image's centre stays on it. A fixed canvas keeps the file's pixels.
    void annotationsFollowTheImage_data()
    {
        // The rows without a pixel size all draw at (200, 150), the image's centre on the import's
        // canvas, even where the options then move, turn or shrink the image or change the canvas
        // ratio.
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QPointF>("at"); // where the square is drawn, canvas pixels
        QTest::newRow("as imported") << QStringList{} << QPointF(200, 150);
        QTest::newRow("16:9") << QStringList{"--canvas", "16:9"} << QPointF(200, 150);
        // The preset is a fixed size of 1080 x 1920, so the square is given in that canvas's own
        // pixels, at its middle (540, 960).
        QTest::newRow("story size") << QStringList{"--canvas", "ig-story"} << QPointF(540, 960);
        QTest::newRow("top left") << QStringList{"--align", "top-left"} << QPointF(200, 150);
        QTest::newRow("turned, scaled") << QStringList{"--turns", "1", "--scale", "60"} << QPointF(200, 150);
        QTest::newRow("angle, bottom right")
            << QStringList{"--rotation", "30", "--align", "bottom-right"} << QPointF(200, 150);
    }
    void annotationsFollowTheImage()
    {
        QFETCH(QStringList, extra);
        QFETCH(QPointF, at);
        const QString input = run.writeFlat("follow.png");
        const QString output = run.filePath("follow-out.png");
        const RenderOptions o =
            run.parse(QStringList{input, "-o", output, "-b", "#00FF00", "--shadow", "none"} + extra);
        // `at` is the centre of the square, which reaches 6 canvas pixels to each side of it.
        const Annotation square = magentaBox(at - QPointF(6, 6), at + QPointF(6, 6));
        QCOMPARE(RenderCommand::renderOne(input, output, o, {}, {}, "", 1, {square}).code,
                 RenderCommand::Success);
        const QImage image = QImage(output).convertToFormat(QImage::Format_ARGB32);
        // The image's own pixels: the bounds of its colour (the square hides a few of them).
        double sx = 0, sy = 0, n = 0, mx = 0, my = 0, m = 0;
        // Adds up the positions of the blue pixels and of the magenta ones, so that dividing by
        // the counts gives the mean position of each colour. A mean works for a turned image too,
        // where the edges are slanted.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The narrow tolerance leaves out pixels blended at the edges or belonging to the
                // frame. The magenta square is drawn over the image, but as long as it sits on the
                // centre the pixels it hides are spread evenly round it and do not shift the mean.
                if (qAbs(c.red() - 30) < 8 && qAbs(c.green() - 90) < 8 && qAbs(c.blue() - 220) < 8)
                    sx += x, sy += y, ++n;
                if (c.red() > 240 && c.green() < 20 && c.blue() > 240)
                    mx += x, my += y, ++m;
            }
        }
        // Both colours must be found before the divisions below, or the means would be 0 / 0.
        QVERIFY(n > 0 && m > 0);
        // The square sits on the image's centre: the centre of the image's pixels.
        const QPointF image_centre(sx / n, sy / n), square_centre(mx / m, my / m);
        // Two output pixels allow for rounding and for the soft edges of turned shapes; an object
        // left behind by the image would be much further off.
        QVERIFY2(QLineF(image_centre, square_centre).length() < 2.0,
                 qPrintable(QStringLiteral("square at (%1, %2), image centre (%3, %4)")
                                .arg(square_centre.x())
                                .arg(square_centre.y())
                                .arg(image_centre.x())
                                .arg(image_centre.y())));
    }

    // A fixed canvas is the file's canvas: its pixels are the output's (times the pixel ratio).
    void annotationsOnAFixedCanvasKeepTheirPixels()
    {
        const QString input = run.writeFlat("fixed.png");
        const QString output = run.filePath("fixed-out.png");
        const RenderOptions o = run.parse({input, "-o", output, "-b", "#00FF00", "--canvas", "1000x1000"});
        // From 20 to 80 on the canvas is 22 to 88 in the output. Pixel 55 is canvas pixel 50, the
        // middle of the box, and pixel 100 is about canvas pixel 91, past its end.
        const Annotation box = magentaBox({20, 20}, {80, 80});
        QCOMPARE(RenderCommand::renderOne(input, output, o, {}, {}, "", 1, {box}).code,
                 RenderCommand::Success);
        const QImage image = QImage(output).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(1100, 1100));
        QCOMPARE(image.pixelColor(55, 55), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(100, 100), QColor(0, 255, 0));
    }

    // Without the background the output still holds what the canvas shows: the image group and every
    // drawing, those beside the group too, on transparent pixels.
    void noBackgroundKeepsTheDrawings()
    {
        const QString input = run.writeFlat("bare.png");
        const QString output = run.filePath("bare-out.png");
        const RenderOptions o =
            run.parse({input, "-o", output, "-b", "#00FF00", "--canvas", "1000x1000", "--no-background"});
        // This drawing lies apart from the image group, so the output has to reach up to it and
        // begins at canvas point (10, 10), the box's corner.
        const Annotation corner = magentaBox({10, 10}, {60, 60});
        const Annotation onImage = magentaBox({490, 490}, {510, 510});
        QCOMPARE(RenderCommand::renderOne(input, output, o, {}, {}, "", 1, {corner, onImage}).code,
                 RenderCommand::Success);
        const QImage image = QImage(output).convertToFormat(QImage::Format_ARGB32);
        // From the corner drawing to the group's far corner: the group is centred, 400 + 2 x 30 margin
        // + frame wide, so it ends short of 1000.
        QVERIFY2(image.width() < 1100 && image.height() < 1100,
                 qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));
        // The samples take off that starting point before scaling: canvas 35 becomes (35 - 10) x
        // 1.1 = 27.5, read at pixel 27. The next lines do the same for the box on the image, for
        // the image just left of that box (480 against its edge at 490) and for the gap between
        // the corner drawing and the group, which must be transparent.
        QCOMPARE(image.pixelColor(int((35 - 10) * 1.1), int((35 - 10) * 1.1)), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(int((500 - 10) * 1.1), int((500 - 10) * 1.1)), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(int((480 - 10) * 1.1), int((500 - 10) * 1.1)), QColor(30, 90, 220));
        QCOMPARE(image.pixelColor(int((100 - 10) * 1.1), int((100 - 10) * 1.1)).alpha(), 0);
    }

    void failures()
    {
        const QImage none;
        // renderOne gets its paths as arguments of its own, so `x` and `y` just satisfy the parser
        // and are not touched.
        const RenderOptions o = run.parse({"x", "-o", "y"});
        QCOMPARE(
            RenderCommand::renderOne(run.filePath("missing.png"), run.filePath("o.png"), o, {}, none, "", 1)
                .code,
            RenderCommand::BadInput);
        // The name ends in .png but the content is text, so the refusal has to come from decoding
        // the file and not from its extension.
        const QString text = run.write("notes.png", "not a picture");
        const RenderCommand::Result notPicture =
            RenderCommand::renderOne(text, run.filePath("o.png"), o, {}, none, "", 1);
        QCOMPARE(notPicture.code, RenderCommand::BadInput);
        QVERIFY(notPicture.message.contains("not a picture"));
        const QString input = run.writeFlat("ok.png", QSize(40, 20), Qt::red);
        // The input is fine here; the folders of the output do not exist. They are not created on
        // the way, and the failure is reported against the output.
        QCOMPARE(RenderCommand::renderOne(input, run.filePath("no/such/dir/o.png"), o, {}, none, "", 1).code,
                 RenderCommand::BadOutput);
    }

    // The last argument says whether the output is a folder. If not, the given path is used as it
    // stands; if so, the name comes from the input, losing just its last extension: `shot.one.jpg`
    // becomes `shot.one-vellumo.png`.
    void outputNames()
    {
        QCOMPARE(RenderCommand::outputPathFor("/a/shot.png", "/out/x.png", false), QString("/out/x.png"));
        QCOMPARE(RenderCommand::outputPathFor("/a/shot.one.jpg", "/out", true),
                 QString("/out/shot.one-vellumo.png"));
    }

    // Inputs of the same name from different folders each get a picture of their own.
    void outputNamesOfARunAreDistinct_data()
    {
        // What counts is the resulting name, so `b/x.jpg` clashes with `a/x.png` although the
        // inputs differ in folder and extension. The first keeps the plain name, later ones get
        // -2, -3 and so on, and the order of the inputs is kept.
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("outputs");
        QTest::newRow("two folders") << QStringList{"a/x.png", "b/x.png"}
                                     << QStringList{"/out/x-vellumo.png", "/out/x-vellumo-2.png"};
        QTest::newRow("three and another") << QStringList{"a/x.png", "y.jpg", "b/x.jpg", "c/x.webp"}
                                           << QStringList{"/out/x-vellumo.png", "/out/y-vellumo.png",
                                                          "/out/x-vellumo-2.png", "/out/x-vellumo-3.png"};
        QTest::newRow("the same input twice")
            << QStringList{"x.png", "x.png"} << QStringList{"/out/x-vellumo.png", "/out/x-vellumo-2.png"};
        // The first input gets the suffix like the others and becomes `x-vellumo-2-vellumo.png`,
        // which leaves `x-vellumo-2.png` free for the second x.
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
        const RenderOptions o = run.parse({"x", "-o", "y"});
        // /dev/zero can be opened and read but has no end, so it must be turned away by its kind
        // before any reading starts; otherwise the render would not come back.
        const RenderCommand::Result device =
            RenderCommand::renderOne("/dev/zero", run.filePath("o.png"), o, {}, none, "", 1);
        QCOMPARE(device.code, RenderCommand::BadInput);
        QCOMPARE(device.message, QString("/dev/zero: not a regular file"));
        QVERIFY(!QFile::exists(run.filePath("o.png")));

        const QString input = run.writeFlat("ok.png", QSize(40, 20), Qt::red);
        const QString fifo = run.filePath("out.fifo");
        // Opening a pipe for writing normally waits for a reader, and there is none here, so the
        // kind of the output has to be checked before it is opened.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const RenderCommand::Result pipe = RenderCommand::renderOne(input, fifo, o, {}, none, "", 1);
        QCOMPARE(pipe.code, RenderCommand::BadOutput);
        QCOMPARE(pipe.message, fifo + ": not a regular file; not replaced");
        // A render that wrote a new file and moved it into place would leave a regular file under
        // this name. The pipe must still be there.
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());

        struct rlimit old {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit limited = old;
        // Lowers just the soft limit and leaves the hard one alone, so the old value can be put
        // back without special rights. With 64 bytes allowed, the picture cannot be written out in
        // full.
        limited.rlim_cur = 64;
        // Going over the limit sends SIGXFSZ, which ends the process by default. With the signal
        // ignored the write fails with EFBIG instead, so this has to come before the limit is set.
        auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const RenderCommand::Result full =
            RenderCommand::renderOne(input, run.filePath("full.png"), o, {}, none, "", 1);
        // The limit holds for the whole process, the test's own log file included, so it is lifted
        // right after the render and before the result is compared. A failing QCOMPARE returns at
        // once, and the checks below must not be able to leave the limit in place.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
        std::signal(SIGXFSZ, previousHandler);
        QCOMPARE(full.code, RenderCommand::BadOutput);
        QCOMPARE(full.message,
                 run.filePath("full.png") + ": " + QString::fromLocal8Bit(std::strerror(EFBIG)));
        // A failed write must not leave a cut-off picture under the requested name.
        QVERIFY(!QFile::exists(run.filePath("full.png")));
    }
    // The media and watermark panels' fields and the canvas presets, as the command line takes them.
    void layoutOptions()
    {
        // Several values begin with a dash (-32, -3, -20), which must be read as numbers belonging
        // to the option before them and not as options.
        const RenderOptions o = run.parse({"a",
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
        // The turns are stored as typed: -3 is not reduced to the equal single turn the other way.
        QCOMPARE(o.quarterTurns, -3);
        QVERIFY(!o.mediaVisible);
        QCOMPARE(o.watermarkAlignment, QPointF(0, -1));
        QCOMPARE(o.shadowDistance, 0.0);
        QCOMPARE(o.shadowSpread, -20.0);
        QCOMPARE(o.shadowBlur, 150.0);
        QCOMPARE(o.shadowOpacity, 5.0);
        // A preset name is resolved while parsing, so the field holds the pixel size just as if
        // `1080x1920` had been typed. `YT-Banner` below shows that case does not matter.
        QCOMPARE(o.canvas.value_or(QSizeF()), QSizeF(1080, 1920));
        const RenderOptions defaults = run.parse({"a", "-o", "b"});
        QCOMPARE(defaults.alignment, QPointF(0, 0));
        QCOMPARE(defaults.watermarkAlignment, QPointF(-1, 1));
        QVERIFY(defaults.mediaVisible);
        QCOMPARE(run.parse({"a", "-o", "b", "--canvas", "YT-Banner"}).canvas.value_or(QSizeF()),
                 QSizeF(2048, 1152));
        const QString help = RenderOptions::helpText();
        for (const char *option :
             {"--align", "--opacity", "--rotation", "--turns", "--hide-media", "--watermark-position",
              "--shadow-distance", "--shadow-spread", "--shadow-blur", "--shadow-opacity", "ig-story"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
    }

    // The shadow spread of -21 is one step past the -20 that layoutOptions() accepts, and 181
    // degrees one past half a turn.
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
        // The turns count quarter turns, so a fraction is refused instead of being rounded.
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

    // A device can be named by its identifier alone as long as that is unique. `large` is shared,
    // so it needs its group in front, as in `mac/large`; without it the parser refuses to choose.
    void deviceOption_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("key"); // empty: refused with `key`'s message below
        QTest::addColumn<QString>("message");
        QTest::newRow("identifier") << "iphone-13-mini"
                                    << "iphone-13-mini"
                                    << "";
        // The accepted form is stored in lower case, so later lookups work with one spelling.
        QTest::newRow("group/id") << "Linux/Laptop"
                                  << "linux/laptop"
                                  << "";
        QTest::newRow("mac monitor") << "mac/large"
                                     << "mac/large"
                                     << "";
        QTest::newRow("shared") << "large"
                                << ""
                                << "ambiguous";
        QTest::newRow("unknown") << "iphone-3g"
                                 << ""
                                 << "unknown device";
    }
    void deviceOption()
    {
        QFETCH(QString, device);
        QFETCH(QString, key);
        QFETCH(QString, message);
        QString error;
        const auto o = RenderOptions::parse({"a", "-o", "b", "--device", device}, &error);
        // One function serves both kinds of row: an empty key expects the refusal and its message,
        // anything else expects success and that key in the options.
        if (key.isEmpty()) {
            QVERIFY(!o);
            QVERIFY2(error.contains(message), qPrintable(error));
        } else {
            QVERIFY2(o, qPrintable(error));
            QCOMPARE(o->device, key);
        }
        QVERIFY(run.parse({"a", "-o", "b"}).device.isEmpty());
        // Listing the devices works without an input or an output, whose absence is an error for
        // other command lines.
        QVERIFY(RenderOptions::parse({"--list-devices"}, &error)->listDevices);
        QVERIFY(RenderOptions::helpText().contains(QLatin1String("--device")));
        QVERIFY(RenderOptions::helpText().contains(QLatin1String("--list-devices")));
    }

    // The image on a phone's screen, in the middle of the canvas; the corners keep the background.
    void rendersADevice()
    {
        const auto out =
            run.renderFlat("shot.png", "device.png", {"-b", "navy", "--device", "samsung-galaxy-s20"});
        QCOMPARE(out.result.code, RenderCommand::Success);
        const QImage &image = out.image;
        // The device is fitted into the canvas, which stays 400 x 300 and so gives the same 440 x
        // 330 as a render without one.
        QCOMPARE(image.size(), QSize(440, 330));
        QCOMPARE(image.pixelColor(220, 165), QColor(30, 90, 220));
        QCOMPARE(image.pixelColor(1, 1), QColor("navy"));
        // A landscape picture lays the phone on its side: the picture then spans nearly the whole
        // width, where an upright phone shows it as a tall strip with background beside it.
        QCOMPARE(image.pixelColor(100, 165), QColor(30, 90, 220));
        const auto upright = run.renderFlat(
            "shot.png", "device-upright.png",
            {"-b", "navy", "--device", "samsung-galaxy-s20", "--device-orientation", "portrait"});
        QCOMPARE(upright.result.code, RenderCommand::Success);
        // Pixel 100 is 120 left of the middle: covered by the phone on its side, but beside an
        // upright one, where the navy background shows.
        QCOMPARE(upright.image.pixelColor(100, 165), QColor("navy"));
        QCOMPARE(upright.image.pixelColor(220, 165), QColor(30, 90, 220));
        // Fitted, the whole picture is on the upright phone's screen: its width is the screen's.
        const auto fitted = run.renderFlat("shot.png", "device-fit.png",
                                           {"-b", "navy", "--device", "samsung-galaxy-s20",
                                            "--device-orientation", "portrait", "--device-fit", "fit"});
        QCOMPARE(fitted.result.code, RenderCommand::Success);
        QCOMPARE(fitted.image.pixelColor(220, 165), QColor(30, 90, 220));
        // Fitted to the screen's width, the 2:1 picture is half as high as it is wide. This point
        // is 45 pixels above the middle, so it is clear of the picture as long as the screen is
        // narrower than 180 output pixels, as the upright phone's is.
        const QColor above = fitted.image.pixelColor(220, 120); // the screen's black above the picture
        QVERIFY2(above.red() < 30 && above.green() < 30 && above.blue() < 40, qPrintable(above.name()));
        QString error;
        QVERIFY(!RenderOptions::parse({"a", "-o", "b", "--device-fit", "stretch"}, &error));
        QVERIFY(error.contains("device fit"));
        QVERIFY(!RenderOptions::parse({"a", "-o", "b", "--device-orientation", "upside-down"}, &error));
    }

    void rendersLayoutOptions_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QSize>("size");
        // The middle of the output tells whether the image is drawn: its blue for the visible
        // cases, the navy background for the hidden one.
        QTest::addColumn<QColor>("middle");
        // A 400 x 200 image in blue over navy, medium quality at scale 90: pixel ratio 1.1.
        QTest::newRow("preset") << QStringList{"--canvas", "ig-story"} << QSize(1188, 2112)
                                << QColor(30, 90, 220);
        // An odd number of quarter turns swaps the sides, and the `original` canvas follows: 400 x
        // 200 becomes 200 x 400, times 1.1 is 220 x 440. Four turns in the next row are a full
        // circle and give 440 x 220 again.
        QTest::newRow("a quarter turn, original size")
            << QStringList{"--turns", "1", "--canvas", "original"} << QSize(220, 440) << QColor(30, 90, 220);
        QTest::newRow("four turns") << QStringList{"--turns", "4", "--canvas", "original"} << QSize(440, 220)
                                    << QColor(30, 90, 220);
        // Hiding the image takes it out of the drawing but not out of the layout: the canvas is
        // still derived from it, 400 x 300 at 1.1.
        QTest::newRow("hidden image") << QStringList{"--hide-media"} << QSize(440, 330) << QColor("navy");
    }
    void rendersLayoutOptions()
    {
        QFETCH(QStringList, extra);
        QFETCH(QSize, size);
        QFETCH(QColor, middle);
        const auto out = run.renderFlat("shot.png", "layout.png", QStringList{"-b", "navy"} + extra);
        QCOMPARE(out.result.code, RenderCommand::Success);
        const QImage &image = out.image;
        QCOMPARE(image.size(), size);
        QCOMPARE(image.pixelColor(size.width() / 2, size.height() / 2), middle);
    }
};

// Supplies main() with the application object that rendering needs. As the class is declared in a
// .cpp file with Q_OBJECT, its moc code has to be included after it.
QTEST_MAIN(TstRenderCommand)
#include "tst_rendercommand.moc"
