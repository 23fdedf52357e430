#include "RenderFixtures.h"

#include "render/DesignRenderer.h"
#include "render/ImageGroupLayout.h"
#include "render/LayerCompositor.h"
#include "render/PhotoFilters.h"
#include "render/ScreenRenderer.h"

#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace vellumo;

Q_DECLARE_METATYPE(vellumo::Design)

namespace {

// A capture-like picture: a soft gradient, two rounded panels and a line of text.
QImage capture()
{
    QImage image(640, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient g(0, 0, 640, 400);
    g.setColorAt(0, QColor(240, 244, 250));
    g.setColorAt(1, QColor(200, 214, 236));
    p.fillRect(image.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(66, 133, 244));
    p.drawRoundedRect(QRectF(40, 60, 260, 140), 12, 12);
    p.setBrush(QColor(219, 68, 55));
    p.drawRoundedRect(QRectF(340, 200, 250, 150), 12, 12);
    p.setPen(QColor(30, 30, 30));
    QFont font;
    font.setPixelSize(22);
    p.setFont(font);
    p.drawText(QPointF(40, 260), QStringLiteral("Screen and export agree"));
    return image;
}

// An 800 x 600 canvas on the default gradient with the picture, its frame, rounded corners, shadow and
// watermark: the defaults after an import.
Design baseDesign()
{
    Design d;
    d.canvasSize = QSizeF(800, 600);
    d.pictures.media = capture();
    d.mediaSize = d.pictures.media.size();
    d.backgroundType = BackgroundType::Gradient;
    d.linearGradient = {{QColor(0xFFD558C8), QColor(0xFF24D292)}, Alignment::bottomLeft, Alignment::topRight};
    d.watermarkText = QStringLiteral("Made in Vellumo");
    return d;
}

struct Difference {
    int max = 0;
    double mean = 0;
    double over2 = 0; // fraction of channel values that differ by more than 2 levels
};

Difference compare(const QImage &a, const QImage &b)
{
    Difference d;
    qint64 sum = 0, over = 0, count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            for (int shift : {0, 8, 16, 24}) {
                const int diff = std::abs(int((la[x] >> shift) & 0xff) - int((lb[x] >> shift) & 0xff));
                d.max = std::max(d.max, diff);
                sum += diff;
                over += diff > 2;
                ++count;
            }
        }
    }
    d.mean = double(sum) / double(count);
    d.over2 = double(over) / double(count);
    return d;
}

AnnotationList strokes(int count)
{
    AnnotationList list;
    for (int i = 0; i < count; ++i) {
        Annotation a;
        a.id = quint64(i + 1);
        a.kind = i % 3 == 2 ? AnnotationKind::Rectangle : AnnotationKind::Freehand;
        a.paint = {QColor::fromHsv((i * 47) % 360, 200, 230), 6, false};
        for (int k = 0; k < 12; ++k)
            a.points.append(QPointF(100 + i * 23 + k * 9, 120 + i * 17 + 12 * std::sin(k * 0.7)));
        list.append(a);
    }
    return list;
}

} // namespace

