// The annotation tools' controller: its values at start and after a reset, each setter on the layer and
// on its mirror, the notices it copies from the layer, the one-shape tool, the reset that imports and
// the design reset call, the tab change, and the font picker's outcome.

#include "AppServices.h"
#include "Images.h"
#include "app/annotations/AnnotationControlsController.h"
#include "app/shell/MainScreenController.h"
#include "core/ServiceRegistry.h"
#include "design/EditorController.h"
#include "media/MediaController.h"

#include <QLineF>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <numbers>

using namespace vellumo;
using Mode = AnnotationControlsController::FreestyleMode;
using LayerMode = AnnotationLayerSettings::FreestyleMode;

namespace {
// fromRgba() reads the alpha from the top byte, so the leading FF makes the colour opaque. Two
// shades are needed because the start values and the values after a reset use them for different
// tools.
const QColor amber500 = QColor::fromRgba(0xFFFFC107);
const QColor amber400 = QColor::fromRgba(0xFFFFCA28);

// Plays one whole gesture on the layer, with a move to the middle between press and release. From
// (100, 100) to (300, 200) the layer sees a move to (200, 150) before the end point arrives with
// the release.
void drag(AnnotationLayer *layer, QPointF from, QPointF to)
{
    layer->press(from, 1);
    layer->move((from + to) / 2);
    layer->release(to);
}
} // namespace

