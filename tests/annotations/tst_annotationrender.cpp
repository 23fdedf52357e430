// The renderer draws the design's annotations as its top layer, in canvas coordinates: over the image,
// under the photo filter, and as vectors at any pixel ratio (an ultra export has sharp edges, not
// enlarged pixels).

#include "../render/RenderFixtures.h"

#include "render/DesignRenderer.h"

#include <QTest>

using namespace vellumo;

namespace {
Annotation shape(quint64 id, AnnotationKind kind, QPointF a, QPointF b, QColor color, double width, bool fill)
{
    Annotation s;
    s.id = id;
    s.kind = kind;
    s.points = {a, b};
    s.paint = {color, width, fill};
    return s;
}

// 200 x 100 of white, nothing else.
Design whiteCanvas()
{
    Design d;
    d.canvasSize = QSizeF(200, 100);
    d.backgroundType = BackgroundType::Solid;
    d.solidColor = Qt::white;
    d.mediaVisible = false;
    d.watermarkVisible = false;
    d.annotations = {shape(1, AnnotationKind::Rectangle, {20, 20}, {60, 60}, Qt::red, 0, true),
                     shape(2, AnnotationKind::Line, {100, 50}, {180, 50}, Qt::green, 2, false)};
    return d;
}
} // namespace

class TstAnnotationRender : public QObject {
    Q_OBJECT

private slots:
    void drawsInCanvasCoordinatesAtAnyRatio_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::newRow("screen") << 1.0;
        QTest::newRow("ultra export") << 4.0;
    }
    void drawsInCanvasCoordinatesAtAnyRatio()
    {
        QFETCH(double, ratio);
        const QImage out = DesignRenderer().renderCanvas(whiteCanvas(), ratio);
        QCOMPARE(out.size(), QSize(200, 100) * ratio);
        auto at = [&](double x, double y) { return fixtures::straight(out, int(x * ratio), int(y * ratio)); };
        QCOMPARE(at(40, 40), qRgb(255, 0, 0));
        QCOMPARE(at(10, 10), qRgb(255, 255, 255));
        QCOMPARE(at(140, 50), qRgb(0, 255, 0));
        QCOMPARE(at(140, 54), qRgb(255, 255, 255));
    }

    // At four device pixels per canvas pixel the edges stay one device pixel wide.
    void ultraEdgesAreSharp()
    {
        const QImage out = DesignRenderer().renderCanvas(whiteCanvas(), 4);
        // Rectangle from x = 80 device pixels; the line is 8 device pixels thick around y = 200.
        QCOMPARE(fixtures::straight(out, 79, 160), qRgb(255, 255, 255));
        QCOMPARE(fixtures::straight(out, 80, 160), qRgb(255, 0, 0));
        for (int y = 196; y < 204; ++y)
            QCOMPARE(fixtures::straight(out, 560, y), qRgb(0, 255, 0));
        QCOMPARE(fixtures::straight(out, 560, 195), qRgb(255, 255, 255));
        QCOMPARE(fixtures::straight(out, 560, 204), qRgb(255, 255, 255));
    }

    void liesOverTheImageAndUnderTheFilter()
    {
        Design d = fixtures::plainDesign(); // a blue image in the middle of black
        d.annotations = {shape(1, AnnotationKind::Rectangle, {490, 390}, {510, 410}, Qt::red, 0, true)};
        const QImage plain = DesignRenderer().renderCanvas(d, 1);
        QCOMPARE(fixtures::straight(plain, 500, 400), qRgb(255, 0, 0));
        QCOMPARE(fixtures::straight(plain, 450, 400), qRgb(0, 0, 255));
        d.filter = QStringLiteral("Inkwell");
        const QRgb filtered = fixtures::straight(DesignRenderer().renderCanvas(d, 1), 500, 400);
        QCOMPARE(qRed(filtered), qGreen(filtered));
        QCOMPARE(qGreen(filtered), qBlue(filtered));
        // The image group alone carries no annotations (an export without the background adds them).
        const QImage group = DesignRenderer().renderImageGroup(d, 1);
        QCOMPARE(fixtures::straight(group, group.width() / 2, group.height() / 2), qRgb(0, 0, 255));
    }

    void turnedAndScaledObjectsAreDrawnWhereTheyAreSeen()
    {
        Design d = whiteCanvas();
        Annotation bar = shape(1, AnnotationKind::Rectangle, {80, 45}, {120, 55}, Qt::blue, 0, true);
        bar.transform = {{0, 0}, M_PI / 2, 2}; // 40 x 10 about (100, 50) becomes 20 wide, 80 high
        d.annotations = {bar};
        const QImage out = DesignRenderer().renderCanvas(d, 1);
        QCOMPARE(fixtures::straight(out, 100, 15), qRgb(0, 0, 255));
        QCOMPARE(fixtures::straight(out, 100, 85), qRgb(0, 0, 255));
        QCOMPARE(fixtures::straight(out, 85, 50), qRgb(255, 255, 255));
    }
};

QTEST_MAIN(TstAnnotationRender)
#include "tst_annotationrender.moc"