class TestScreenRender : public QObject {
    Q_OBJECT

private slots:
    // The frame the screen shows and the export of the same design at the same size.
    void screenAgreesWithExport_data()
    {
        QTest::addColumn<Design>("design");
        QTest::addColumn<double>("scale");
        const Design base = baseDesign();
        QTest::newRow("defaults") << base << 0.75;
        Design d = base;
        d.mediaRotation = 17;
        QTest::newRow("rotated") << d << 0.75;
        d = base;
        d.mediaTilt = QPointF(120, -80);
        QTest::newRow("tilted") << d << 0.75;
        d.mediaRotation = -8;
        d.filter = PhotoFilters::at(5).name;
        QTest::newRow("tilted, rotated, filtered") << d << 0.75;
        d = base;
        d.shadowOpacity = 80;
        d.shadowBlur = 60;
        d.shadowDistance = 30;
        d.shadowColor = QColor(20, 40, 160);
        d.mediaOpacity = 70;
        QTest::newRow("heavy shadow, translucent") << d << 0.75;
        d = base;
        d.mediaScale = 60;
        d.mediaAlignment = Alignment::topRight;
        d.mediaRadius = 80;
        d.mediaBorderWidth = 60;
        QTest::newRow("scaled to a corner, round, thick frame") << d << 0.75;
        d = base;
        d.deviceFrameEnabled = true;
        d.mediaRotation = 5;
        QTest::newRow("device frame") << d << 0.75;
        d = base;
        d.annotations = strokes(9);
        d.mediaRotation = 3;
        d.filter = PhotoFilters::at(12).name;
        QTest::newRow("drawn objects, filtered") << d << 0.75;
        d = base;
        d.mediaTilt = QPointF(-60, 140);
        QTest::newRow("tilted, HiDPI") << d << 1.5;
        d = base;
        d.mediaQuarterTurns = 1;
        d.mediaSize = d.mediaSize.transposed();
        QTest::newRow("turned a quarter") << d << 0.75;
        d = base;
        d.mediaBorderColor = QColor(40, 40, 40, 90);
        d.mediaRadius = 120;
        d.shadowOpacity = 90;
        QTest::newRow("translucent frame, round") << d << 1.25;
        // The background's frame over a group tilted into it.
        d = base;
        d.backgroundBorderWidth = 40;
        d.backgroundBorderColor = QColor(250, 250, 250);
        d.backgroundRadius = 60;
        d.mediaScale = 100;
        d.mediaTilt = QPointF(260, -160);
        d.shadowOpacity = 80;
        d.shadowSpread = 40;
        QTest::newRow("tilted into the background's frame") << d << 0.75;
        d.mediaTilt = {};
        d.mediaRotation = 24;
        QTest::newRow("turned into the background's frame, HiDPI") << d << 1.5;
        d = base;
        d.deviceFrameEnabled = true;
        d.device = QStringLiteral("iphone-13");
        d.deviceFit = DeviceFit::Fit;
        QTest::newRow("phone on its side, picture fitted, HiDPI") << d << 1.5;
    }

    void screenAgreesWithExport()
    {
        QFETCH(Design, design);
        QFETCH(double, scale);
        const QImage exported = DesignRenderer().renderCanvas(design, scale);
        ScreenRenderer screen;
        const QImage shown = screen.render(design, QRectF(QPointF(0, 0), design.canvasSize), scale);
        QCOMPARE(shown.size(), exported.size());
        QCOMPARE(screen.statistics().directFrames, 0);
        const Difference diff = compare(shown, exported);
        qInfo("max %d, mean %.3f, over 2 levels %.4f %%", diff.max, diff.mean, diff.over2 * 100);
        // The kept group layer is resampled once more than the export's own painting: nearly every
        // value is within 2 levels; what is not lies on sharp edges (frame, text, strokes), where one more
        // bilinear step moves an edge's coverage by a fraction of a pixel.
        QVERIFY2(diff.mean < 0.5, qPrintable(QString::number(diff.mean)));
        QVERIFY2(diff.over2 < 0.025, qPrintable(QString::number(diff.over2)));
    }

    // On a thin banner the watermark label is sized by the group's place: a step of the scale slider
    // makes it another size, and the kept layers show the label the export paints.
    void labelOnAThinCanvasFollowsTheScale()
    {
        Design d = baseDesign();
        d.canvasSize = QSizeF(1920, 128);
        ScreenRenderer screen;
        const QRectF canvas(QPointF(0, 0), d.canvasSize);
        screen.render(d, canvas, 0.75);
        for (const double scale : {91.0, 92.0}) {
            d.mediaScale = scale;
            const QImage shown = screen.render(d, canvas, 0.75);
            const QImage exported = DesignRenderer().renderCanvas(d, 0.75);
            const Difference diff = compare(shown, exported);
            QVERIFY2(diff.mean < 0.5 && diff.over2 < 0.025,
                     qPrintable(QStringLiteral("scale %1: mean %2, over 2 levels %3")
                                    .arg(scale)
                                    .arg(diff.mean)
                                    .arg(diff.over2)));
        }
    }

    // A design whose group is neither turned nor tilted puts its layer on whole pixels: the screen then
    // shows the export's pixels, apart from the rounding of blending the layers in another order. The
    // rows vary what the box covers opaquely (the shadow is not painted under it).
    void untransformedGroupIsTheExport_data()
    {
        QTest::addColumn<Design>("design");
        const Design base = baseDesign();
        QTest::newRow("opaque frame") << base;
        Design d = base;
        d.mediaBorderColor = QColor(255, 255, 255, 120);
        d.shadowOpacity = 90;
        QTest::newRow("translucent frame, opaque picture") << d;
        QImage holed = capture();
        {
            QPainter p(&holed);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.fillRect(QRect(200, 120, 160, 90), Qt::transparent);
        }
        d.pictures.media = holed;
        QTest::newRow("translucent frame, picture with a hole") << d;
        d = base;
        d.mediaBorderWidth = 0;
        d.mediaRadius = 200;
        d.shadowOpacity = 80;
        d.shadowSpread = 20;
        QTest::newRow("no frame, round, spread shadow") << d;
    }

