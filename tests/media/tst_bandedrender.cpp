#include "MediaFixtures.h"
#include "media/BandedRender.h"
#include "media/PngWriter.h"
#include "render/DesignRenderer.h"
#include "render/PhotoFilters.h"

#include <QTest>

using namespace vellumo;

namespace {

// Everything that paints across band borders: a gradient, a rotated and tilted image with its frame,
// shadow and watermark, and a filter over all of it.
Design richDesign()
{
    Design d;
    d.canvasSize = QSizeF(1920, 1440);
    QImage media(1600, 900, QImage::Format_ARGB32_Premultiplied);
    media.fill(QColor(30, 90, 220));
    QPainter p(&media);
    p.setPen(QPen(Qt::white, 5));
    p.drawLine(0, 0, 1600, 900);
    p.end();
    d.pictures.media = media;
    d.mediaSize = QSizeF(1600, 900);
    d.mediaRotation = 7;
    d.mediaTilt = QPointF(20, -15);
    d.mediaBorderColor = QColor(250, 240, 200);
    d.shadowBlur = 30;
    d.shadowDistance = 20;
    d.watermarkText = QStringLiteral("Made in Vellumo");
    d.backgroundType = BackgroundType::Gradient;
    d.linearGradient = {{QColor(0xD5, 0x58, 0xC8), QColor(0x24, 0xD2, 0x92)}, QPointF(-1, 1), QPointF(1, -1)};
    d.filter = QStringLiteral("Amaro");
    return d;
}

int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (p != q)
                ++count;
        }
    return count;
}

} // namespace

class TstBandedRender : public QObject {
    Q_OBJECT
private slots:
    // A 1920 x 1440 canvas (a full-HD screenshot's) at ultra is 4032 x 3024 pixels.
    void bandsStackUpToTheWholeCanvas_data()
    {
        QTest::addColumn<BackgroundType>("background");
        QTest::addColumn<int>("bands");
        QTest::newRow("gradient, 2 bands") << BackgroundType::Gradient << 2;
        QTest::newRow("picture, 3 bands") << BackgroundType::File << 3;
        QTest::newRow("solid with border and radius, 2 bands") << BackgroundType::Solid << 2;
    }
    void bandsStackUpToTheWholeCanvas()
    {
        QFETCH(BackgroundType, background);
        QFETCH(int, bands);
        const double ratio = 2.1;
        Design design = richDesign();
        design.backgroundType = background;
        if (background == BackgroundType::File) {
            design.pictures.background = QImage(":/vellumo/media/backgrounds/dunes.jpg");
            QVERIFY(!design.pictures.background.isNull());
        }
        if (background == BackgroundType::Solid) {
            design.backgroundRadius = 40;
            design.backgroundBorderWidth = 7;
        }
        QVERIFY(design.filter != Design{}.filter);
        DesignRenderer renderer;
        const QImage whole = renderer.renderCanvas(design, ratio);
        const QList<QImage> parts = BandedRender::renderCanvas(design, ratio, bands);
        QCOMPARE(parts.size(), bands);
        const QImage joined = BandedRender::join(parts);
        QCOMPARE(joined.size(), whole.size());
        QCOMPARE(differingPixels(joined, whole), 0);

        // Encoded from the bands, the file is the whole picture.
        const QImage decoded = QImage::fromData(PngWriter::encode(parts, PngWriter::Options{}), "PNG");
        QCOMPARE(decoded.convertToFormat(QImage::Format_ARGB32),
                 whole.convertToFormat(QImage::Format_ARGB32));
    }

    // A turned, rotated and tilted device mockup with its shadow crosses the band borders too.
    void deviceMockupBandsStackUp()
    {
        Design design = richDesign();
        design.deviceFrameEnabled = true;
        design.device = QStringLiteral("iphone-12");
        design.mediaQuarterTurns = 1;
        design.mediaSize = design.mediaSize.transposed();
        DesignRenderer renderer;
        const QImage whole = renderer.renderCanvas(design, 2.1);
        const QList<QImage> parts = BandedRender::renderCanvas(design, 2.1, 3);
        QCOMPARE(parts.size(), 3);
        QCOMPARE(differingPixels(BandedRender::join(parts), whole), 0);
    }

    // Drawn objects: each band paints only the objects that reach it, and those across a band border
    // from both sides.
    void drawnObjectsBandsStackUp()
    {
        Design design = richDesign();
        for (int i = 0; i < 24; ++i) {
            Annotation a;
            a.id = quint64(i + 1);
            a.kind = i % 4 == 3 ? AnnotationKind::Oval : AnnotationKind::Freehand;
            a.paint = {QColor::fromHsv(i * 15, 220, 230), 6.0 + i, i % 8 == 3};
            // Columns of objects from the top to the bottom, so that some lie across the band borders.
            const QPointF start(60 + 75 * i, 40 + 57 * i);
            for (int k = 0; k < 10; ++k)
                a.points.append(start + QPointF(k * 12, k * (i % 3 == 0 ? 40 : 9)));
            design.annotations.append(a);
        }
        DesignRenderer renderer;
        const QImage whole = renderer.renderCanvas(design, 2.1);
        const QList<QImage> parts = BandedRender::renderCanvas(design, 2.1, 3);
        QCOMPARE(parts.size(), 3);
        QCOMPARE(differingPixels(BandedRender::join(parts), whole), 0);
    }

