// The drawing layer: steps of the history across every kind of edit, drags and eraser passes as one
// step, the snapping thresholds, hit testing of thin and turned objects, the eraser, text typing and the
// one-shape tool.

#include "annotations/AnnotationChange.h"
#include "annotations/AnnotationEraser.h"
#include "annotations/AnnotationLayer.h"

#include <QLineF>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <numbers>

using namespace vellumo;

// Drives an annotation layer through pointer presses, moves, releases and key presses, then checks
// the objects, the selection and the undo stack that result. The helpers go through the layer's
// settings to choose a tool and then play a whole drag, so a tool has to be set before the press.
// The eraser, the two snapping classes, the geometry functions and the diff are also called
// directly, with numbers that can be worked out by hand. Tests share no state: each one builds its
// own layer or objects. Registering the annotation type with Qt's meta-type system, outside the
// anonymous namespace, lets a test table hold whole annotations in a column.
Q_DECLARE_METATYPE(vellumo::Annotation)

namespace {
constexpr double pi = std::numbers::pi;

// Plays one complete gesture with evenly spaced moves. The last move already lands on the end
// point (i == steps gives the fraction 1), so the release adds no distance. From (10, 10) to (100,
// 100) in 5 steps the pointer advances 18 in x and y per move.
void drag(AnnotationLayer &layer, QPointF from, QPointF to, int steps = 5)
{
    layer.press(from, 1);
    // The cast to double keeps the fraction from being an integer division, which would give 0 for
    // all steps but the last.
    for (int i = 1; i <= steps; ++i)
        layer.move(from + (to - from) * (double(i) / steps));
    layer.release(to);
}

// Sets the shape tool anew on each call because the layer drops it after one drawn shape. Tests
// that later press inside the rectangle to select or move it ask for a filled one.
void drawRectangle(AnnotationLayer &layer, QPointF from, QPointF to, bool fill = false)
{
    AnnotationLayerSettings s = layer.settings();
    s.shapeTool = AnnotationKind::Rectangle;
    s.shapePaint.fill = fill;
    layer.setSettings(s);
    drag(layer, from, to);
}

// The mode stays on after a stroke, unlike the shape tool, so one call serves several drags, and a
// test that goes on to other edits has to set it back to None.
void setFreestyle(AnnotationLayer &layer, AnnotationLayerSettings::FreestyleMode mode, double width = 4)
{
    AnnotationLayerSettings s = layer.settings();
    s.freestyleMode = mode;
    s.freestyleWidth = width;
    layer.setSettings(s);
}
} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once per row.
class TstAnnotationLayer : public QObject {
    Q_OBJECT

private slots:
    void startsEmptyWithoutHistory()
    {
        AnnotationLayer layer;
        QVERIFY(layer.objects().isEmpty());
        QVERIFY(!layer.canUndo());
        QVERIFY(!layer.canRedo());
        QVERIFY(!layer.selected());
        // Without a tool a drag on nothing draws nothing.
        drag(layer, {10, 10}, {100, 100});
        QVERIFY(layer.objects().isEmpty());
        QVERIFY(!layer.canUndo());
    }

