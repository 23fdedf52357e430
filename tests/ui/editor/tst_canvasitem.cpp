#include "Images.h"
#include "design/EditorController.h"
#include "render/DesignRenderer.h"
#include "ui/editor/CanvasItem.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace vellumo;

namespace {
// The bound is inclusive and absolute, so callers checking tilts or matrix scales pass their own.
// A NaN on either side compares false and fails the check.
bool near(double a, double b, double tolerance = 0.01)
{
    return std::abs(a - b) <= tolerance;
}
} // namespace

// The canvas item in a real (offscreen) window over its own design state: fit, zoom, redraws and the
// pointer gestures over the image.
class TestCanvasItem : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickWindow> m_window;
    // The item gets this as a raw pointer, so the controller has to outlive the window that owns
    // the item.
    std::unique_ptr<EditorController> m_editor;
    CanvasItem *m_canvas = nullptr;

    // An image of `size` on a gradient background, on a canvas of `canvas`.
    void importImage(QSize size, QSizeF canvas)
    {
        m_editor->setMediaBytes(testsupport::pngBytes(size, Qt::blue));
        m_editor->setMediaType(MediaType::File);
        m_editor->setMediaSize(QSizeF(size));
        m_editor->setCanvasSize(canvas);
        m_editor->setBackgroundType(BackgroundType::Gradient);
        m_editor->setGradientColors({Qt::red, Qt::green});
        m_editor->applyGradient();
    }

    // Waits up to three seconds for a frame rendered during the call. Earlier frames do not count,
    // so call it straight after the change, before anything else runs the event loop. It returns a
    // bool because a QVERIFY in here would leave only the helper and let the test go on.
    bool waitForFrame()
    {
        QSignalSpy frames(m_canvas, &CanvasItem::frameRendered);
        return frames.wait(3000);
    }

    // Holds as long as the image sits in the middle of the canvas, as it does in the tests that
    // press here.
    QPointF imageCentre() const { return m_canvas->canvasRect().center(); }

