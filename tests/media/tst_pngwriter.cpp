#include "media/PngWriter.h"

#include <QRandomGenerator>
#include <QTest>

using namespace vellumo;
using Filter = PngWriter::RowFilter;

Q_DECLARE_METATYPE(vellumo::PngWriter::RowFilter)

namespace {

// Smooth gradients, sharp edges, noise and every alpha level: each row filter gets rows it suits and
// rows it does not.
QImage sample(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    QRandomGenerator random(42);
    // Every tenth column opaque, so the opaque path of the conversion is exercised too.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int a = x % 10 == 0 ? 255 : (x * 7 + y * 3) % 256;
            const int r = (x * 255) / std::max(1, w - 1);
            const int g = (y % 16 < 8) ? 240 : 10;
            const int b = int(random.bounded(256));
            image.setPixel(x, y, qRgba(r, g, b, a));
        }
    }
    return image;
}

QImage decode(const QByteArray &png)
{
    QImage image;
    image.loadFromData(png, "PNG");
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TstPngWriter : public QObject {
    Q_OBJECT
private slots:
    // Straight-alpha input comes back exactly, whichever filters are allowed and however many threads
    // share the rows.
    void roundTrip_data()
    {
        QTest::addColumn<Filter>("filter");
        QTest::addColumn<int>("threads");
        QTest::addColumn<QSize>("size");
        QTest::newRow("adaptive") << Filter::Adaptive << 1 << QSize(97, 61);
        QTest::newRow("adaptive, 3 threads") << Filter::Adaptive << 3 << QSize(97, 61);
        QTest::newRow("up and paeth") << Filter::UpPaeth << 2 << QSize(64, 64);
        QTest::newRow("none") << Filter::None << 1 << QSize(33, 20);
        QTest::newRow("sub") << Filter::Sub << 1 << QSize(33, 20);
        QTest::newRow("up") << Filter::Up << 1 << QSize(33, 20);
        QTest::newRow("average") << Filter::Average << 1 << QSize(33, 20);
        QTest::newRow("paeth") << Filter::Paeth << 1 << QSize(33, 20);
        // Above PngWriter::separateStreamsFrom: one DEFLATE stream per thread, joined.
        QTest::newRow("large, 3 streams") << Filter::UpPaeth << 3 << QSize(1200, 1000);
        QTest::newRow("large, 2 streams, adaptive") << Filter::Adaptive << 2 << QSize(1100, 1000);
        QTest::newRow("one pixel") << Filter::Adaptive << 0 << QSize(1, 1);
        QTest::newRow("one column") << Filter::Adaptive << 0 << QSize(1, 40);
    }
    void roundTrip()
    {
        QFETCH(Filter, filter);
        QFETCH(int, threads);
        QFETCH(QSize, size);
        const QImage image = sample(size.width(), size.height());
        PngWriter::Options options;
        options.filter = filter;
        options.threads = threads;
        const QByteArray png = PngWriter::encode(image, options);
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
        QCOMPARE(int(uchar(png.at(24))), 8); // bit depth
        QCOMPARE(int(uchar(png.at(25))), 6); // RGBA
        QVERIFY(png.endsWith(QByteArray("IEND\xae\x42\x60\x82", 8)));
        const QImage back = decode(png);
        QCOMPARE(back.size(), image.size());
        QCOMPARE(back, image);
    }

    // The renderer's premultiplied pixels are written as straight RGBA: alpha and opaque pixels exactly,
    // the colour of translucent ones within the one step by which rounding methods differ.
    void premultipliedInput()
    {
        const QImage premultiplied = sample(50, 30).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage expected = premultiplied.convertToFormat(QImage::Format_ARGB32);
        const QImage back = decode(PngWriter::encode(premultiplied));
        QCOMPARE(back.size(), expected.size());
        int worst = 0;
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x) {
                const QRgb a = back.pixel(x, y), b = expected.pixel(x, y);
                QCOMPARE(qAlpha(a), qAlpha(b));
                if (qAlpha(b) == 255)
                    QCOMPARE(a, b);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        QVERIFY(worst <= 1);
    }

    void opaqueAndOtherFormats()
    {
        QImage rgb(20, 10, QImage::Format_RGB888);
        rgb.fill(QColor(10, 20, 30));
        const QImage back = decode(PngWriter::encode(rgb));
        QCOMPARE(back.pixel(5, 5), qRgba(10, 20, 30, 255));
    }

    void nullImageGivesNothing() { QVERIFY(PngWriter::encode(QImage()).isEmpty()); }
};

QTEST_MAIN(TstPngWriter)
#include "tst_pngwriter.moc"