// The tests act on the controller or on the layer and then compare the two, since each setting is
// held in both places. Services start anew for each test, so each begins with the start values and
// an empty history.
class TstAnnotationControls : public QObject {
    Q_OBJECT
    AnnotationControlsController *m_controller = nullptr;
    // The layer is the controller's own painter and not a second one, so what is drawn on it goes
    // through the same signals as in the application.
    AnnotationLayer *m_layer = nullptr;
    EditorController *m_editor = nullptr;

private slots:
    // Qt's test mode moves the standard paths away from the user's real folders; it has to be on
    // before the first service starts.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        testsupport::startServices();
        m_controller = AnnotationControlsController::to();
        m_layer = m_controller->painter();
        m_editor = EditorController::to();
    }
    void cleanup() { testsupport::stopServices(); }

    void registeredBetweenTheDrawerAndTheMainScreen()
    {
        // Only the relative order matters here, so other services may be registered in between.
        const QStringList order = ServiceRegistry::instance().startOrder();
        QVERIFY(order.indexOf("DrawerMenuController") < order.indexOf("AnnotationControlsController"));
        QVERIFY(order.indexOf("AnnotationControlsController") < order.indexOf("MainScreenController"));
    }

    void startValues()
    {
        AnnotationControlsController *c = m_controller;
        QVERIFY(!c->undoAvailable());
        QVERIFY(!c->redoAvailable());
        QCOMPARE(c->shapeColor(), amber500);
        QCOMPARE(c->shapeStrokeWidth(), 10.0);
        QVERIFY(!c->shapeFilled());
        // The controller shows "line" from the start although the layer has no shape tool yet, as
        // checked further down. Only setShape() puts the tool on the layer, so a drag before that
        // draws no line.
        QCOMPARE(c->shapeKind(), QStringLiteral("line"));
        QCOMPARE(c->freestyleMode(), Mode::None);
        QCOMPARE(c->freestyleStrokeWidth(), 10.0);
        QCOMPARE(c->freestyleColor(), amber400);
        QCOMPARE(c->textFontFamily(), QStringLiteral("Actor"));
        QCOMPARE(c->textColor(), amber400);
        QCOMPARE(c->textSize(), 20.0);
        QCOMPARE(c->textFontWeight(), 700);
        QVERIFY(!c->textItalic());
        QVERIFY(!c->selectedObject().isValid());

        // The layer: empty, with settings in line with the values.
        const AnnotationLayerSettings &s = m_layer->settings();
        QVERIFY(m_layer->objects().isEmpty());
        QCOMPARE(s.freestyleMode, LayerMode::None);
        QCOMPARE(s.freestyleColor, amber400);
        QCOMPARE(s.freestyleWidth, 10.0);
        QVERIFY(!s.shapeTool);
        QCOMPARE(s.shapePaint, c->shapeStyle());
        // This setting is what makes a tool good for a single shape; oneShapeThenNone() tests its
        // effect.
        QVERIFY(s.drawShapeOnce);
        QCOMPARE(s.textStyle, (AnnotationTextStyle{QStringLiteral("Actor"), 20, 700, false, amber400}));
        // Letting go takes more than catching, 10 against 1 for positions, so the two limits do
        // not meet. The angles are steps of 45 degrees, with 2.25 degrees to catch and 11.25 to
        // let go.
        QCOMPARE(s.snap.positionCatch, 1.0);
        QCOMPARE(s.snap.positionLetGo, 10.0);
        QCOMPARE(s.snap.angleStep, std::numbers::pi / 4);
        QCOMPARE(s.snap.angleCatch, std::numbers::pi / 80);
        QCOMPARE(s.snap.angleLetGo, std::numbers::pi / 16);
        QVERIFY(s.zoomEnabled);
        QCOMPARE(s.minZoom, 1.0);
        QCOMPARE(s.maxZoom, 5.0);
    }

    void freestyleSetters()
    {
        AnnotationControlsController *c = m_controller;
        QSignalSpy mode(c, &AnnotationControlsController::freestyleModeChanged);
        QSignalSpy color(c, &AnnotationControlsController::freestyleColorChanged);
        QSignalSpy width(c, &AnnotationControlsController::freestyleStrokeWidthChanged);
        c->setFreestyleMode(Mode::Erase);
        // Setting the mode it already has must stay silent, so the spy still counts one signal
        // after two calls.
        c->setFreestyleMode(Mode::Erase);
        c->setFreestyleColor(Qt::red);
        c->setFreestyleStrokeWidth(42);
        QCOMPARE(mode.size(), 1);
        QCOMPARE(color.size(), 1);
        QCOMPARE(width.size(), 1);
        QCOMPARE(c->freestyleMode(), Mode::Erase);
        // The controller and the layer have an enum each, so the mode is converted on its way
        // down; both ends are checked.
        QCOMPARE(m_layer->settings().freestyleMode, LayerMode::Erase);
        QCOMPARE(m_layer->settings().freestyleColor, QColor(Qt::red));
        QCOMPARE(m_layer->settings().freestyleWidth, 42.0);
        QCOMPARE(c->freestyleStrokeWidth(), 42.0);
    }

    // A kind goes in, the controller shows a kind and the layer gets a tool. Known names come back
    // unchanged; an empty or unknown one such as "star" shows as "" and takes the tool away.
    void setShape_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("tool"); // -1: none
        QTest::newRow("line") << "line"
                              << "line" << int(AnnotationKind::Line);
        QTest::newRow("arrow") << "arrow"
                               << "arrow" << int(AnnotationKind::Arrow);
        QTest::newRow("double arrow") << "double_arrow"
                                      << "double_arrow" << int(AnnotationKind::DoubleArrow);
        QTest::newRow("rectangle") << "rectangle"
                                   << "rectangle" << int(AnnotationKind::Rectangle);
        QTest::newRow("oval") << "oval"
                              << "oval" << int(AnnotationKind::Oval);
        QTest::newRow("none") << ""
                              << "" << -1;
        QTest::newRow("anything else") << "star"
                                       << "" << -1;
    }
    void setShape()
    {
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        QFETCH(int, tool);
        m_controller->setShape(kind);
        QCOMPARE(m_controller->shapeKind(), shown);
        // The tool is optional, so its presence is settled before the next check reads the value;
        // with -1 there is nothing to read.
        QCOMPARE(m_layer->settings().shapeTool.has_value(), tool >= 0);
        if (tool >= 0)
            QCOMPARE(int(*m_layer->settings().shapeTool), tool);
    }

    // Each setter replaces one part of the paint and must carry over the other two. If one built a
    // fresh paint, the colour set first would be gone by the time the width is set.
    void shapePaintCopiesKeepTheOtherParts()
    {
        AnnotationControlsController *c = m_controller;
        QSignalSpy style(c, &AnnotationControlsController::shapeStyleChanged);
        c->setShapeColor(Qt::blue);
        c->setShapeFilled(true);
        c->setShapeStrokeWidth(33);
        // One signal for each setter, since all three parts are announced through the same signal.
        QCOMPARE(style.size(), 3);
        const AnnotationPaint expected{Qt::blue, 33, true};
        QCOMPARE(c->shapeStyle(), expected);
        QCOMPARE(m_layer->settings().shapePaint, expected);
    }

    void textStyleSetters()
    {
        AnnotationControlsController *c = m_controller;
        QSignalSpy style(c, &AnnotationControlsController::annotationTextStyleChanged);
        QSignalSpy family(c, &AnnotationControlsController::textFontFamilyChanged);
        c->setTextSize(48);
        c->setTextFontWeight(100);
        c->setTextColor(Qt::green);
        // The family has a signal of its own besides the shared one. That gives four style changes
        // for four setters, but only one family change.
        c->setFontFamily(QStringLiteral("Zilla Slab"));
        QCOMPARE(style.size(), 4);
        QCOMPARE(family.size(), 1);
        // Italic stays false, as none of the setters above touches it.
        const AnnotationTextStyle expected{QStringLiteral("Zilla Slab"), 48, 100, false, Qt::green};
        QCOMPARE(c->annotationTextStyle(), expected);
        QCOMPARE(m_layer->settings().textStyle, expected);
        QCOMPARE(c->textFontFamily(), QStringLiteral("Zilla Slab"));
        // The same family again is no change.
        c->setFontFamily(QStringLiteral("Zilla Slab"));
        QCOMPARE(family.size(), 1);
        // Later changes keep the family.
        c->setTextSize(12);
        QCOMPARE(m_layer->settings().textStyle.family, QStringLiteral("Zilla Slab"));
    }

    // A finished shape takes its tool off the layer, and the controller has to copy that change
    // although nobody called setShape() again.
    void oneShapeThenNone()
    {
        QSignalSpy kind(m_controller, &AnnotationControlsController::shapeKindChanged);
        m_controller->setShape(QStringLiteral("rectangle"));
        drag(m_layer, {100, 100}, {300, 200});
        QCOMPARE(m_layer->objects().size(), 1);
        QCOMPARE(m_controller->shapeKind(), QString());
        // The kind goes from "line" to "rectangle" with the call, then to "" when the shape is
        // finished: two changes.
        QCOMPARE(kind.size(), 2);
        // Starts well away from the rectangle, which ends at (300, 200), so this drag can neither
        // draw nor take hold of the first object.
        drag(m_layer, {400, 400}, {500, 500});
        QCOMPARE(m_layer->objects().size(), 1);
        // The design carries what the layer holds.
        QCOMPARE(m_editor->annotations(), m_layer->objects());
    }

    void mirrorsTheHistoriesAndTheSelection()
    {
        AnnotationControlsController *c = m_controller;
        QSignalSpy undo(c, &AnnotationControlsController::undoAvailableChanged);
        QSignalSpy redo(c, &AnnotationControlsController::redoAvailableChanged);
        QSignalSpy selected(c, &AnnotationControlsController::selectedObjectChanged);
        c->setShape(QStringLiteral("oval"));
        // The oval fills the square from 100 to 300 both ways, so its centre is (200, 200) and its
        // leftmost outline point is (100, 200), the spot pressed below.
        drag(m_layer, {100, 100}, {300, 300});
        QVERIFY(c->undoAvailable());
        QCOMPARE(undo.size(), 1);
        // A press on the outline selects it.
        m_layer->press({100, 200}, 1);
        m_layer->release({100, 200});
        QVERIFY(c->selectedObject().isValid());
        QCOMPARE(c->selectedObject().toMap().value("kind").toInt(), int(AnnotationKind::Oval));
        QCOMPARE(selected.size(), 1);
        // Removing the object also drops the selection. The undo that follows brings the oval
        // back, which is why one object is counted again, and makes the removal available to redo.
        c->removeSelected();
        QVERIFY(!c->selectedObject().isValid());
        c->undo();
        QVERIFY(c->redoAvailable());
        QCOMPARE(redo.size(), 1);
        QCOMPARE(m_layer->objects().size(), 1);
        c->setMode(QStringLiteral("text"));
        QVERIFY(!c->selectedObject().isValid());
    }

    // Changing to the freestyle mode leaves a chosen tool alone; changing to another mode stops it
    // on the layer and on the controller alike.
    void setModeEndsEditingAndStopsFreestyle()
    {
        AnnotationControlsController *c = m_controller;
        c->setFreestyleMode(Mode::Draw);
        c->setMode(QStringLiteral("freestyle"));
        QCOMPARE(m_layer->settings().freestyleMode, LayerMode::Draw);
        // Adding a text opens it for editing at once, which gives the next mode change something
        // to end.
        c->addText();
        QVERIFY(m_layer->isEditingText());
        c->setMode(QStringLiteral("shape"));
        QVERIFY(!m_layer->isEditingText());
        QCOMPARE(c->freestyleMode(), Mode::None);
        QCOMPARE(m_layer->settings().freestyleMode, LayerMode::None);
    }

    void resetValuesAndNoHistory()
    {
        AnnotationControlsController *c = m_controller;
        // The arrow uses up its shape tool, so the second drag is free to draw with the freestyle
        // tool.
        c->setShape(QStringLiteral("arrow"));
        drag(m_layer, {10, 10}, {200, 10});
        c->setFreestyleMode(Mode::Draw);
        drag(m_layer, {10, 100}, {200, 150});
        // One step back leaves the arrow to undo and the stroke to redo, so both histories hold
        // something that the reset has to empty.
        c->undo();
        c->setFreestyleColor(Qt::black);
        c->setFreestyleStrokeWidth(50);
        c->setFontFamily(QStringLiteral("Abel"));
        c->setShapeFilled(true);
        QVERIFY(c->undoAvailable() && c->redoAvailable());

        c->reset();
        QVERIFY(m_layer->objects().isEmpty());
        QVERIFY(m_editor->annotations().isEmpty());
        QVERIFY(!c->undoAvailable());
        QVERIFY(!c->redoAvailable());
        // An undo after the reset must do nothing. If the reset were itself a step in the history,
        // the old drawings would come back here.
        c->undo();
        QVERIFY(m_layer->objects().isEmpty());
        // Not the same shade as in startValues(): the shape colour begins as amber500 and is
        // amber400 after a reset, while the text colour goes the other way.
        QCOMPARE(c->shapeStyle(), (AnnotationPaint{amber400, 10, false}));
        QCOMPARE(c->shapeKind(), QStringLiteral("line"));
        QCOMPARE(c->freestyleMode(), Mode::None);
        QCOMPARE(c->freestyleStrokeWidth(), 10.0);
        QCOMPARE(c->freestyleColor(), amber400);
        QCOMPARE(c->textFontFamily(), QStringLiteral("Actor"));
        QCOMPARE(c->annotationTextStyle(),
                 (AnnotationTextStyle{QStringLiteral("Actor"), 20, 700, false, amber500}));
        QVERIFY(!c->selectedObject().isValid());
        QCOMPARE(m_layer->settings().shapePaint, c->shapeStyle());
        QCOMPARE(m_layer->settings().freestyleMode, LayerMode::None);
    }

    // Two ways to a new design must both empty the layer and its history: resetting the design,
    // and importing an image over it.
    void designResetAndImportClearTheLayer()
    {
        m_controller->setShape(QStringLiteral("line"));
        drag(m_layer, {10, 10}, {200, 10});
        m_editor->reset();
        QVERIFY(m_layer->objects().isEmpty());
        QVERIFY(!m_controller->undoAvailable());

        // The tool is chosen again because each shape uses it up.
        m_controller->setShape(QStringLiteral("line"));
        drag(m_layer, {10, 10}, {200, 10});
        // Makes sure there is a history before the import; without this the last check could pass
        // on a layer that had none.
        QVERIFY(m_controller->undoAvailable());
        bool done = false, imported = false;
        MediaController::to()->decodeMedia(testsupport::pngBytes(QSize(40, 30), Qt::darkCyan), [&](bool ok) {
            done = true;
            imported = ok;
        });
        // Decoding reports back later, so the event loop has to run until it does. The result has
        // its own flag, so a failed import ends the wait and fails on the next line instead of
        // running into the timeout.
        QTRY_VERIFY(done);
        QVERIFY(imported);
        QVERIFY(m_layer->objects().isEmpty());
        QVERIFY(m_editor->annotations().isEmpty());
        QVERIFY(!m_controller->undoAvailable());
    }

    // A drawing on an imported image follows it to a 16:9 canvas on the layer as in the design, and its
    // history comes along: undo takes the arrow away, redo brings it back where the image now is.
    void drawingsFollowTheImageWithTheirHistory()
    {
        bool done = false;
        MediaController::to()->decodeMedia(testsupport::pngBytes(QSize(400, 300), Qt::darkCyan),
                                           [&](bool) { done = true; });
        QTRY_VERIFY(done);
        m_editor->setBackgroundType(BackgroundType::Solid);
        // The canvas takes the image's size, which is the starting point for the numbers that
        // follow.
        QCOMPARE(m_editor->canvasSize(), QSizeF(400, 300));
        m_controller->setShape(QStringLiteral("arrow"));
        // The arrow ends at (200, 150), the centre of the 400 by 300 image, so its tip can be
        // followed by following the centre.
        drag(m_layer, {60, 240}, {200, 150});
        QCOMPARE(m_layer->objectCount(), 1);
        // Width 400 at 16:9 gives a height of 400 * 9 / 16 = 225, so the centre moves from (200,
        // 150) to (200, 112.5).
        m_editor->resizeCanvas(QSizeF(16, 9), 400);
        QCOMPARE(m_editor->canvasSize(), QSizeF(400, 225));
        QCOMPARE(m_layer->objects(), m_editor->annotations());
        const Annotation followed = m_layer->objects().at(0);
        // The canvas's centre was on the image's centre and still is; the image shrank to fit.
        const QPointF tip = AnnotationGeometry::matrix(followed).map(followed.points.at(1));
        // The stored points are the object's own; only the matrix takes them to the canvas. The
        // small tolerance allows for rounding in the mapping.
        QVERIFY(QLineF(tip, QPointF(200, 112.5)).length() < 1e-6);
        QVERIFY(followed.transform.scale < 1);
        QVERIFY(m_controller->undoAvailable());
        m_layer->undo();
        QVERIFY(m_editor->annotations().isEmpty());
        m_layer->redo();
        // Redo must bring back the arrow as it was after the resize and not as it was drawn, so
        // the steps in the history have to be moved along with the objects.
        QCOMPARE(m_editor->annotations(), AnnotationList{followed});
    }

    // Unlike setMode(), a tab change stops only the layer. The controller still shows Draw, so the
    // two are meant to differ here.
    void tabChangeStopsFreestyleOnTheLayerOnly()
    {
        m_controller->setFreestyleMode(Mode::Draw);
        MainScreenController *screen = MainScreenController::to();
        screen->chooseTab(4, true); // annotations
        screen->chooseTab(1, true);
        QCOMPARE(m_layer->settings().freestyleMode, LayerMode::None);
        QCOMPARE(m_controller->freestyleMode(), Mode::Draw);
        // The mode shown by the controller does not count when drawing; the layer's own setting
        // decides, so this drag leaves nothing.
        drag(m_layer, {10, 10}, {100, 100});
        QVERIFY(m_layer->objects().isEmpty());
    }

    // A pick counts only between opening and closing the picker. The first half sends one after
    // the close and expects no signal at all; the second keeps the order of open, pick, close.
    void fontPickerOutcome()
    {
        QSignalSpy family(m_controller, &AnnotationControlsController::textFontFamilyChanged);
        QSignalSpy style(m_controller, &AnnotationControlsController::annotationTextStyleChanged);
        // Closed without a choice: nothing changes, and the picker is closed (a late pick is ignored).
        m_controller->openFontPicker();
        m_controller->fontPickerClosed();
        m_controller->fontPicked(QStringLiteral("Zeyada"));
        m_controller->fontPickerClosed();
        QCOMPARE(m_controller->textFontFamily(), QStringLiteral("Actor"));
        QCOMPARE(family.size(), 0);
        QCOMPARE(style.size(), 0);
        m_controller->openFontPicker();
        m_controller->fontPicked(QStringLiteral("Zeyada"));
        m_controller->fontPickerClosed();
        QCOMPARE(m_controller->textFontFamily(), QStringLiteral("Zeyada"));
        // The choice has to reach the layer too, or new texts would keep the old font while the
        // controls show the new one.
        QCOMPARE(m_layer->settings().textStyle.family, QStringLiteral("Zeyada"));
    }
};

QTEST_MAIN(TstAnnotationControls)
#include "tst_annotationcontrols.moc"
