/*
 * Tests the rules behind the layout panels without any interface: DimensionRules on plain strings,
 * the preset tables, and LayoutController acting on an EditorController. Text typed in a field
 * goes through the rules, and only an accepted size reaches the canvas; a refused one leaves a
 * message in the session. The language and the console sink are global, so a test that changes
 * either one puts it back for the tests that follow.
 */
#include "core/Console.h"
#include "core/Translations.h"
#include "design/DimensionRules.h"
#include "design/EditorController.h"
#include "design/LayoutController.h"
#include "design/MediaAlignmentItems.h"
#include "design/RatioItems.h"
#include "design/SizeItems.h"
#include "design/WatermarkAlignmentItems.h"

#include <QSignalSpy>
#include <QTest>

#include <set>

using namespace vellumo;
using Error = DimensionRules::Error;

// Allows Error to be the type of a table column, as in addColumn<Error>.
Q_DECLARE_METATYPE(vellumo::DimensionRules::Error)

// The rules of the canvas, media and watermark panels that live below the interface: the dimension
// form, the preset tables, the quarter turns and the watermark field.
class TestLayoutRules : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests. The messages are compared as English text, so the language
    // must not depend on the machine.
    void initTestCase() { Translations::instance().setLanguageCode(QStringLiteral("en")); }

    void digitsOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << "1920"
                                << "1920";
        QTest::newRow("spaces and tabs") << " 19\t2 0\n"
                                         << "1920";
        QTest::newRow("sign") << "-40"
                              << "40";
        // Characters are dropped one by one and nothing is parsed, so "12.5" turns into 125 and
        // not 12.
        QTest::newRow("decimal point") << "12.5"
                                       << "125";
        QTest::newRow("separator") << "1,080"
                                   << "1080";
        QTest::newRow("letters") << "12px"
                                 << "12";
        // Only 0 to 9 are kept; digits of other scripts are dropped like letters.
        QTest::newRow("other digits") << QStringLiteral("١٢3") << "3";
        QTest::newRow("empty") << ""
                               << "";
    }
    void digitsOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(DimensionRules::digitsOnly(typed), kept);
    }

    void submitWidth_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<Error>("error");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("ordinary") << "1920"
                                  << "1080" << Error::None << QSizeF(1920, 1080);
        // The ratio is width divided by height and both bounds are allowed: 4000 / 400 = 10 passes
        // here and 200 / 1000 = 0.2 passes below, while 12.5 and 0.199 are refused.
        QTest::newRow("ratio 10 is the bound") << "4000"
                                               << "400" << Error::None << QSizeF(4000, 400);
        QTest::newRow("ratio 12.5") << "5000"
                                    << "400" << Error::WeirdRatio << QSizeF();
        QTest::newRow("ratio 0.2 is the bound") << "200"
                                                << "1000" << Error::None << QSizeF(200, 1000);
        QTest::newRow("ratio 0.199") << "199"
                                     << "1000" << Error::WeirdRatio << QSizeF();
        // Zero and empty text are treated alike. The error tells which side is at fault: the field
        // that was submitted or the other one.
        QTest::newRow("zero") << "0"
                              << "400" << Error::SubmittedInvalid << QSizeF();
        QTest::newRow("empty") << ""
                               << "400" << Error::SubmittedInvalid << QSizeF();
        QTest::newRow("small sizes stay sizes") << "10"
                                                << "10" << Error::None << QSizeF(10, 10);
        QTest::newRow("other empty") << "500"
                                     << "" << Error::OtherInvalid << QSizeF();
        QTest::newRow("other zero") << "500"
                                    << "0" << Error::OtherInvalid << QSizeF();
    }
    void submitWidth()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(Error, error);
        QFETCH(QSizeF, size);
        const DimensionRules::Outcome outcome = DimensionRules::submitWidth(width, height);
        QCOMPARE(outcome.error, error);
        // The size is compared only on success; the rows with an error hold an empty QSizeF as a
        // filler.
        if (error == Error::None)
            QCOMPARE(outcome.size, size);
        // The height field's submit reads the same pair the other way round.
        const DimensionRules::Outcome mirrored = DimensionRules::submitHeight(height, width);
        // The ratio stays width over height for either field: turned round, 4000 by 400 would give
        // 0.1 and be refused. The two invalid errors are left out because the submitted field and
        // the other one change places.
        if (error == Error::None || error == Error::WeirdRatio)
            QCOMPARE(mirrored.error, error);
    }

    void messages()
    {
        QCOMPARE(DimensionRules::message(Error::None), QString());
        QCOMPARE(DimensionRules::message(Error::SubmittedInvalid), QStringLiteral("Invalid aspect ratio"));
        QCOMPARE(DimensionRules::message(Error::OtherInvalid), QStringLiteral("Invalid aspect ratio"));
        QCOMPARE(DimensionRules::message(Error::WeirdRatio), QStringLiteral("Too weird of an aspect ratio"));
        // The submitted field's message is fixed English; the others follow the language.
        Translations::instance().setLanguageCode(QStringLiteral("de"));
        QCOMPARE(DimensionRules::message(Error::SubmittedInvalid), QStringLiteral("Invalid aspect ratio"));
        // Compared with the translation itself, so the German wording is not repeated here.
        QCOMPARE(DimensionRules::message(Error::OtherInvalid), translate(QStringLiteral("invalid_ratio")));
        QVERIFY(DimensionRules::message(Error::WeirdRatio) != QStringLiteral("Too weird of an aspect ratio"));
        // Translations is one shared instance, so English has to return for the tests that run
        // later.
        Translations::instance().setLanguageCode(QStringLiteral("en"));
    }

    void submitThroughController()
    {
        EditorController editor;
        LayoutController layout(&editor);
        QStringList lines;
        Console::setSink([&](Console::Level, const QString &line) { lines << line; });
        // Both fields are filled as if typed. The submit call passes only its own text, so the
        // other side is read from the session.
        editor.session()->setCanvasWidthController(QStringLiteral("5000"));
        editor.session()->setCanvasHeightController(QStringLiteral("400"));
        layout.submitWidth(QStringLiteral("5000"));
        QCOMPARE(editor.session()->canvasSizeError(), QStringLiteral("Too weird of an aspect ratio"));
        // A refused submit leaves the canvas at its default size.
        QCOMPARE(editor.canvasSize(), QSizeF(1000, 1000));
        QVERIFY(lines.contains(QStringLiteral("DimensionField: submitted: 5000")));
        QVERIFY(lines.contains(QStringLiteral("DimensionForm: ratio: 12.5")));

        // The height field still holds 400, so the ratio is now 4000 / 400 = 10, just within the
        // bound. The accepted submit also clears the old error.
        editor.session()->setCanvasWidthController(QStringLiteral("4000"));
        layout.submitWidth(QStringLiteral("4000"));
        QCOMPARE(editor.session()->canvasSizeError(), QString());
        QCOMPARE(editor.canvasSize(), QSizeF(4000, 400));
        // A submit leaves the fields as typed.
        QCOMPARE(editor.session()->canvasWidthController(), QStringLiteral("4000"));

        editor.session()->setCanvasHeightController(QStringLiteral("0"));
        layout.submitHeight(QStringLiteral("0"));
        QCOMPARE(editor.session()->canvasSizeError(), QStringLiteral("Invalid aspect ratio"));
        QCOMPARE(editor.canvasSize(), QSizeF(4000, 400));
        // The sink refers to the local list of lines, so it is taken off before that list goes
        // away.
        Console::setSink({});
    }

    void ratioSelection_data()
    {
        QTest::addColumn<QSizeF>("canvas");
        QTest::addColumn<QString>("selected");
        QTest::newRow("16:9") << QSizeF(1920, 1080) << "16:9";
        QTest::newRow("4:3") << QSizeF(1920, 1440) << "4:3";
        QTest::newRow("1:1") << QSizeF(1920, 1920) << "1:1";
        // The height is 666.66..., which a double cannot hold exactly, so the match must not
        // depend on whole pixels.
        QTest::newRow("3:2 with a fractional height") << QSizeF(1000, 1000 / 1.5) << "3:2";
        // One pixel off a square is a ratio of about 1.001 and must not light up 1:1.
        QTest::newRow("none") << QSizeF(1000, 999) << "";
    }
    void ratioSelection()
    {
        QFETCH(QSizeF, canvas);
        QFETCH(QString, selected);
        QString found;
        for (const RatioItem &item : ratioItems) {
            // There is no break, so if several items matched, the last one would be compared.
            if (LayoutController::ratioMatches(canvas, item.width, item.height))
                found = QLatin1String(item.name);
        }
        QCOMPARE(found, selected);
    }

    void ratioChipsGiveTheirSize()
    {
        EditorController editor;
        editor.setCanvasSize(QSizeF(1920, 1440));
        editor.updateDimensionFields();
        for (const RatioItem &item : ratioItems) {
            editor.resizeCanvas(QSizeF(item.width, item.height), 1920);
            QVERIFY2(LayoutController::ratioMatches(editor.canvasSize(), item.width, item.height), item.name);
            // Also shows that the items are read as ratios: one taken as a size in pixels would
            // replace the width of 1920.
            QCOMPARE(editor.canvasSize().width(), 1920.0);
        }
    }

    void ratioChipWidth_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QSizeF>("size");
        // The field wins over the canvas when it holds a usable width: 800 * 9 / 16 = 450, though
        // the canvas is 1920 wide.
        QTest::newRow("the field's width") << "800" << QSizeF(800, 450);
        QTest::newRow("empty field: the canvas's width") << "" << QSizeF(1920, 1080);
        // A zero would give an empty canvas, so it falls back just like an empty field: 1920 * 9 /
        // 16 = 1080.
        QTest::newRow("zero: the canvas's width") << "0" << QSizeF(1920, 1080);
    }
    void ratioChipWidth()
    {
        QFETCH(QString, field);
        QFETCH(QSizeF, size);
        EditorController editor;
        LayoutController layout(&editor);
        editor.setCanvasSize(QSizeF(1920, 1440));
        editor.session()->setCanvasWidthController(field);
        editor.session()->setCanvasSizeError(QStringLiteral("Invalid aspect ratio"));
        layout.applyRatio(16, 9);
        QCOMPARE(editor.canvasSize(), size);
        QCOMPARE(editor.session()->canvasSizeError(), QString());
        // Applying a ratio writes the width that was used back into the field, so an empty or zero
        // field now shows 1920.
        QCOMPARE(editor.session()->canvasWidthController(), QString::number(size.width()));
    }

    void sizeTable()
    {
        int count = 0;
        QStringList groups;
        for (const SizeGroup &group : SizeItems::groups()) {
            groups << QLatin1String(group.name);
            for (const SizeItem &item : group.items) {
                ++count;
                // Every preset is read by resizeCanvas as a size, not as a ratio.
                QVERIFY2(item.width > 16 && item.height > 16, item.name);
            }
        }
        QCOMPARE(groups, (QStringList{"Twitter", "Facebook", "Instagram", "LinkedIn", "Pinterest", "Snapchat",
                                      "YouTube", "TikTok", "Reddit"}));
        // Pins the length of the table, so adding or removing a preset means changing this number
        // too.
        QCOMPARE(count, 51);
        // The id is found whatever its case; another test looks up the same preset as "ig-story".
        const SizeItem *story = SizeItems::findById(QStringLiteral("IG-Story"));
        QVERIFY(story);
        QCOMPARE(QLatin1String(story->name), QLatin1String("Story / Reel"));
        QCOMPARE(QSize(story->width, story->height), QSize(1080, 1920));
        // Three rows share this id; the first is found.
        QCOMPARE(QLatin1String(SizeItems::findById(QStringLiteral("tw-ad-tweet"))->name),
                 QLatin1String("Ad Tweet"));
        QVERIFY(!SizeItems::findById(QStringLiteral("ig-nothing")));
    }

    void presetIsHighlightedAfterChoosing()
    {
        EditorController editor;
        const SizeItem *story = SizeItems::findById(QStringLiteral("ig-story"));
        // The preset is an absolute size, so the width of 1000 plays no part in the result.
        editor.resizeCanvas(QSizeF(story->width, story->height), 1000);
        QCOMPARE(editor.canvasSize(), QSizeF(1080, 1920));
        QVERIFY(LayoutController::sizeMatches(editor.canvasSize(), story->width, story->height));
        // The width is the same and only the height differs, so both sides have to match.
        QVERIFY(!LayoutController::sizeMatches(editor.canvasSize(), 1080, 1080));
    }

    void alignmentTables()
    {
        QStringList media;
        // A set drops duplicates, so nine entries at the end mean that the nine names stand for
        // nine different points.
        std::set<std::pair<double, double>> points;
        for (const AlignmentItem &item : mediaAlignmentItems) {
            media << QLatin1String(item.name);
            points.insert({item.alignment.x(), item.alignment.y()});
        }
        QCOMPARE(media, (QStringList{"center", "topCenter", "topRight", "centerRight", "bottomRight",
                                     "bottomCenter", "bottomLeft", "centerLeft", "topLeft"}));
        QCOMPARE(points.size(), size_t(9));
        QStringList watermark;
        for (const AlignmentItem &item : watermarkAlignmentItems) {
            watermark << QLatin1String(item.name);
            QVERIFY2(item.alignment.y() != 0, item.name); // always above or below the image
        }
        QCOMPARE(watermark, (QStringList{"topCenter", "topRight", "bottomRight", "bottomCenter", "bottomLeft",
                                         "topLeft"}));
    }

    void quarterTurns()
    {
        EditorController editor;
        LayoutController layout(&editor);
        editor.setMediaSize(QSizeF(1920, 1080));
        // The count goes on to 4 and does not return to 0. The size swaps its sides with each
        // turn, so odd counts give 1080 by 1920 and even ones the original.
        for (int i = 1; i <= 4; ++i) {
            layout.turnMedia(1);
            QCOMPARE(editor.mediaQuarterTurns(), i);
            QCOMPARE(editor.mediaSize(), i % 2 ? QSizeF(1080, 1920) : QSizeF(1920, 1080));
        }
        // Not wrapped either way.
        for (int i = 0; i < 5; ++i)
            layout.turnMedia(-1);
        // Five turns back from 4 end at -1. That is odd, so the sides are swapped.
        QCOMPARE(editor.mediaQuarterTurns(), -1);
        QCOMPARE(editor.mediaSize(), QSizeF(1080, 1920));
        // The automatic canvas size follows the turned image.
        editor.resizeCanvas(QSizeF(0, 0), 0);
        QCOMPARE(editor.canvasSize(), QSizeF(1080, 1920));
    }

    void watermarkField()
    {
        EditorController editor;
        LayoutController layout(&editor);
        editor.setConfiguredWatermarkText(QStringLiteral("Made in Vellumo"));
        QCOMPARE(layout.watermarkHint(), QStringLiteral("Made in Vellumo"));
        const QString sixty = QString(60, QLatin1Char('w'));
        // The text is cut to 50 characters, and the kept part is returned as well as stored in
        // both the design and the session, so the three agree.
        QCOMPARE(layout.setWatermarkFieldText(sixty), QString(50, QLatin1Char('w')));
        QCOMPARE(editor.watermarkText(), QString(50, QLatin1Char('w')));
        QCOMPARE(editor.session()->watermarkTextController(), QString(50, QLatin1Char('w')));
        // No trimming: an empty field is an empty label, and the hint stays the configured text.
        layout.setWatermarkFieldText(QString());
        QCOMPARE(editor.watermarkText(), QString());
        QCOMPARE(layout.watermarkHint(), QStringLiteral("Made in Vellumo"));
        layout.setWatermarkFieldText(QStringLiteral("  spaced  "));
        QCOMPARE(editor.watermarkText(), QStringLiteral("  spaced  "));
    }
};

QTEST_GUILESS_MAIN(TestLayoutRules)

#include "tst_layoutrules.moc"