    // Every kind of edit is one step, and undo walks back through all of them and redo forward again.
    void undoRedoAcrossEveryEdit()
    {
        AnnotationLayer layer;
        // The list starts with the empty drawing and gains one snapshot after each edit, so
        // states.at(i) is what the layer must hold after i steps.
        QList<AnnotationList> states{layer.objects()};
        setFreestyle(layer, AnnotationLayerSettings::FreestyleMode::Draw);
        drag(layer, {100, 100}, {200, 150}); // add
        states << layer.objects();
        setFreestyle(layer, AnnotationLayerSettings::FreestyleMode::None);
        drawRectangle(layer, {300, 300}, {400, 400}, true); // add
        states << layer.objects();
        // The shape tool is gone after its one rectangle and freestyle is off, so this press
        // inside the filled rectangle takes hold of it instead of drawing.
        drag(layer, {350, 350}, {380, 420}); // move
        states << layer.objects();
        // Index 1 is the rectangle, since the stroke was added first. The copy keeps the object's
        // id, so it stands for the same object with another colour.
        Annotation restyled = layer.objects().at(1);
        restyled.paint.color = Qt::red; // style change
        layer.replaceObject(restyled);
        states << layer.objects();
        layer.removeObject(layer.objects().at(0).id); // remove
        states << layer.objects();
        layer.removeAll(); // clear
        states << layer.objects();
        // Seven snapshots, the empty start included, mean six steps. An edit that pushed two
        // steps, or none, would show up here before the walk back begins.
        QCOMPARE(layer.undoStack()->count(), states.size() - 1);
        QVERIFY(layer.objects().isEmpty());

        // Created after the edits, so it counts the signals of the undo calls alone.
        QSignalSpy objectsChanged(&layer, &AnnotationLayer::objectsChanged);
        // Starts at the state before the last edit (index 5 of 0 to 6) and ends at the empty
        // drawing. The index is signed, so the test i >= 0 can end the loop.
        for (qsizetype i = states.size() - 2; i >= 0; --i) {
            layer.undo();
            QCOMPARE(layer.objects(), states.at(i));
        }
        QVERIFY(!layer.canUndo());
        QVERIFY(layer.canRedo());
        // One signal per undo that changed something: six undos, six signals.
        QCOMPARE(objectsChanged.size(), states.size() - 1);
        layer.undo(); // nothing left: nothing happens
        QCOMPARE(layer.objects(), states.front());
        for (qsizetype i = 1; i < states.size(); ++i) {
            layer.redo();
            QCOMPARE(layer.objects(), states.at(i));
        }
        QVERIFY(!layer.canRedo());
        // A new step after undo empties the redo history.
        layer.undo();
        // Two steps are now waiting to be redone. The rectangle drawn next must discard both, or a
        // redo would apply changes to a drawing they were not made for.
        layer.undo();
        drawRectangle(layer, {10, 10}, {50, 50});
        QVERIFY(!layer.canRedo());
    }

    // Removing everything is normally an undoable step, as the test above shows. Emptying the
    // history afterwards makes it final, and undo and redo must then leave the drawing empty.
    void clearWithEmptiedHistoriesCannotBeUndone()
    {
        AnnotationLayer layer;
        drawRectangle(layer, {10, 10}, {60, 60});
        drawRectangle(layer, {100, 100}, {160, 160});
        layer.undo();
        QVERIFY(layer.canRedo());
        QSignalSpy changed(&layer, &AnnotationLayer::changed);
        layer.removeAll();
        // Has to come after removeAll, which pushes a step itself; in the other order that step
        // would remain and the clear could be undone.
        layer.clearHistory();
        QVERIFY(!changed.isEmpty());
        QVERIFY(layer.objects().isEmpty());
        QVERIFY(!layer.canUndo());
        QVERIFY(!layer.canRedo());
        layer.undo();
        layer.redo();
        QVERIFY(layer.objects().isEmpty());
    }

    // Twenty moves between one press and one release must merge into a single step, so that one
    // undo brings back the object exactly as it was before the press.
    void dragIsOneStep()
    {
        AnnotationLayer layer;
        drawRectangle(layer, {100, 100}, {200, 200}, true);
        const Annotation before = layer.objects().front();
        const int steps = layer.undoStack()->count();
        layer.press({150, 150}, 1);
        for (int i = 1; i <= 20; ++i)
            layer.move({150.0 + 3 * i, 150.0 + 2 * i});
        layer.release({210, 190});
        QCOMPARE(layer.undoStack()->count(), steps + 1);
        // The moves add up to 20 * 3 = 60 and 20 * 2 = 40, and the release repeats the last
        // position. The shift is kept in the transform.
        QCOMPARE(layer.objects().front().transform.translation, QPointF(60, 40));
        QCOMPARE(layer.selectedId(), before.id);
        layer.undo();
        QCOMPARE(layer.objects().front(), before);
    }