    void untransformedGroupIsTheExport()
    {
        QFETCH(Design, design);
        Design d = design;
        d.mediaScale = 100;
        const double scale = 1.0;
        const QImage exported = DesignRenderer().renderCanvas(d, scale);
        ScreenRenderer screen;
        const QImage shown = screen.render(d, QRectF(QPointF(0, 0), d.canvasSize), scale);
        const Difference diff = compare(shown, exported);
        QVERIFY2(diff.max <= 2, qPrintable(QString::number(diff.max)));
    }

    // Zoomed in: the part of the canvas the view shows is the same part of the whole frame.
    void regionIsPartOfTheWholeFrame()
    {
        Design d = baseDesign();
        d.mediaRotation = 9;
        ScreenRenderer screen;
        const QImage whole = screen.render(d, QRectF(QPointF(0, 0), d.canvasSize), 1.0).copy();
        const QImage part = screen.render(d, QRectF(200, 100, 300, 250), 1.0);
        QCOMPARE(part.size(), QSize(300, 250));
        // The layers are the same; only where a band of rows starts may an edge pixel round otherwise.
        const Difference diff = compare(part, whole.copy(200, 100, 300, 250));
        QVERIFY2(diff.over2 < 0.001, qPrintable(QString::number(diff.over2)));
    }

    // Changing the rounding repaints the corners of the kept layers only; the frame is the one layers
    // painted from scratch give.
    void roundingRepaintsCorners_data()
    {
        QTest::addColumn<Design>("design");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("scale");
        const Design base = baseDesign();
        QTest::newRow("rounder") << base << 25.0 << 60.0 << 0.75;
        QTest::newRow("squarer") << base << 80.0 << 30.0 << 0.75;
        QTest::newRow("from square") << base << 0.0 << 40.0 << 0.75;
        QTest::newRow("to square") << base << 40.0 << 0.0 << 0.75;
        Design d = base;
        d.shadowBlur = 90;
        d.shadowSpread = 25;
        d.shadowDistance = 40;
        d.shadowOpacity = 90;
        QTest::newRow("wide blur, spread out") << d << 30.0 << 70.0 << 0.75;
        d = base;
        d.mediaBorderWidth = 80;
        d.mediaBorderColor = QColor(20, 20, 20, 160);
        QTest::newRow("thick translucent frame") << d << 90.0 << 20.0 << 0.75;
        d = base;
        d.mediaRotation = 11;
        d.mediaTilt = QPointF(50, -30);
        QTest::newRow("turned, tilted, HiDPI") << d << 10.0 << 45.0 << 1.5;
        d = base;
        d.shadowBlur = 0;
        d.shadowSpread = 0;
        QTest::newRow("sharp shadow") << d << 50.0 << 10.0 << 0.75;
    }