    void smallPicturesRenderWhole()
    {
        const Design design = richDesign();
        QCOMPARE(BandedRender::renderCanvas(design, 1.1, 4).size(), 1); // 2112 x 1584
        QCOMPARE(BandedRender::renderCanvas(design, 2.1, 4).size(), 4);
    }

    // The streamed export: every thread count gives the same bytes, and the file is the whole canvas.
    void streamedExportIsTheWholeCanvasOnAnyThreads_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("drawnObjects");
        QTest::newRow("4032 x 3024, rendered in bands") << 2.1 << false;
        QTest::newRow("4032 x 3024, drawn objects across bands") << 2.1 << true;
        QTest::newRow("2112 x 1584, rendered whole, compressed in bands") << 1.1 << false;
    }
    void streamedExportIsTheWholeCanvasOnAnyThreads()
    {
        QFETCH(double, ratio);
        QFETCH(bool, drawnObjects);
        Design design = richDesign();
        if (drawnObjects) {
            for (int i = 0; i < 12; ++i) {
                Annotation a;
                a.id = quint64(i + 1);
                a.kind = i % 3 == 2 ? AnnotationKind::Text : AnnotationKind::Arrow;
                a.paint = {QColor::fromHsv(i * 25, 220, 230), 4.0 + i, false};
                a.points = {QPointF(80 + 140 * i, 60 + 110 * i), QPointF(200 + 140 * i, 150 + 110 * i)};
                a.text = QStringLiteral("Note %1").arg(i);
                a.textStyle.size = 48;
                design.annotations.append(a);
            }
        }
        const QImage whole =
            DesignRenderer().renderCanvas(design, ratio).convertToFormat(QImage::Format_ARGB32);
        QByteArray first;
        for (const int threads : {1, 6}) {
            BandedRender::Options options;
            options.threads = threads;
            const BandedRender::Encoded encoded = BandedRender::encodePng(design, ratio, options);
            QVERIFY2(!encoded.png.isEmpty(), qPrintable(encoded.error));
            QVERIFY(encoded.threads >= 1 && encoded.threads <= threads);
            if (first.isEmpty()) {
                first = encoded.png;
                const QImage decoded =
                    QImage::fromData(encoded.png, "PNG").convertToFormat(QImage::Format_ARGB32);
                QCOMPARE(decoded.size(), whole.size());
                // A band starts at a row whose canvas coordinate is a fraction (858 / 2.1): the odd pixel of
                // a picture sampled there may round the other way, by a level.
                QVERIFY2(differingPixels(decoded, whole) <= 4,
                         qPrintable(QString::number(differingPixels(decoded, whole))));
            } else {
                QVERIFY2(encoded.png == first, qPrintable(QStringLiteral("%1 threads").arg(threads)));
            }
        }
    }

    // What the render needs is checked before any band starts: a limit below it ends at once, saying so;
    // a band budget for one thread's buffers runs on one thread.
    void memoryIsCheckedBeforeTheBandsStart()
    {
        const Design design = richDesign();
        BandedRender::Options options;
        options.threads = 8;
        options.memoryLimit = BandedRender::memoryNeeded(design, 2.1) - 1;
        BandedRender::Encoded encoded = BandedRender::encodePng(design, 2.1, options);
        QVERIFY(encoded.png.isEmpty());
        QVERIFY(encoded.outOfMemory);
        QVERIFY2(encoded.error.contains(QLatin1String("not enough memory for a 4032 x 3024 picture")),
                 qPrintable(encoded.error));
        QCOMPARE(encoded.threads, 0);

        options.memoryLimit = -1;
        options.bandMemory = 1; // less than one thread's buffers: still one thread
        encoded = BandedRender::encodePng(design, 2.1, options);
        QVERIFY2(!encoded.png.isEmpty(), qPrintable(encoded.error));
        QCOMPARE(encoded.threads, 1);
    }

    void bandsOfDifferentWidthAreRefused()
    {
        QVERIFY(
            PngWriter::encode(QList<QImage>{fixtures::flat(10, 5, Qt::red), fixtures::flat(11, 5, Qt::red)},
                              PngWriter::Options{})
                .isEmpty());
    }
};

QTEST_MAIN(TstBandedRender)
#include "tst_bandedrender.moc"