    // Three horizontal strokes are crossed by one vertical eraser drag. Each is cut in two, giving
    // 6 objects, and the history holds 3 drawing steps plus 1 for the whole pass.
    void eraserPassIsOneStep()
    {
        AnnotationLayer layer;
        setFreestyle(layer, AnnotationLayerSettings::FreestyleMode::Draw);
        for (int y = 100; y <= 300; y += 100)
            drag(layer, {0.0, double(y)}, {400.0, double(y)}, 4);
        const AnnotationList drawn = layer.objects();
        setFreestyle(layer, AnnotationLayerSettings::FreestyleMode::Erase, 20);
        // Thirty moves of 10 units each, so the strokes are cut at different moments of the same
        // pass and still have to come back together with one undo.
        drag(layer, {200, 50}, {200, 350}, 30);
        QCOMPARE(layer.objects().size(), 6);
        QCOMPARE(layer.undoStack()->count(), 4);
        layer.undo();
        QCOMPARE(layer.objects(), drawn);
    }

    void erasingPartOfAStroke()
    {
        Annotation stroke;
        stroke.id = 1;
        stroke.kind = AnnotationKind::Freehand;
        stroke.points = {{0, 100}, {100, 100}, {200, 100}, {300, 100}, {400, 100}};
        stroke.paint.width = 4;
        Annotation box;
        box.id = 2;
        box.kind = AnnotationKind::Rectangle;
        box.points = {{150, 50}, {250, 150}};
        // New ids start at 10, clear of the ids 1 and 2 in use, so a piece that kept the old id
        // would be noticed.
        quint64 next = 10;
        bool changed = false;
        // A brush of radius 10 down x = 200: the stroke's paint reaches 2 further.
        const AnnotationList after = AnnotationEraser::erase(
            {stroke, box}, QLineF(200, 0, 200, 200), 10, [&] { return next++; }, &changed);
        QVERIFY(changed);
        // Two pieces and the untouched box. The pieces take the stroke's place in the list, so
        // they stay below the box in the order.
        QCOMPARE(after.size(), 3);
        const Annotation &left = after.at(0), &right = after.at(1);
        QCOMPARE(left.kind, AnnotationKind::Freehand);
        QCOMPARE(right.kind, AnnotationKind::Freehand);
        QCOMPARE(left.paint, stroke.paint);
        QCOMPARE(left.points.front(), QPointF(0, 100));
        // The brush radius 10 plus half the stroke's width of 4 reaches 12 to either side of x =
        // 200, so the pieces may come no closer than 188 and 212. The outer limits, 180 and 220,
        // keep the eraser from taking much more than it touched.
        QVERIFY(left.points.back().x() <= 188 && left.points.back().x() > 180);
        QVERIFY(right.points.front().x() >= 212 && right.points.front().x() < 220);
        QCOMPARE(right.points.back(), QPointF(400, 100));
        for (const Annotation &piece : {left, right})
            for (const QPointF &p : piece.points)
                QCOMPARE(p.y(), 100.0);
        // Both pieces need ids of their own from the callback; sharing one would make them
        // indistinguishable to lookups by id.
        QVERIFY(left.id != right.id && left.id >= 10 && right.id >= 10);
        // Shapes are not erased.
        QCOMPARE(after.at(2), box);

        // A pass that misses everything changes nothing.
        const AnnotationList untouched = AnnotationEraser::erase(
            {stroke}, QLineF(0, 300, 400, 300), 10, [&] { return next++; }, &changed);
        // The flag was still true from the first pass, so this also proves that the eraser writes
        // false itself instead of leaving the variable alone.
        QVERIFY(!changed);
        QCOMPARE(untouched, AnnotationList{stroke});
    }

    // A moved or turned stroke is cut where it is seen.
    void erasingATransformedStroke()
    {
        Annotation stroke;
        stroke.id = 1;
        stroke.points = {{0, 0}, {100, 0}};
        stroke.paint.width = 2;
        // The points lie at y = 0 but the stroke is seen at y = 200. The eraser passes from y =
        // 150 to 250, so comparing it with the raw points would miss.
        stroke.transform.translation = {0, 200};
        quint64 next = 5;
        bool changed = false;
        const AnnotationList after = AnnotationEraser::erase(
            {stroke}, QLineF(50, 150, 50, 250), 5, [&] { return next++; }, &changed);
        QVERIFY(changed);
        QCOMPARE(after.size(), 2);
        // The pieces come back with the old transform worked into their points: (0, 0) becomes (0,
        // 200).
        QCOMPARE(after.at(0).points.front(), QPointF(0, 200));
        // With the shift already in the points, the transform has to be the identity, or the piece
        // would be moved twice.
        QCOMPARE(after.at(0).transform, AnnotationTransform());
    }

