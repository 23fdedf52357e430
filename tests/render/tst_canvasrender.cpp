/*
 * Renders small designs with DesignRenderer and checks the pixels, sizes and paint counters that
 * come back. The designs start from plainDesign(), get a few fields changed and go through
 * renderCanvas(), renderImageGroup() or backgroundLayer(); the results are compared with numbers
 * worked out by hand or with a second computation. Where one renderer serves several calls, the
 * test is about the background layer it keeps between them, so the order of those calls matters.
 */
#include "RenderFixtures.h"

#include "render/ColorMatrix.h"
#include "render/DesignRenderer.h"
#include "render/PhotoFilters.h"

#include <QTest>

#include <cmath>

using namespace vellumo;

// Lets a whole Design be a column of a test table, as backgroundStepsMatchAFreshPaint_data()
// needs. The macro specialises a Qt template, so it stands outside any namespace with the full
// type name.
Q_DECLARE_METATYPE(vellumo::Design)
using fixtures::plainDesign;
using fixtures::straight;

// Qt Test runs the private slots. A slot ending in _data fills a table, and the slot of the same
// name then runs once per row. The class has no fields, so no test depends on another having run.
class TestCanvasRender : public QObject {
    Q_OBJECT

private slots:
    // Size times ratio is whole in each row, so none depends on how a fraction is rounded: 1920 x
    // 2.1 = 4032 and 1440 x 2.1 = 3024.
    void outputSize_data()
    {
        QTest::addColumn<QSizeF>("canvas");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("4000 x 3000 at 1") << QSizeF(4000, 3000) << 1.0 << QSize(4000, 3000);
        QTest::newRow("1920 x 1440 at 2.1") << QSizeF(1920, 1440) << 2.1 << QSize(4032, 3024);
        QTest::newRow("1000 x 1000 at 1.1") << QSizeF(1000, 1000) << 1.1 << QSize(1100, 1100);
        QTest::newRow("1000 x 800 at 0.6") << QSizeF(1000, 800) << 0.6 << QSize(600, 480);
    }

    void outputSize()
    {
        QFETCH(QSizeF, canvas);
        QFETCH(double, ratio);
        QFETCH(QSize, pixels);
        QCOMPARE(DesignRenderer::pixelSize(canvas, ratio), pixels);
        // The 4032 pixel row checks the arithmetic alone. The other three also render, and the
        // image must have the very size pixelSize() announced.
        if (pixels.width() <= 4000) {
            Design d = plainDesign();
            d.canvasSize = canvas;
            QCOMPARE(DesignRenderer().renderCanvas(d, ratio).size(), pixels);
        }
    }