private slots:
    void init()
    {
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(1200, 700);
        m_editor = std::make_unique<EditorController>();
        m_canvas = new CanvasItem(m_window->contentItem());
        m_canvas->setSize(QSizeF(1200, 700));
        m_canvas->setFitArea(QRectF(20, 0, 1160, 680));
        m_canvas->setController(m_editor.get());
        m_window->show();
        // A window that is not exposed renders no frames to wait for. A failure here makes Qt Test
        // skip the test function.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // The window goes first and takes the canvas item with it, while the controller the item
        // points to still exists. Left to the members' destructors the order would be reversed,
        // since m_editor is declared after m_window.
        m_window.reset();
        m_editor.reset();
    }

    void nothingIsDrawnWithoutBackground()
    {
        // Gives the event loop time to render, so a null frame means that nothing was drawn and
        // not that rendering had yet to start.
        QTest::qWait(50);
        QVERIFY(m_canvas->frame().isNull());
        importImage(QSize(400, 300), QSizeF(1000, 800));
        QVERIFY(waitForFrame());
        QVERIFY(!m_canvas->frame().isNull());
    }

    // Where the design leaves the canvas transparent (the background hidden) a checkerboard shows on
    // screen; the frame, like the export, keeps those pixels transparent. An opaque background covers it.
    void checkerboardShowsWhatIsTransparent()
    {
        importImage(QSize(400, 300), QSizeF(1000, 800));
        m_editor->setBackgroundVisible(false);
        QVERIFY(waitForFrame());
        QCOMPARE(qAlpha(m_canvas->frame().pixel(4, 4)), 0);
        QTRY_VERIFY(!m_window->grabWindow().isNull());
        const QImage shown = m_window->grabWindow().convertToFormat(QImage::Format_RGB32);
        const double dpr = shown.devicePixelRatio();
        const QPointF corner = m_canvas->canvasRect().topLeft() + QPointF(4, 4);
        const auto at = [&](QPointF p) { return QColor(shown.pixel((p * dpr).toPoint())); };
        const QColor first = at(corner), next = at(corner + QPointF(CanvasItem::checkerSquare, 0)),
                     below = at(corner + QPointF(0, CanvasItem::checkerSquare)),
                     diagonal = at(corner + QPointF(CanvasItem::checkerSquare, CanvasItem::checkerSquare));
        const QColor light(0xF4, 0xF4, 0xF4), dark(0xCC, 0xCC, 0xCC);
        QVERIFY2(first == light || first == dark, qPrintable(first.name()));
        QCOMPARE(next, first == light ? dark : light);
        QCOMPARE(below, next);
        QCOMPARE(diagonal, first);

        m_editor->setBackgroundVisible(true);
        QVERIFY(waitForFrame());
        // The grab follows the next frame the window shows.
        const auto coveredNow = [&] {
            const QColor c(m_window->grabWindow().pixel((corner * dpr).toPoint()));
            return c != light && c != dark;
        };
        QTRY_VERIFY(coveredNow());
        const QColor covered(m_window->grabWindow().pixel((corner * dpr).toPoint()));
        QVERIFY2(covered != light && covered != dark, qPrintable(covered.name()));
    }

    void largeCanvasIsFittedIntoTheAreaLessTheInset()
    {
        // 4000 x 3000 in 1200 x 700 less 20 on the left, right and bottom: 1160 x 680, so the height
        // decides: scale 680 / 3000.
        importImage(QSize(1920, 1080), QSizeF(4000, 3000));
        QVERIFY(waitForFrame());
        const double fit = 680.0 / 3000.0;
        const QRectF rect = m_canvas->canvasRect();
        QVERIFY2(near(rect.width(), 4000 * fit) && near(rect.height(), 680),
                 qPrintable(QStringLiteral("%1 x %2").arg(rect.width()).arg(rect.height())));
        QVERIFY(near(rect.center().x(), 600) && near(rect.top(), 0));
        QVERIFY(std::abs(m_canvas->frame().width() - 4000 * fit) <=
                2.0); // whole device pixels, edges included
        QVERIFY(std::abs(m_canvas->frame().height() - 680) <= 1.0);
        // The export of the same design still has every logical pixel.
        QCOMPARE(DesignRenderer().renderCanvas(m_editor->snapshot(), 1).size(), QSize(4000, 3000));
    }

    void smallCanvasIsScaledUp()
    {
        // The height decides again: 680 / 300 is about 2.27 against 1160 / 400 = 2.9, giving a
        // width of about 906.7.
        importImage(QSize(100, 50), QSizeF(400, 300));
        QVERIFY(waitForFrame());
        QVERIFY(near(m_canvas->canvasRect().height(), 680));
        QVERIFY(near(m_canvas->canvasRect().width(), 400 * 680.0 / 300));
    }

    void displayZoomScalesAboutTheCentreAndIsClipped()
    {
        importImage(QSize(400, 300), QSizeF(1000, 1000));
        QVERIFY(waitForFrame());
        const QRectF before = m_canvas->canvasRect();
        // The zoom is a percentage on top of the fit: 1000 units fit as 680 pixels, and 200 makes
        // them 1360, from y -340 to 1020. Both ends overrun the 700 pixel item, so clipping is
        // tested at top and bottom.
        m_editor->session()->setZoom(200);
        QVERIFY(waitForFrame());
        const QRectF after = m_canvas->canvasRect();
        QVERIFY(near(after.width(), 2 * before.width()));
        QVERIFY(near(after.center().x(), before.center().x()) &&
                near(after.center().y(), before.center().y()));
        // Only what lies inside the item is drawn.
        QVERIFY(m_canvas->frameRect().top() >= 0 && m_canvas->frameRect().bottom() <= 700.5);
        QVERIFY(m_canvas->frame().height() <= 701);
    }

    // The side panel takes 400 from the editor's width, or gives it back; the window's height decides
    // the fit, so the frame keeps its pixels and only its place changes. Frame and canvas stay centred
    // in the area, at every step of the panel's animation.
    void frameFollowsTheCentreWhenOnlyTheWidthChanges_data()
    {
        QTest::addColumn<QList<double>>("widths");
        QTest::newRow("panel opens") << QList<double>{1100, 1000, 900, 800};
        QTest::newRow("panel closes") << QList<double>{900, 1000, 1200};
        QTest::newRow("to the height's fit and back") << QList<double>{700, 1200};
    }

    void frameFollowsTheCentreWhenOnlyTheWidthChanges()
    {
        QFETCH(QList<double>, widths);
        importImage(QSize(400, 300), QSizeF(1000, 800));
        QVERIFY(waitForFrame());
        for (const double width : widths) {
            m_canvas->setWidth(width);
            m_canvas->setFitArea(QRectF(20, 0, width - 40, 680));
            QTRY_VERIFY2(near(m_canvas->frameRect().center().x(), width / 2, 1.0),
                         qPrintable(QStringLiteral("width %1: frame at %2..%3")
                                        .arg(width)
                                        .arg(m_canvas->frameRect().left())
                                        .arg(m_canvas->frameRect().right())));
            QVERIFY(near(m_canvas->canvasRect().center().x(), width / 2));
            QVERIFY(m_canvas->frameRect().left() >= 0 && m_canvas->frameRect().right() <= width + 0.5);
        }
    }

    void everyDesignChangeRedraws_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("mediaRotation") << QByteArray("mediaRotation") << QVariant(12.0);
        QTest::newRow("shadowColor") << QByteArray("shadowColor") << QVariant(QColor(Qt::red));
        QTest::newRow("filter") << QByteArray("filter") << QVariant(QStringLiteral("Inkwell"));
        QTest::newRow("watermarkText") << QByteArray("watermarkText") << QVariant(QStringLiteral("hello"));
        QTest::newRow("backgroundRadius") << QByteArray("backgroundRadius") << QVariant(40.0);
    }

    void everyDesignChangeRedraws()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        importImage(QSize(400, 300), QSizeF(1000, 800));
        QVERIFY(waitForFrame());
        const QImage before = m_canvas->frame();
        QSignalSpy frames(m_canvas, &CanvasItem::frameRendered);
        // setProperty() returns false for a name that is not a declared property, so a misspelt
        // row fails here and not as a timeout.
        QVERIFY(m_editor->setProperty(property.constData(), value));
        QVERIFY(frames.wait(3000));
        QVERIFY(m_canvas->frame() != before);
    }

    void dragOnTheImageAddsToTheTiltInLocalCoordinates_data()
    {
        QTest::addColumn<double>("rotation");
        QTest::addColumn<QPointF>("expected"); // per screen pixel moved to the right
        QTest::newRow("upright") << 0.0 << QPointF(1, 0);
        // Turned 90 degrees clockwise, the group's local x axis points down the screen: a move to the
        // right is a move towards local -y.
        QTest::newRow("turned 90") << 90.0 << QPointF(0, -1);
    }

    void dragOnTheImageAddsToTheTiltInLocalCoordinates()
    {
        QFETCH(double, rotation);
        QFETCH(QPointF, expected);
        importImage(QSize(400, 300), QSizeF(1000, 800));
        m_editor->setMediaRotation(rotation);
        QVERIFY(waitForFrame());
        // 1000 x 800 fits by height, so one canvas unit is 0.85 pixels. The first 5 pixels only
        // start the drag; the 30 after them give 30 / 0.85, about 35.29 units of tilt.
        const double fit = 680.0 / 800.0;
        const QPoint start = imageCentre().toPoint();
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, start);
        QTest::mouseMove(m_window.get(), start + QPoint(5, 0)); // past the slop: the drag starts here
        QCOMPARE(m_editor->mediaTilt(), QPointF(0, 0));
        QTest::mouseMove(m_window.get(), start + QPoint(35, 0));
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, start + QPoint(35, 0));
        const QPointF tilt = m_editor->mediaTilt();
        const QPointF want = expected * (30 / fit);
        QVERIFY2(near(tilt.x(), want.x(), 0.05) && near(tilt.y(), want.y(), 0.05),
                 qPrintable(QStringLiteral("%1, %2").arg(tilt.x()).arg(tilt.y())));
    }

    void pressBesideTheImageDoesNotTilt()
    {
        importImage(QSize(200, 100), QSizeF(1000, 800));
        QVERIFY(waitForFrame());
        // The canvas is 850 x 680 pixels here and the image small, so both this point near the
        // corner and the end of the move lie on the background.
        const QPoint corner = (m_canvas->canvasRect().topLeft() + QPointF(10, 10)).toPoint();
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, corner);
        QTest::mouseMove(m_window.get(), corner + QPoint(40, 40));
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, corner + QPoint(40, 40));
        QCOMPARE(m_editor->mediaTilt(), QPointF(0, 0));
    }

    void noTiltWhileTheAnnotationsTabIsOpen()
    {
        importImage(QSize(400, 300), QSizeF(1000, 800));
        m_editor->session()->setActiveTab(EditorSession::ActiveTab::Annotations);
        QVERIFY(waitForFrame());
        const QPoint start = imageCentre().toPoint();
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, start);
        // Fifty pixels is well past the 5 that start a drag in the tilt test, so a zero tilt comes
        // from the open tab and not from the slop.
        QTest::mouseMove(m_window.get(), start + QPoint(50, 0));
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, start + QPoint(50, 0));
        QCOMPARE(m_editor->mediaTilt(), QPointF(0, 0));
    }

    void dragWithoutMediaChangesNothing()
    {
        m_editor->setBackgroundType(BackgroundType::Solid);
        QVERIFY(waitForFrame());
        // Created after the setup, so that setting the background is not counted.
        QSignalSpy changes(m_editor.get(), &EditorController::designChanged);
        const QPoint start = m_canvas->canvasRect().center().toPoint();
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, start);
        QTest::mouseMove(m_window.get(), start + QPoint(30, 10));
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, start + QPoint(30, 10));
        QCOMPARE(m_editor->mediaTilt(), QPointF(0, 0));
        QCOMPARE(changes.count(), 0);
    }

    // The long press is a view of the design without its filter: the canvas shows the unfiltered frame
    // while the design keeps its filter and announces no change (nothing to undo, nothing to save).
    void longPressShowsTheDesignWithoutItsFilter()
    {
        importImage(QSize(400, 300), QSizeF(1000, 800));
        QVERIFY(waitForFrame());
        const QImage unfiltered = m_canvas->frame();
        m_editor->setFilter(QStringLiteral("Inkwell"));
        QVERIFY(waitForFrame());
        const QImage filtered = m_canvas->frame();
        QVERIFY(filtered != unfiltered);
        QSignalSpy changes(m_editor.get(), &EditorController::designChanged);
        const QPoint start = imageCentre().toPoint();
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, start);
        QTRY_VERIFY_WITH_TIMEOUT(m_editor->session()->showsUnfiltered(), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(m_canvas->frame(), unfiltered, 3000);
        QCOMPARE(m_editor->filter(), QString("Inkwell"));
        QTest::mouseMove(m_window.get(), start + QPoint(40, 0));
        QCOMPARE(m_editor->mediaTilt(), QPointF(0, 0)); // a long press does not turn into a drag
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, start + QPoint(40, 0));
        QVERIFY(!m_editor->session()->showsUnfiltered());
        QTRY_COMPARE_WITH_TIMEOUT(m_canvas->frame(), filtered, 3000);
        QCOMPARE(m_editor->filter(), QString("Inkwell"));
        QCOMPARE(changes.count(), 0);
    }

    void viewPanAndPinchOnlyWhenInteractive()
    {
        importImage(QSize(400, 300), QSizeF(1000, 800));
        QVERIFY(waitForFrame());
        m_canvas->setInteractive(false);
        m_canvas->panBy(30, 0);
        m_canvas->zoomBy(2, QPointF(600, 350));
        QCOMPARE(m_editor->session()->viewTransformController(), QMatrix4x4());

        m_canvas->setInteractive(true);
        const QRectF before = m_canvas->canvasRect();
        m_canvas->panBy(30, -10);
        QVERIFY(waitForFrame());
        QVERIFY(near(m_canvas->canvasRect().left(), before.left() + 30));
        // Pinch-zoom stays between 0.8 and 2.5.
        m_canvas->zoomBy(10, QPointF(600, 350));
        QVERIFY(near(m_editor->session()->viewTransformController().toTransform().m11(), 2.5, 1e-6));
        // Factors multiply the current scale: 2.5 * 0.01 = 0.025, which is raised to 0.8.
        m_canvas->zoomBy(0.01, QPointF(600, 350));
        QVERIFY(near(m_editor->session()->viewTransformController().toTransform().m11(), 0.8, 1e-6));
    }

    // While drawing, the view zooms from 1 to 5 times on any window, keeps the point under the pointer
    // in place, and goes back to the whole canvas afterwards where the window could not.
    void drawingZoomOnEveryWindow()
    {
        importImage(QSize(400, 300), QSizeF(1000, 800));
        QVERIFY(waitForFrame());
        m_canvas->setInteractive(false);
        m_canvas->setDrawing(true);
        // Away from the canvas centre at (600, 340), so a zoom about that centre would move this
        // point and fail the checks below.
        const QPointF centre(500, 300);
        const QPointF onCanvas = m_canvas->mapToCanvas(centre);
        m_canvas->zoomBy(10, centre);
        const auto scale = [this] {
            return m_editor->session()->viewTransformController().toTransform().m11();
        };
        QVERIFY(near(scale(), 5.0, 1e-6));
        QVERIFY(waitForFrame());
        QVERIFY(near(m_canvas->mapToCanvas(centre).x(), onCanvas.x(), 1.0));
        QVERIFY(near(m_canvas->mapToCanvas(centre).y(), onCanvas.y(), 1.0));
        // 5 * 0.01 = 0.05 is raised to 1, the lower limit while drawing, and not to 0.8.
        m_canvas->zoomBy(0.01, centre);
        QVERIFY(near(scale(), 1.0, 1e-6));
        m_canvas->zoomBy(2, centre);
        m_canvas->resetView();
        QCOMPARE(m_editor->session()->viewTransformController(), QMatrix4x4());
        m_canvas->zoomBy(3, centre);
        m_canvas->panBy(-40, 25);
        QVERIFY(near(scale(), 3.0, 1e-6));
        m_canvas->setDrawing(false);
        QCOMPARE(m_editor->session()->viewTransformController(), QMatrix4x4());

        // A narrow window keeps a zoom it can reach itself, and loses one beyond its limits.
        m_canvas->setInteractive(true);
        m_canvas->setDrawing(true);
        m_canvas->zoomBy(2, centre);
        m_canvas->setDrawing(false);
        QVERIFY(near(scale(), 2.0, 1e-6));
        m_canvas->setDrawing(true);
        // Multiplies the 2 kept from before into 4, within the drawing limit of 5 but above the
        // 2.5 an interactive window allows. The view then goes back to the identity and is not
        // clamped to 2.5.
        m_canvas->zoomBy(2, centre);
        m_canvas->setDrawing(false);
        QCOMPARE(m_editor->session()->viewTransformController(), QMatrix4x4());
    }
};

QTEST_MAIN(TestCanvasItem)
#include "tst_canvasitem.moc"