    void roundingRepaintsCorners()
    {
        QFETCH(Design, design);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, scale);
        Design d = design;
        d.mediaRadius = from;
        const QRectF canvas(QPointF(0, 0), d.canvasSize);
        ScreenRenderer screen;
        screen.render(d, canvas, scale);
        d.mediaRadius = to;
        const QImage changed = screen.render(d, canvas, scale).copy();
        QCOMPARE(screen.statistics().cornerRepaints, 2); // the box's and the group's
        ScreenRenderer fresh;
        const Difference diff = compare(changed, fresh.render(d, canvas, scale));
        // Only where a clip starts a span of the image's sampling elsewhere may a value round otherwise.
        QVERIFY2(diff.max <= 1, qPrintable(QString::number(diff.max)));
    }

    // What each control makes again: moving the group reuses its layer, the shadow repaints the group but
    // not the box, the frame repaints both.
    void layersAreKeptAcrossChanges_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("boxLayers");
        QTest::addColumn<int>("groupLayers");
        QTest::newRow("rotation") << "rotation" << 0 << 0;
        QTest::newRow("tilt") << "tilt" << 0 << 0;
        QTest::newRow("opacity") << "opacity" << 0 << 0;
        QTest::newRow("alignment") << "alignment" << 0 << 0;
        QTest::newRow("filter") << "filter" << 0 << 0;
        QTest::newRow("background") << "background" << 0 << 0;
        QTest::newRow("shadow opacity") << "shadow" << 0 << 1;
        QTest::newRow("radius") << "radius" << 1 << 1;
        QTest::newRow("watermark") << "watermark" << 1 << 1;
    }

    void layersAreKeptAcrossChanges()
    {
        QFETCH(QString, control);
        QFETCH(int, boxLayers);
        QFETCH(int, groupLayers);
        Design d = baseDesign();
        ScreenRenderer screen;
        const QRectF canvas(QPointF(0, 0), d.canvasSize);
        screen.render(d, canvas, 0.75);
        const ScreenRenderer::Statistics before = screen.statistics();
        if (control == "rotation")
            d.mediaRotation = 12;
        else if (control == "tilt")
            d.mediaTilt = QPointF(40, 10);
        else if (control == "opacity")
            d.mediaOpacity = 50;
        else if (control == "alignment")
            d.mediaAlignment = Alignment::bottomRight;
        else if (control == "filter")
            d.filter = PhotoFilters::at(3).name;
        else if (control == "background")
            d.solidColor = Qt::red, d.backgroundType = BackgroundType::Solid;
        else if (control == "shadow")
            d.shadowOpacity = 55;
        else if (control == "radius")
            d.mediaRadius = 70;
        else if (control == "watermark")
            d.watermarkText = QStringLiteral("Another text");
        screen.render(d, canvas, 0.75);
        QCOMPARE(screen.statistics().boxLayers - before.boxLayers, boxLayers);
        QCOMPARE(screen.statistics().groupLayers - before.groupLayers, groupLayers);
    }

    // Drawing: each finished object is painted onto the kept layer alone, and the frame is the one a
    // layer painted from scratch gives.
    void newObjectIsPaintedAlone()
    {
        Design d = baseDesign();
        d.annotations = strokes(8);
        ScreenRenderer screen;
        const QRectF canvas(QPointF(0, 0), d.canvasSize);
        screen.render(d, canvas, 0.75);
        d.annotations = strokes(9);
        const QImage added = screen.render(d, canvas, 0.75).copy();
        QCOMPARE(screen.statistics().annotationLayers, 1);
        QCOMPARE(screen.statistics().annotationsAdded, 1);
        ScreenRenderer fresh;
        QVERIFY(compare(added, fresh.render(d, canvas, 0.75)).max <= 1);
        // Undo takes the last one away: the layer is painted again.
        d.annotations = strokes(8);
        screen.render(d, canvas, 0.75);
        QCOMPARE(screen.statistics().annotationLayers, 2);
    }

    // The frame buffer is reused while nobody else holds it, and left alone while somebody does.
    void frameBufferIsReusedUnlessHeld()
    {
        Design d = baseDesign();
        ScreenRenderer screen;
        const QRectF canvas(QPointF(0, 0), d.canvasSize);
        const QImage held = screen.render(d, canvas, 0.5); // held, like a frame waiting for upload
        const QImage copyOfHeld = held.copy();
        for (int i = 0; i < 4; ++i) {
            d.mediaRotation = i * 5 + 5;
            screen.render(d, canvas, 0.5);
        }
        QCOMPARE(held, copyOfHeld);
        QVERIFY(screen.statistics().frameBuffers <= 3);
    }

    void compositorBlendsTranslucentLayers()
    {
        QImage target(4, 1, QImage::Format_ARGB32_Premultiplied);
        target.fill(qRgba(0, 0, 255, 255));
        QImage layer(2, 1, QImage::Format_ARGB32_Premultiplied);
        layer.setPixel(0, 0, qPremultiply(qRgba(255, 0, 0, 128)));
        layer.setPixel(1, 0, qRgba(0, 255, 0, 255));
        LayerCompositor::drawOverRows(target, 0, layer, QPoint(1, 0));
        QCOMPARE(target.pixel(0, 0), qRgba(0, 0, 255, 255));
        const QRgb mixed = target.pixel(1, 0);
        QVERIFY(std::abs(qRed(mixed) - 128) <= 1 && std::abs(qBlue(mixed) - 127) <= 1);
        QCOMPARE(qAlpha(mixed), 255);
        QCOMPARE(target.pixel(2, 0), qRgba(0, 255, 0, 255));
        QCOMPARE(target.pixel(3, 0), qRgba(0, 0, 255, 255));
    }

    // The tilted group's own sampler against QPainter's projective path, over a frame in bands (odd
    // widths exercise the columns left over after groups of four).
    void tiltSamplerMatchesPainter_data()
    {
        QTest::addColumn<QTransform>("map");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<QSize>("frame");
        const auto tilt = [](double aroundY, double aroundX, QPointF at, double scale) {
            QTransform t;
            t.translate(at.x(), at.y());
            t.rotate(aroundY, Qt::YAxis);
            t.rotate(aroundX, Qt::XAxis);
            t.scale(scale, scale);
            t.translate(-160, -100);
            return t;
        };
        QTest::newRow("tilted") << tilt(30, -20, {200, 150}, 1.0) << 1.0 << QSize(401, 300);
        QTest::newRow("tilted, translucent") << tilt(-25, 15, {200, 150}, 1.1) << 0.6 << QSize(403, 300);
        QTest::newRow("steep, magnified") << tilt(70, 10, {210, 160}, 1.7) << 1.0 << QSize(418, 333);
        QTest::newRow("minified, past the frame's edge")
            << tilt(20, 35, {30, 40}, 0.45) << 0.9 << QSize(250, 170);
        QTest::newRow("turned, not tilted")
            << QTransform().translate(120, 90).rotate(33) << 1.0 << QSize(400, 400);
    }

    void tiltSamplerMatchesPainter()
    {
        QFETCH(QTransform, map);
        QFETCH(double, opacity);
        QFETCH(QSize, frame);
        // A layer like the group's: a picture with a transparent margin and antialiased edges.
        QImage layer(320, 200, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter p(&layer);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(20, 20, 60, 90));
            p.drawRoundedRect(QRectF(3, 6, 314, 190), 14, 14);
            p.drawImage(QRectF(8, 8, 300, 180), capture());
        }
        QImage expected(frame, QImage::Format_ARGB32_Premultiplied);
        expected.fill(qRgba(40, 160, 90, 255));
        QImage actual = expected;
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setOpacity(opacity);
            p.setTransform(map);
            p.drawImage(0, 0, layer);
        }
        for (int top = 0; top < actual.height(); top += LayerCompositor::bandRows) {
            QImage band(actual.scanLine(top), actual.width(),
                        std::min(LayerCompositor::bandRows, actual.height() - top), actual.bytesPerLine(),
                        actual.format());
            LayerCompositor::drawTransformedRows(band, top, layer, map, opacity);
        }
        const Difference diff = compare(actual, expected);
        qInfo("max %d, mean %.3f, over 2 levels %.4f %%", diff.max, diff.mean, diff.over2 * 100);
        QVERIFY2(diff.mean < 0.3, qPrintable(QString::number(diff.mean)));
        QVERIFY2(diff.over2 < 0.01, qPrintable(QString::number(diff.over2)));
    }

    // A map under which part of the frame sees the layer's plane from behind: nothing is drawn there, in
    // particular no mirrored copy of the layer (where the homogeneous point and its weight are both
    // negative, their ratio lands inside the layer).
    void tiltSamplerLeavesWhatLiesBehind()
    {
        QImage layer(200, 100, QImage::Format_ARGB32_Premultiplied);
        layer.fill(qRgba(200, 30, 30, 255));
        // Layer (x, y) -> (x, y) / (1 - x / 100), then 450 pixels to the right: frame column X + 450
        // maps back to layer column X / (1 + X / 100), which is behind the viewer for X < -100.
        const QTransform map = QTransform(1, 0, -0.01, 0, 1, 0, 0, 0, 1) * QTransform::fromTranslate(450, 0);
        QImage frame(500, 32, QImage::Format_ARGB32_Premultiplied);
        const QRgb blue = qRgba(0, 0, 255, 255);
        frame.fill(blue);
        LayerCompositor::drawTransformedRows(frame, 0, layer, map, 1.0);
        QCOMPARE(frame.pixel(470, 10), qRgba(200, 30, 30, 255)); // X = 20: layer column 16.7
        QCOMPARE(frame.pixel(400, 10), blue);                    // X = -50: left of the layer
        QCOMPARE(frame.pixel(150, 10), blue);                    // X = -300: behind, would be column 150
        QCOMPARE(frame.pixel(20, 10), blue);
    }
};

QTEST_MAIN(TestScreenRender)
#include "tst_screenrender.moc"
