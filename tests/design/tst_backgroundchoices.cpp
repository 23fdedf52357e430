/*
 * Checks how choices made through BackgroundChoices reach the EditorController, and how the
 * selected tiles and chips are worked out from the editor's state. Each test creates the editor
 * first and passes its address on, so the editor outlives the choices. A choice first changes a
 * setting, such as the colours or the direction, and is then applied to the linear and radial
 * gradients, provided there are gradient colours. Which preset or direction was chosen is
 * remembered in the editor's session, apart from the colours and points themselves.
 */
#include "design/AlignmentItems.h"
#include "design/BackgroundChoices.h"
#include "design/EditorController.h"
#include "design/GradientColorSetItems.h"
#include "design/SolidColorItems.h"
#include "render/Alignment.h"

#include <QSignalSpy>
#include <QTest>

using namespace vellumo;

// The choices of the colour and gradient panels, and which tiles and chips show selected.
class TestBackgroundChoices : public QObject {
    Q_OBJECT

    static void importImage(EditorController &editor)
    {
        // These bytes are no real picture; the tests that use them compare settings and never
        // draw.
        editor.setMediaBytes(QByteArray("png bytes"));
        editor.setMediaType(MediaType::File);
        editor.setBackgroundUrl(QStringLiteral("qrc:/photo.jpg"));
        editor.setBackgroundType(BackgroundType::Url);
    }

private slots:
    void tablesHoldTheirEntries()
    {
        EditorController editor;
        BackgroundChoices choices(&editor);
        const QList<QColor> solids = choices.solidColors();
        QCOMPARE(solids.size(), 36);
        QCOMPARE(solids.first().rgba(), 0xFF000000u);
        QCOMPARE(solids.at(1).rgba(), 0xFFFFFFFFu);
        // Entries from the middle of a table are checked as well, so that one moved or replaced
        // there is noticed although the size is still right.
        QCOMPARE(solids.at(23).rgba(), 0xFF2196F3u);
        QCOMPARE(solids.last().rgba(), 0xFF607D8Bu);
        QCOMPARE(choices.gradientPresets().size(), 66);
        // The alpha is 0x99, so presets may be partly transparent and must keep that.
        QCOMPARE(choices.gradientPresets().at(55).value<QList<QColor>>().last().rgba(), 0x993E5151u);
        const QVariantList directions = choices.alignmentItems();
        QCOMPARE(directions.size(), 8);
        QCOMPARE(directions.at(1).toMap().value("begin").toPointF(), Alignment::bottomLeft);
        QCOMPARE(directions.at(1).toMap().value("end").toPointF(), Alignment::topRight);
        // The tooltip names the end the gradient runs towards, not where it begins.
        QCOMPARE(directions.at(1).toMap().value("tooltip").toString(), QStringLiteral("topRight"));
        QCOMPARE(directions.at(7).toMap().value("tooltip").toString(), QStringLiteral("topLeft"));
    }

    // Whatever the background was, a solid colour replaces it.
    void chooseSolidMakesTheBackgroundSolid_data()
    {
        QTest::addColumn<int>("before");
        QTest::newRow("stock photo") << int(BackgroundType::Url);
        QTest::newRow("gradient") << int(BackgroundType::Gradient);
        QTest::newRow("uploaded picture") << int(BackgroundType::File);
        QTest::newRow("none") << int(BackgroundType::None);
    }
    void chooseSolidMakesTheBackgroundSolid()
    {
        QFETCH(int, before);
        EditorController editor;
        BackgroundChoices choices(&editor);
        // Sets the type alone, without the picture or colours that would go with it; the solid
        // choice must not depend on them.
        editor.setBackgroundType(BackgroundType(before));
        choices.chooseSolid(QColor::fromRgba(0xFF2196F3));
        QCOMPARE(editor.backgroundType(), BackgroundType::Solid);
        QCOMPARE(editor.solidColor().rgba(), 0xFF2196F3u);
    }