    // Probes are offsets from the object's centre, which a rotation leaves in place, and rotations
    // are in radians. The kind travels as an int and is cast back in the test.
    void hitTesting_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<QPointF>("probe"); // relative to the object's centre
        QTest::addColumn<bool>("hit");
        const int line = int(AnnotationKind::Line), text = int(AnnotationKind::Text);
        QTest::newRow("thin line, on it") << line << 1.0 << 0.0 << QPointF(30, 0) << true;
        QTest::newRow("thin line, within the tolerance") << line << 1.0 << 0.0 << QPointF(30, 5.5) << true;
        QTest::newRow("thin line, beyond the tolerance") << line << 1.0 << 0.0 << QPointF(30, 6.5) << false;
        // Half of the width 30 is 15, so a probe 14 off the axis lies on the paint itself and
        // needs no tolerance.
        QTest::newRow("thick line, on its paint") << line << 30.0 << 0.0 << QPointF(30, 14) << true;
        QTest::newRow("turned line, along its new direction")
            << line << 1.0 << pi / 2 << QPointF(0, 60) << true;
        // The line reaches 100 to either side of its centre. After a quarter turn it runs
        // vertically, so a point 60 to the side, on the line before, is now far away.
        QTest::newRow("turned line, where it was") << line << 1.0 << pi / 2 << QPointF(60, 0) << false;
        QTest::newRow("text, inside") << text << 0.0 << 0.0 << QPointF(-40, 0) << true;
        QTest::newRow("turned text, inside") << text << 0.0 << pi / 2 << QPointF(0, -40) << true;
        QTest::newRow("turned text, where it was") << text << 0.0 << pi / 2 << QPointF(-40, 0) << false;
    }
    void hitTesting()
    {
        QFETCH(int, kind);
        QFETCH(double, width);
        QFETCH(double, rotation);
        QFETCH(QPointF, probe);
        QFETCH(bool, hit);
        Annotation object;
        object.id = 1;
        object.kind = AnnotationKind(kind);
        if (object.kind == AnnotationKind::Text) {
            object.text = QStringLiteral("Wide text here");
            object.textStyle.size = 30;
            object.points = {{100, 100}};
            // The probes assume a box much wider than high.
            const QRectF box = AnnotationGeometry::localBounds(object);
            // Text size depends on the fonts of the machine. A half width above 50 keeps a probe
            // 40 along the text inside, and a half height below 30 keeps one 40 across it outside;
            // the check fails with the measured size if that does not hold.
            QVERIFY2(box.width() > 100 && box.height() < 60,
                     qPrintable(QStringLiteral("%1 x %2").arg(box.width()).arg(box.height())));
        } else {
            object.points = {{100, 100}, {300, 100}};
        }
        object.paint.width = width;
        object.transform.rotation = rotation;
        AnnotationLayer layer;
        layer.setObjects({object});
        const QPointF c = AnnotationGeometry::center(layer.objects().front());
        // An empty optional means nothing was hit, so the check needs only whether there is a
        // value.
        QCOMPARE(layer.objectAt(c + probe, AnnotationLayer::hitTolerance).has_value(), hit);
    }

    // Each row is a sequence fed to one axis, because the answer depends on whether the axis is
    // already engaged. The same distance of 5 would be held after a catch but is free after
    // letting go.
    void snapAxisThresholds_data()
    {
        QTest::addColumn<QList<double>>("free"); // distances from the target, in order
        QTest::addColumn<QList<bool>>("engaged");
        QTest::newRow("caught within 1.0")
            << QList<double>{-5, -1.1, -0.9} << QList<bool>{false, false, true};
        // The far limit is inclusive: exactly 10.0 still holds and 10.1 lets go.
        QTest::newRow("held up to 10.0, let go beyond")
            << QList<double>{0.5, 9.9, 10.0, 10.1} << QList<bool>{true, true, true, false};
        // The near limit is exclusive: exactly 1.0 does not catch and 0.99 does. The gap between
        // the two limits keeps the value from flickering in and out of the snap.
        QTest::newRow("after letting go, caught again only within 1.0")
            << QList<double>{0, 12, 5, 1.0, 0.99} << QList<bool>{true, false, false, false, true};
    }
    void snapAxisThresholds()
    {
        QFETCH(QList<double>, free);
        QFETCH(QList<bool>, engaged);
        SnapAxis axis(1.0, 10.0);
        const double target = 500;
        for (qsizetype i = 0; i < free.size(); ++i) {
            const double value = axis.apply(target + free.at(i), target);
            QCOMPARE(axis.engaged(), engaged.at(i));
            // While engaged the value is the target itself; otherwise the input passes through
            // unchanged.
            QCOMPARE(value, engaged.at(i) ? target : target + free.at(i));
        }
    }

    void snapAngleThresholds_data()
    {
        QTest::addColumn<QList<double>>("free");
        QTest::addColumn<QList<double>>("expected");
        // In degrees: snap angles lie 45 apart, catching begins within 2.25 and holding lasts up
        // to 11.25.
        const double q = pi / 4, in = pi / 80, out = pi / 16;
        QTest::newRow("near a quarter of pi")
            << QList<double>{q - 1.1 * in, q - 0.9 * in} << QList<double>{q - 1.1 * in, q};
        // Caught at 45 degrees, still held 10.7 beyond it, let go at 11.8 beyond, where the free
        // angle comes back unchanged.
        QTest::newRow("held, then let go") << QList<double>{q + 0.5 * in, q + 0.95 * out, q + 1.05 * out}
                                           << QList<double>{q, q, q + 1.05 * out};
        // The result stays in the turn of the input: just short of a full turn snaps to 2 pi and
        // is not wrapped round to 0.
        QTest::newRow("zero and a full turn")
            << QList<double>{0.5 * in, 2 * pi - 0.5 * in} << QList<double>{0, 2 * pi};
        QTest::newRow("half a turn") << QList<double>{pi + 0.9 * in} << QList<double>{pi};
    }
    void snapAngleThresholds()
    {
        QFETCH(QList<double>, free);
        QFETCH(QList<double>, expected);
        SnapAngle angle(pi / 4, pi / 80, pi / 16);
        for (qsizetype i = 0; i < free.size(); ++i) {
            // A jump of more than half a turn between inputs, as in the row for zero and a full
            // turn, starts afresh, so the second value is judged without a hold left from the
            // first.
            if (i > 0 && std::abs(free.at(i) - free.at(i - 1)) > pi)
                angle.reset();
            // qFuzzyCompare is relative and useless when one side is 0, which the table expects
            // once; adding 1 to both sides avoids that.
            QVERIFY(qFuzzyCompare(1 + angle.apply(free.at(i)), 1 + expected.at(i)));
        }
    }

    // Moving an object: its centre is caught by the canvas's centre line and let go again.
    void moveSnapsToTheCentreLines()
    {
        AnnotationLayer layer;
        // The centre lines are at x = 500 and y = 400. Pressing on the rectangle's own centre
        // makes the pointer position equal to the unsnapped centre, which keeps the numbers below
        // readable.
        layer.setCanvasSize({1000, 800});
        drawRectangle(layer, {250, 250}, {350, 350}, true); // centre (300, 300)
        layer.press({300, 300}, 1);
        layer.move({300 + 199.2, 300}); // centre 0.8 short of x = 500
        QVERIFY(layer.snappedX());
        QCOMPARE(AnnotationGeometry::center(layer.objects().front()).x(), 500.0);
        layer.move({300 + 209.5, 300}); // 9.5 beyond: still held
        QCOMPARE(AnnotationGeometry::center(layer.objects().front()).x(), 500.0);
        // On letting go the centre jumps to 510.5, where the pointer is. The free position is
        // followed throughout the hold, so the distance moved while held is not lost.
        layer.move({300 + 210.5, 300}); // 10.5 beyond: let go
        QVERIFY(!layer.snappedX());
        QCOMPARE(AnnotationGeometry::center(layer.objects().front()).x(), 510.5);
        // The axes snap independently: x stays free at 510.5 while y is caught at 400.
        layer.move({300 + 210.5, 300 + 99.5}); // y = 399.5, 0.5 from the horizontal centre line
        QVERIFY(layer.snappedY());
        QCOMPARE(AnnotationGeometry::center(layer.objects().front()).y(), 400.0);
        layer.release({300 + 210.5, 300 + 99.5});
        QCOMPARE(layer.undoStack()->count(), 2);
    }

    void rotateHandleTurnsAndSnaps()
    {
        AnnotationLayer layer;
        drawRectangle(layer, {200, 200}, {400, 300}, true); // centre (300, 250)
        // Drawing leaves the rectangle unselected, so a click is needed before there is a frame
        // with handles. The click itself adds no step.
        layer.press({300, 250}, 1);
        layer.release({300, 250});
        const auto frame = layer.selectionFrame(1);
        QVERIFY(frame);
        QCOMPARE(layer.handleAt(frame->rotateHandle, 1), AnnotationLayer::Handle::Rotate);
        QCOMPARE(layer.handleAt(frame->scaleHandles.at(2), 1), AnnotationLayer::Handle::Scale);
        const QPointF c(300, 250);
        const double r = QLineF(c, frame->rotateHandle).length();
        // The handle starts straight above the centre (angle -pi/2); turning it by pi/4 - pi/100 is caught.
        auto at = [&](double turn) {
            return c + r * QPointF(std::cos(-pi / 2 + turn), std::sin(-pi / 2 + turn));
        };
        layer.press(frame->rotateHandle, 1);
        // pi/100 is 1.8 degrees short of the snap angle, inside the catching distance of 2.25.
        layer.move(at(pi / 4 - pi / 100));
        QVERIFY(layer.snappedAngle());
        QVERIFY(qFuzzyCompare(layer.objects().front().transform.rotation, pi / 4));
        // pi/15 is 12 degrees, past the holding distance of 11.25, so the rotation follows the
        // pointer again.
        layer.move(at(pi / 4 + pi / 15));
        QVERIFY(!layer.snappedAngle());
        QVERIFY(std::abs(layer.objects().front().transform.rotation - (pi / 4 + pi / 15)) < 1e-9);
        layer.release(at(pi / 4 + pi / 15));

        // The frame is asked for again because its handles turned with the object; the old
        // positions would miss.
        const auto turned = layer.selectionFrame(1);
        layer.press(turned->scaleHandles.at(2), 1);
        // Releasing at twice the handle's distance from the centre doubles the scale. There is no
        // move in between, so the release has to apply its own position.
        layer.release(c + (turned->scaleHandles.at(2) - c) * 2);
        QVERIFY(std::abs(layer.objects().front().transform.scale - 2) < 1e-9);
        // Drawing, turning and scaling are the three steps.
        QCOMPARE(layer.undoStack()->count(), 3);
    }

    void shapeToolDrawsOnce()
    {
        AnnotationLayer layer;
        QSignalSpy changed(&layer, &AnnotationLayer::changed);
        drawRectangle(layer, {10, 10}, {110, 60});
        QCOMPARE(layer.objects().size(), 1);
        QCOMPARE(layer.objects().front().kind, AnnotationKind::Rectangle);
        QCOMPARE(layer.objects().front().points, (QList<QPointF>{{10, 10}, {110, 60}}));
        QVERIFY(!layer.settings().shapeTool);
        QVERIFY(!changed.isEmpty());
        // With the tool used up, the same kind of drag on an empty spot adds nothing.
        drag(layer, {200, 200}, {300, 300});
        QCOMPARE(layer.objects().size(), 1);

        // A click is not a shape and keeps the tool.
        AnnotationLayerSettings s = layer.settings();
        s.shapeTool = AnnotationKind::Arrow;
        layer.setSettings(s);
        layer.press({400, 400}, 1);
        // The pointer travels just 0.5, too little to count as a drag.
        layer.release({400.5, 400});
        QCOMPARE(layer.objects().size(), 1);
        QCOMPARE(layer.settings().shapeTool, std::optional(AnnotationKind::Arrow));
    }

    // Adding the text, typing, deleting and ending form one step, so a single undo takes the whole
    // text away instead of single letters.
    void typingIsOneStepAndEscapeEnds()
    {
        AnnotationLayer layer;
        layer.setCanvasSize({800, 600});
        layer.addText();
        QVERIFY(layer.isEditingText());
        for (const QChar c : QStringLiteral("Hi!"))
            QVERIFY(layer.handleKey(0, Qt::NoModifier, QString(c)));
        QVERIFY(layer.handleKey(Qt::Key_Backspace, Qt::NoModifier, {}));
        // The key event carries a carriage return, but the text must receive a line feed, as the
        // comparison below shows.
        QVERIFY(layer.handleKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
        QVERIFY(layer.handleKey(0, Qt::ShiftModifier, QStringLiteral("x")));
        // False tells the caller that the key was not used: a control combination is not typed
        // into the text, even though the event carries a letter.
        QVERIFY(!layer.handleKey(Qt::Key_Z, Qt::ControlModifier, QStringLiteral("z")));
        QCOMPARE(layer.objects().front().text, QStringLiteral("Hi\nx"));
        QCOMPARE(layer.objects().front().textStyle, layer.settings().textStyle);
        QVERIFY(layer.handleKey(Qt::Key_Escape, Qt::NoModifier, {}));
        QVERIFY(!layer.isEditingText());
        QCOMPARE(layer.selectedId(), layer.objects().front().id);
        QCOMPARE(layer.undoStack()->count(), 1);
        layer.undo();
        QVERIFY(layer.objects().isEmpty());

        // An empty text leaves nothing behind, not even a step.
        layer.addText();
        layer.endTextEditing();
        QVERIFY(layer.objects().isEmpty());
        QVERIFY(!layer.canUndo());
        // The undo above had left a step to redo. It is gone as well once a new text has been
        // started, even one that stays empty.
        QVERIFY(!layer.canRedo());
    }

    void deleteKeyRemovesTheSelected()
    {
        AnnotationLayer layer;
        drawRectangle(layer, {10, 10}, {110, 60}, true);
        // Nothing is selected right after drawing, so the key is reported as unused and the
        // rectangle stays.
        QVERIFY(!layer.handleKey(Qt::Key_Delete, Qt::NoModifier, {}));
        layer.press({50, 30}, 1);
        layer.release({50, 30});
        QVERIFY(layer.selected());
        QVERIFY(layer.handleKey(Qt::Key_Delete, Qt::NoModifier, {}));
        QVERIFY(layer.objects().isEmpty());
        QVERIFY(!layer.selected());
        layer.undo();
        QCOMPARE(layer.objects().size(), 1);
    }

    // An object carried by a move of the canvas (the image it was drawn on moved) is drawn where the move
    // carries each of its points, whatever it was turned or scaled by before.
    void movedObjectFollowsTheMove_data()
    {
        QTest::addColumn<Annotation>("object");
        QTest::addColumn<QTransform>("move");
        Annotation arrow;
        arrow.kind = AnnotationKind::Arrow;
        arrow.points = {{100, 80}, {300, 200}};
        Annotation box;
        box.kind = AnnotationKind::Rectangle;
        box.points = {{50, 50}, {150, 90}};
        // Shift, rotation in radians and scale. All three differ from the identity, so a move that
        // combined them in the wrong order would put the corners elsewhere.
        box.transform = {{20, -10}, 0.4, 1.5};
        Annotation text;
        text.kind = AnnotationKind::Text;
        text.points = {{400, 300}};
        text.text = QStringLiteral("Look here");
        text.transform = {{0, 0}, -0.1, 1};
        const QTransform shift = QTransform::fromTranslate(-120, 35);
        // Scaled by 0.6 about (500, 400): what a smaller image scale does about its alignment point.
        const QTransform shrink = QTransform::fromTranslate(-500, -400) * QTransform::fromScale(0.6, 0.6) *
                                  QTransform::fromTranslate(500, 400);
        // A quarter turn about (400, 300) and a move: the image turned and re-centred on a new canvas.
        const QTransform turn = QTransform::fromTranslate(-400, -300) * QTransform().rotate(90) *
                                QTransform::fromTranslate(300, 400);
        for (const auto &[name, object] : {std::pair{"arrow", arrow}, {"turned box", box}, {"text", text}}) {
            QTest::addRow("%s, shifted", name) << object << shift;
            QTest::addRow("%s, shrunk", name) << object << shrink;
            // QTransform products apply from left to right, so the object is shrunk first and
            // turned afterwards.
            QTest::addRow("%s, turned", name) << object << (shrink * turn);
        }
    }
    void movedObjectFollowsTheMove()
    {
        QFETCH(Annotation, object);
        QFETCH(QTransform, move);
        const Annotation moved = AnnotationGeometry::moved(object, move);
        QCOMPARE(moved.points, object.points); // the drawn points stay: edits remain lossless
        const QRectF local = AnnotationGeometry::localBounds(object);
        // Three of these are corners that do not lie on one line, which is enough to pin down an
        // affine mapping completely; the centre is an extra check.
        for (const QPointF p : {local.topLeft(), local.bottomRight(), local.center(), local.topRight()}) {
            const QPointF expected = move.map(AnnotationGeometry::matrix(object).map(p));
            const QPointF got = AnnotationGeometry::matrix(moved).map(p);
            // An absolute tolerance, since the sines and cosines of the rotations leave small
            // rounding errors.
            QVERIFY2(QLineF(expected, got).length() < 1e-6,
                     qPrintable(QStringLiteral("(%1, %2) instead of (%3, %4)")
                                    .arg(got.x())
                                    .arg(got.y())
                                    .arg(expected.x())
                                    .arg(expected.y())));
        }
    }

    // Moving every object moves the history's too: an undo after the move takes the last object away and
    // a redo brings it back where the others went, not where it was drawn.
    void moveAllCarriesTheHistory()
    {
        AnnotationLayer layer;
        drawRectangle(layer, {10, 10}, {60, 40});
        drawRectangle(layer, {100, 100}, {200, 150});
        QCOMPARE(layer.objectCount(), 2);
        QSignalSpy objects(&layer, &AnnotationLayer::objectsChanged);
        const QTransform move = QTransform::fromTranslate(30, -5);
        layer.moveAll(move);
        // One signal for the whole move, not one per object.
        QCOMPARE(objects.count(), 1);
        QCOMPARE(layer.undoStack()->count(), 2); // no step of its own
        const Annotation second = layer.objects().at(1);
        // The centre was (150, 125) and moves by (30, -5); the first rectangle goes from (35, 25)
        // to (65, 20) in the same way.
        QCOMPARE(AnnotationGeometry::center(second), QPointF(180, 120));
        layer.undo();
        QCOMPARE(layer.objectCount(), 1);
        QCOMPARE(AnnotationGeometry::center(layer.objects().at(0)), QPointF(65, 20));
        layer.redo();
        QCOMPARE(layer.objects().at(1), second);
        // The first step too: undoing everything and redoing it ends where the move put both.
        layer.undo();
        layer.undo();
        QVERIFY(layer.objects().isEmpty());
        layer.redo();
        QCOMPARE(AnnotationGeometry::center(layer.objects().at(0)), QPointF(65, 20));
    }

    // One diff covers a removal (c), an insertion at the front (d) and a change under the same id
    // (b). Applying and reverting must both restore the order as well as the contents, since the
    // order of the list is compared too.
    void diffKeepsPlaces()
    {
        Annotation a, b, c, d;
        a.id = 1;
        b.id = 2;
        c.id = 3;
        d.id = 4;
        b.paint.width = 3;
        Annotation b2 = b;
        b2.paint.width = 9;
        const AnnotationList before{a, b, c}, after{d, a, b2};
        const AnnotationDiff diff = AnnotationDiff::between(before, after);
        QCOMPARE(diff.apply(before), after);
        QCOMPARE(diff.revert(after), before);
    }
};

// Supplies main() with the application object that Qt's font measuring relies on. The class is
// declared in a source file, so the generated moc code is included below it, where the full
// declaration is visible.
QTEST_MAIN(TstAnnotationLayer)
#include "tst_annotationlayer.moc"