    void backgroundBorder_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QRgb>("first");
        QTest::addColumn<QRgb>("second");
        QTest::newRow("0 draws nothing") << 0.0 << qRgb(255, 255, 255) << qRgb(255, 255, 255);
        QTest::newRow("1 draws one pixel") << 1.0 << qRgb(255, 0, 0) << qRgb(255, 255, 255);
        QTest::newRow("2 draws two") << 2.0 << qRgb(255, 0, 0) << qRgb(255, 0, 0);
    }

    void backgroundBorder()
    {
        QFETCH(double, width);
        QFETCH(QRgb, first);
        QFETCH(QRgb, second);
        Design d = plainDesign();
        d.mediaVisible = false;
        d.solidColor = Qt::white;
        d.backgroundBorderWidth = width;
        d.backgroundBorderColor = Qt::red;
        const QImage out = DesignRenderer().renderCanvas(d, 1);
        for (const QPoint &edge : {QPoint(0, 400), QPoint(999, 400), QPoint(500, 0), QPoint(500, 799)}) {
            // One step from the edge into the canvas: (500, 799) gives (0, -1).
            const QPoint inwards(edge.x() == 0     ? 1
                                 : edge.x() == 999 ? -1
                                                   : 0,
                                 edge.y() == 0     ? 1
                                 : edge.y() == 799 ? -1
                                                   : 0);
            QCOMPARE(straight(out, edge.x(), edge.y()), first);
            QCOMPARE(straight(out, edge.x() + inwards.x(), edge.y() + inwards.y()), second);
            // White in each row. Exact colours also rule out a line centred on the canvas's edge:
            // half of a 2 pixel line would fall outside and leave the second pixel white.
            QCOMPARE(straight(out, edge.x() + 2 * inwards.x(), edge.y() + 2 * inwards.y()),
                     qRgb(255, 255, 255));
        }
    }

    // The radius is in thousandths of the longer side, which is 1000 in each row. On 800 x 1000
    // the shorter side would give 40 instead of 50.
    void backgroundRadius_data()
    {
        QTest::addColumn<QSizeF>("canvas");
        QTest::addColumn<double>("perMille");
        QTest::addColumn<double>("expected");
        QTest::newRow("50 on 1000 x 800") << QSizeF(1000, 800) << 50.0 << 50.0;
        QTest::newRow("50 on 800 x 1000, longer side") << QSizeF(800, 1000) << 50.0 << 50.0;
        QTest::newRow("30 on 1000 x 800") << QSizeF(1000, 800) << 30.0 << 30.0;
    }

    void backgroundRadius()
    {
        QFETCH(QSizeF, canvas);
        QFETCH(double, perMille);
        QFETCH(double, expected);
        Design d = plainDesign();
        d.canvasSize = canvas;
        d.mediaVisible = false;
        d.solidColor = Qt::white;
        d.backgroundRadius = perMille;
        const QImage out = DesignRenderer().renderCanvas(d, 1);
        const auto coverage = [&](int x, int y) { return qAlpha(out.pixel(x, y)) / 255.0; };
        // The 80 pixel square holds the whole corner, as the largest radius is 50. That corner
        // leaves 2500 x 0.2146 = 536.5 pixels uncovered, which cornerRadius() turns back into 50.
        // Half a pixel more of radius would add about 11 to the area.
        const double r = fixtures::cornerRadius(0, 0, 80, coverage);
        QVERIFY2(std::abs(r - expected) < 0.5, qPrintable(QString::number(r)));
        const int w = int(canvas.width()), h = int(canvas.height());
        const double r2 = fixtures::cornerRadius(w - 80, h - 80, 80, coverage);
        QVERIFY2(std::abs(r2 - expected) < 0.5, qPrintable(QString::number(r2)));
    }

    void linearGradientRunsFromBeginToEnd()
    {
        Design d = plainDesign();
        d.mediaVisible = false;
        d.backgroundType = BackgroundType::Gradient;
        d.linearGradient = {{Qt::red, Qt::blue}, Alignment::centerLeft, Alignment::centerRight};
        const QImage out = DesignRenderer().renderCanvas(d, 1);
        // Pixel centres lie half a pixel inside the gradient's ends, hence limits instead of exact
        // colours. The samples lie on different rows, so a colour that also changed downwards
        // would show.
        QVERIFY(qRed(straight(out, 0, 400)) > 250 && qBlue(straight(out, 0, 400)) < 5);
        QVERIFY(qBlue(straight(out, 999, 10)) > 250 && qRed(straight(out, 999, 10)) < 5);
        QVERIFY(std::abs(qRed(straight(out, 500, 700)) - 128) <= 2);
    }

    // Tells the two sides apart: with half of 1000 as the radius, the sample 200 from the centre
    // would have about 153 of red instead of 128.
    void radialGradientRadiusIsAFractionOfTheShorterSide()
    {
        Design d = plainDesign();
        d.mediaVisible = false;
        d.backgroundType = BackgroundType::Gradient;
        d.gradientType = GradientType::Radial;
        d.radialGradient = {{Qt::red, Qt::blue}, Alignment::center, 0.5};
        const QImage out = DesignRenderer().renderCanvas(d, 1);
        QCOMPARE(straight(out, 500, 400), qRgb(255, 0, 0));
        // Radius 0.5 of 800 = 400: half-way at 200 from the centre, blue beyond 400, edges clamped.
        QVERIFY(std::abs(qRed(straight(out, 700, 400)) - 128) <= 2);
        QCOMPARE(straight(out, 950, 400), qRgb(0, 0, 255));
    }

    void pictureCoversTheCanvasCentred()
    {
        // A 200 x 100 picture on 1000 x 800 is scaled 8 times (to 1600 x 800) and 300 is cut on each
        // side; the picture's column 37.5 lands on the canvas's left edge.
        QImage picture(200, 100, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::green);
        {
            QPainter p(&picture);
            // Red fills columns 0 to 39. After scaling by 8 and cutting 300, its edge lands on 40
            // x 8 - 300 = 20, so the samples at 10 and 30 lie ten pixels to either side, away from
            // any smoothing.
            p.fillRect(0, 0, 40, 100, Qt::red);
        }
        Design d = plainDesign();
        d.mediaVisible = false;
        d.backgroundType = BackgroundType::Url;
        d.backgroundUrl = QStringLiteral("https://example.invalid/p.png");
        d.pictures.background = picture;
        const QImage out = DesignRenderer().renderCanvas(d, 1);
        QCOMPARE(straight(out, 10, 10), qRgb(255, 0, 0));
        QCOMPARE(straight(out, 30, 790), qRgb(0, 255, 0));
        QCOMPARE(straight(out, 999, 400), qRgb(0, 255, 0));
    }

    void filterColoursTheWholeCanvas()
    {
        Design d = plainDesign();
        d.solidColor = Qt::red;
        d.mediaBorderWidth = 0;
        d.filter = QStringLiteral("Inkwell");
        const QImage out = DesignRenderer().renderCanvas(d, 1);
        // Red: 0.2126 x 255 = 54.2. This sample is background and the next is the image, so both
        // must pass through the filter.
        QCOMPARE(straight(out, 10, 10), qRgb(54, 54, 54));
        QCOMPARE(straight(out, 500, 400), qRgb(18, 18, 18)); // blue: 0.0722 x 255
    }

    void filterIsTakenFromTheListByName_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::newRow("No Filter") << "No Filter";
        QTest::newRow("Amaro") << "Amaro";
        QTest::newRow("Toaster") << "Toaster";
    }

    // The expected colour comes from the matrix found under the same name. So this checks that
    // renderCanvas() finds that entry and applies it as applyToColor() does, not the numbers in
    // the matrix.
    void filterIsTakenFromTheListByName()
    {
        QFETCH(QString, filter);
        Design d = plainDesign();
        d.solidColor = QColor(120, 60, 200);
        d.filter = filter;
        const QImage out = DesignRenderer().renderCanvas(d, 1);
        QCOMPARE(straight(out, 5, 5),
                 ColorMatrices::applyToColor(PhotoFilters::at(PhotoFilters::indexOf(filter)).matrix,
                                             qRgb(120, 60, 200)));
    }

    void imageGroupAloneIsTransparentAroundAndUnfiltered()
    {
        Design d = plainDesign();
        d.backgroundVisible = false;
        d.mediaBorderWidth = 0;
        d.filter = QStringLiteral("Inkwell");
        const QImage group = DesignRenderer().renderImageGroup(d, 2);
        // Each side grows by 60 before the ratio is applied: 260 x 160 becomes 520 x 320. The
        // corners of that margin must be fully transparent.
        QCOMPARE(group.size(), QSize((200 + 60) * 2, (100 + 60) * 2));
        QCOMPARE(qAlpha(group.pixel(2, 2)), 0);
        QCOMPARE(qAlpha(group.pixel(group.width() - 3, group.height() - 3)), 0);
        // Still pure blue although the design names a filter: the group by itself is left
        // unfiltered.
        QCOMPARE(straight(group, group.width() / 2, group.height() / 2), qRgb(0, 0, 255));

        // The whole canvas with the background hidden is transparent around the group too, but filtered.
        const QImage canvas = DesignRenderer().renderCanvas(d, 1);
        QCOMPARE(qAlpha(canvas.pixel(5, 5)), 0);
        QCOMPARE(straight(canvas, 500, 400), qRgb(18, 18, 18));
    }

    // Without media the group is a null image, not an empty transparent one, while the canvas
    // still renders its black background.
    void noMediaDrawsNoGroup()
    {
        Design d = plainDesign();
        d.pictures.media = QImage();
        d.mediaSize = QSizeF();
        QVERIFY(DesignRenderer().renderImageGroup(d, 1).isNull());
        QCOMPARE(straight(DesignRenderer().renderCanvas(d, 1), 500, 400), qRgb(0, 0, 0));
    }

    void backgroundIsPaintedOncePerSetOfInputs()
    {
        Design d = plainDesign();
        // One renderer for all three renders, because a new one would have nothing kept. The
        // second render changes only the image, so the count stays at 1; the new colour raises it
        // to 2.
        DesignRenderer renderer;
        renderer.renderCanvas(d, 1);
        d.mediaRotation = 30;
        d.mediaScale = 60;
        renderer.renderCanvas(d, 1);
        QCOMPARE(renderer.statistics().backgroundPaints, 1);
        d.solidColor = Qt::gray;
        renderer.renderCanvas(d, 1);
        QCOMPARE(renderer.statistics().backgroundPaints, 2);
    }

    // Background sliders: each step brings the kept layer up to date. With edges repainted (the screen)
    // only the corners or edges are painted when only the radius or only the border's width moved: the
    // layer may then differ from a whole paint by a level where a gradient's spans begin elsewhere.
    // Otherwise (exports) each step is painted whole, into the pixels of the layer it replaces when
    // nobody holds them, and gives a fresh renderer's bytes.
    void backgroundStepsMatchAFreshPaint_data()
    {
        QTest::addColumn<Design>("base");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QList<double>>("values");
        // The first value has no earlier layer to start from and is painted whole, so edgeRepaints
        // is at most one less than the number of values: six radii give 5.
        QTest::addColumn<bool>("edges");
        QTest::addColumn<int>("edgeRepaints");
        Design d = plainDesign();
        d.backgroundType = BackgroundType::Gradient;
        d.linearGradient = {
            {QColor(0xFFD558C8), QColor(0xFF24D292)}, Alignment::bottomLeft, Alignment::topRight};
        const QList<double> radii{0, 40, 120, 10, 500, 0};
        QTest::newRow("radius") << d << "radius" << radii << true << 5;
        QTest::newRow("radius, painted whole") << d << "radius" << radii << false << 0;
        // Each row stores a copy of d, so a change here leaves the rows above alone but carries on
        // into those below. At alpha 150 the gradient shows through the border, so an edge painted
        // twice without clearing would come out too dense.
        d.backgroundBorderColor = QColor(255, 255, 255, 150);
        d.backgroundRadius = 60;
        QTest::newRow("border, rounder than it is wide")
            << d << "border" << QList<double>{0, 8, 30, 2} << true << 3;
        d.backgroundRadius = 10;
        QTest::newRow("border, wider than the rounding")
            << d << "border" << QList<double>{4, 90, 20} << true << 2;
        QTest::newRow("border, painted whole") << d << "border" << QList<double>{4, 90, 20} << false << 0;
        d.backgroundBorderWidth = 12;
        QTest::newRow("radius inside a border") << d << "radius" << QList<double>{10, 70, 0} << true << 2;
        Design photo = plainDesign();
        photo.backgroundType = BackgroundType::File;
        QImage picture(300, 200, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&picture);
            // A QLinearGradient without stops runs from black to white. With the bands on top, a
            // corner filled from the wrong part of the picture would differ.
            p.fillRect(picture.rect(), QLinearGradient(0, 0, 300, 200));
            for (int y = 0; y < 200; y += 20)
                p.fillRect(QRect(0, y, 300, 10), QColor(200, 60, 40));
        }
        photo.pictures.background = picture;
        QTest::newRow("photo, radius") << photo << "radius" << QList<double>{0, 200, 30} << true << 2;
        // A new colour changes the whole layer, so no step counts as an edge repaint even with
        // edges switched on.
        QTest::newRow("colour") << d << "colour" << QList<double>{0, 1, 2, 3} << true << 0;
    }

    void backgroundStepsMatchAFreshPaint()
    {
        QFETCH(Design, base);
        QFETCH(QString, slider);
        QFETCH(QList<double>, values);
        QFETCH(bool, edges);
        QFETCH(int, edgeRepaints);
        const double scale = 0.75;
        Design d = base;
        DesignRenderer renderer;
        renderer.setBackgroundEdgesRepainted(edges);
        QImage held; // the first layer, held as a frame would be: never written into
        QImage first;
        for (const double value : values) {
            if (slider == "radius") {
                d.backgroundRadius = value;
            } else if (slider == "border") {
                d.backgroundBorderWidth = value;
            } else {
                d.backgroundType = BackgroundType::Solid;
                d.solidColor = QColor::fromHsv(int(value) * 70, 200, 220);
            }
            // Copying a QImage shares its pixels. This copy goes at the end of the step, so from
            // the second step on the test itself does not hold the layer about to be replaced.
            const QImage layer = *renderer.backgroundLayer(d, scale);
            // A renderer with nothing kept gives the reference. It is gone after this statement;
            // the copied QImage keeps the pixels alive.
            const QImage whole = *DesignRenderer().backgroundLayer(d, scale);
            if (edges) {
                QCOMPARE(layer.size(), whole.size());
                for (int y = 0; y < layer.height(); ++y) {
                    const auto *a = reinterpret_cast<const uchar *>(layer.constScanLine(y));
                    const auto *b = reinterpret_cast<const uchar *>(whole.constScanLine(y));
                    for (int i = 0; i < layer.width() * 4; ++i) {
                        if (std::abs(int(a[i]) - int(b[i])) > 1)
                            QFAIL(qPrintable(
                                QStringLiteral("value %1: pixel %2, %3 differs by more than a level")
                                    .arg(value)
                                    .arg(i / 4)
                                    .arg(y)));
                    }
                }
            } else {
                QCOMPARE(layer, whole);
            }
            if (held.isNull()) {
                held = layer;
                // A deep copy, unlike held. If it shared the pixels, a write in place would change
                // both and the comparison after the loop would prove nothing.
                first = layer.copy();
            }
        }
        QCOMPARE(held, first);
        QCOMPARE(renderer.statistics().backgroundEdgeRepaints, edgeRepaints);
        // A step is either an edge repaint or a whole paint, so the two add up: 6 values with 5
        // edge repaints leave 1.
        QCOMPARE(renderer.statistics().backgroundPaints, int(values.size()) - edgeRepaints);
    }
};

QTEST_MAIN(TestCanvasRender)
#include "tst_canvasrender.moc"