    void choosingAPresetAppliesItAndTurnsAutoOff()
    {
        EditorController editor;
        importImage(editor);
        BackgroundChoices choices(&editor);
        // Switched on so that choosing the preset has something to turn off.
        editor.setAutoGradient(true);
        // Created after the setup, so that it counts the signals of choosePreset() alone.
        QSignalSpy selected(&choices, &BackgroundChoices::selectedPresetsChanged);
        choices.choosePreset(4);
        QCOMPARE(editor.autoGradient(), false);
        QCOMPARE(editor.gradientColors(), GradientColorSetItems::colors(4));
        QCOMPARE(editor.backgroundType(), BackgroundType::Gradient);
        // gradientColors() is the setting, linearGradient() what has been applied from it; both
        // must hold the preset.
        QCOMPARE(editor.linearGradient().colors, GradientColorSetItems::colors(4));
        QCOMPARE(choices.selectedPresets(), QList<int>{4});
        // The choice changes several editor properties, yet the selection is announced once.
        QCOMPARE(selected.count(), 1);
    }

    void repeatedPairsShowSelectedTogether_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QList<int>>("selected");
        // Entries 17 and 18 hold the same colours, as do 19 and 21. Selection goes by colours, so
        // choosing either one marks both.
        QTest::newRow("17 marks 18") << 17 << QList<int>{17, 18};
        QTest::newRow("18 marks 17") << 18 << QList<int>{17, 18};
        QTest::newRow("19 marks 21") << 19 << QList<int>{19, 21};
        QTest::newRow("a pair of its own") << 0 << QList<int>{0};
        // The table has 66 entries, so 65 is the last valid index and 66 the first one outside.
        QTest::newRow("outside the table changes nothing") << 66 << QList<int>{};
    }
    void repeatedPairsShowSelectedTogether()
    {
        QFETCH(int, chosen);
        QFETCH(QList<int>, selected);
        EditorController editor;
        BackgroundChoices choices(&editor);
        choices.choosePreset(chosen);
        QCOMPARE(choices.selectedPresets(), selected);
    }

    // Only colours set from a preset select a tile, and only while the background is that gradient.
    void presetSelectionFollowsTheGradient()
    {
        EditorController editor;
        importImage(editor);
        BackgroundChoices choices(&editor);
        choices.choosePreset(2);
        QCOMPARE(choices.selectedPresets(), QList<int>{2});
        // An automatic gradient replaces the colours: no tile is selected though the type is gradient.
        editor.setGradientColors({QColor::fromRgba(0xFF123456), QColor::fromRgba(0xFF654321)});
        editor.applyGradient();
        QCOMPARE(editor.backgroundType(), BackgroundType::Gradient);
        QVERIFY(choices.selectedPresets().isEmpty());
        // Even colours equal to a preset's select nothing unless they came from choosing it.
        editor.setGradientColors(GradientColorSetItems::colors(5));
        // The background is still a gradient here, so it is the missing choice that keeps tile 5
        // unselected.
        QVERIFY(choices.selectedPresets().isEmpty());
        choices.choosePreset(5);
        QCOMPARE(choices.selectedPresets(), QList<int>{5});
        // Another kind of background deselects it; returning to the gradient selects it again.
        choices.chooseSolid(Qt::red);
        QVERIFY(choices.selectedPresets().isEmpty());
        // The solid colour left the gradient colours and the remembered preset in place, so
        // bringing the type back is enough.
        editor.setBackgroundType(BackgroundType::Gradient);
        QCOMPARE(choices.selectedPresets(), QList<int>{5});
        // Unlike a change of type, a reset also forgets the preset.
        editor.reset();
        QVERIFY(choices.selectedPresets().isEmpty());
    }

    void directionMovesBothEndsAndTheRadialCentre_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QPointF>("begin");
        QTest::addColumn<QPointF>("end");
        // Item 0 points up, so it begins at the bottom and ends at the top.
        QTest::newRow("up") << 0 << Alignment::bottomCenter << Alignment::topCenter;
        QTest::newRow("down and left") << 5 << Alignment::topRight << Alignment::bottomLeft;
        QTest::newRow("up and left") << 7 << Alignment::bottomRight << Alignment::topLeft;
    }
    void directionMovesBothEndsAndTheRadialCentre()
    {
        QFETCH(int, item);
        QFETCH(QPointF, begin);
        QFETCH(QPointF, end);
        EditorController editor;
        BackgroundChoices choices(&editor);
        // A preset comes first because a direction is applied to the gradients only when there are
        // colours.
        choices.choosePreset(0);
        choices.chooseDirection(item);
        QCOMPARE(editor.linearAlignment(), (QList<QPointF>{begin, end}));
        // The radial centre moves to the end point of the direction.
        QCOMPARE(editor.radialCenter(), end);
        QCOMPARE(editor.linearGradient().begin, begin);
        QCOMPARE(editor.linearGradient().end, end);
        // One choice updates both gradients, whichever type is in use.
        QCOMPARE(editor.radialGradient().center, end);
        QCOMPARE(choices.selectedDirection(), item);
        QCOMPARE(choices.centerSelected(), false);
    }

    void directionSelection()
    {
        EditorController editor;
        BackgroundChoices choices(&editor);
        // The default pair equals item 1's, but was not chosen from it.
        QCOMPARE(editor.linearAlignment(), (QList<QPointF>{Alignment::bottomLeft, Alignment::topRight}));
        // The selection follows the remembered item, so matching points alone give -1.
        QCOMPARE(choices.selectedDirection(), -1);
        QCOMPARE(choices.centerSelected(), true);
        choices.choosePreset(0);
        choices.chooseDirection(1);
        QCOMPARE(choices.selectedDirection(), 1);
        // Radial with the centre chip chosen: the centre stands for itself, no direction shows.
        editor.setGradientType(GradientType::Radial);
        // The radial centre still lies at the end of item 1, so the direction goes on showing.
        QCOMPARE(choices.selectedDirection(), 1);
        choices.chooseCenter();
        QCOMPARE(editor.radialCenter(), Alignment::center);
        QCOMPARE(editor.radialGradient().center, Alignment::center);
        QCOMPARE(choices.centerSelected(), true);
        QCOMPARE(choices.selectedDirection(), -1);
        // In linear mode the direction shows again, the centre being irrelevant there.
        editor.setGradientType(GradientType::Linear);
        // Choosing the centre moved only the radial centre; the remembered direction was hidden,
        // not lost.
        QCOMPARE(choices.selectedDirection(), 1);
        // A reset returns to the default pair, chosen from no item.
        editor.reset();
        QCOMPARE(choices.selectedDirection(), -1);
        // Looks into the session as well, since selectedDirection() can also be -1 while an item
        // is still remembered.
        QCOMPARE(editor.session()->gradientDirection(), -1);
        QVERIFY(editor.session()->gradientPresetColors().isEmpty());
    }

    void radialRadiusIsAppliedAtOnce_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("radius");
        // The radius is the percentage divided by 50: 50 gives 1.0 and 100 gives 2.0.
        QTest::newRow("default") << 50.0 << 1.0;
        QTest::newRow("full") << 100.0 << 2.0;
        QTest::newRow("none") << 0.0 << 0.0;
    }
    void radialRadiusIsAppliedAtOnce()
    {
        QFETCH(double, percent);
        QFETCH(double, radius);
        EditorController editor;
        BackgroundChoices choices(&editor);
        choices.choosePreset(3);
        choices.chooseRadialRadius(percent);
        // The editor keeps the percentage; only the applied gradient holds the converted radius.
        QCOMPARE(editor.radialRadius(), percent);
        QCOMPARE(editor.radialGradient().radius, radius);
    }

    // Without gradient colours the options change their settings but nothing is applied.
    void optionsWithoutColoursApplyNothing()
    {
        EditorController editor;
        BackgroundChoices choices(&editor);
        choices.chooseDirection(2);
        QCOMPARE(editor.linearAlignment(), (QList<QPointF>{Alignment::centerLeft, Alignment::centerRight}));
        QCOMPARE(editor.backgroundType(), BackgroundType::None);
        // Compared with a fresh Design: the new direction is stored as a setting, but the applied
        // gradient keeps its default.
        QCOMPARE(editor.linearGradient(), Design().linearGradient);
    }
};

// Needs no GUI application, as the tests handle only values and signals. A test using pixmaps or
// the clipboard would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestBackgroundChoices)
#include "tst_backgroundchoices.moc"
