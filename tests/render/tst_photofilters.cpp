#include "render/ColorMatrix.h"
#include "render/PhotoFilters.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <cmath>
#include <vector>

using namespace vellumo;

namespace {

// A line of pixels as a canvas has them, and worse: runs of opaque and of fully transparent pixels of
// every length (so that four- and eight-pixel steps start anywhere), translucent stretches, lone
// translucent pixels inside opaque runs, and a few values that are not valid premultiplied colours.
std::vector<QRgb> mixedPixels(QRandomGenerator &random, int count)
{
    std::vector<QRgb> pixels;
    while (int(pixels.size()) < count) {
        const int kind = random.bounded(6);
        const int length = 1 + random.bounded(kind == 3 ? 3 : 21);
        for (int i = 0; i < length; ++i) {
            const QRgb straight = random.generate() & 0xFFFFFFu;
            int alpha = 255;
            if (kind == 2)
                alpha = 0;
            else if (kind == 3 || kind == 4)
                alpha = random.bounded(256);
            if (kind == 5)
                pixels.push_back(random.generate()); // any bits, colour above alpha included
            else
                pixels.push_back(qPremultiply((straight & 0xFFFFFFu) | (uint(alpha) << 24)));
        }
    }
    pixels.resize(size_t(count));
    return pixels;
}

// Pixels that the matrix pass must not write: the rest of each image line's memory after its width.
constexpr QRgb lineEndGuard = 0x5A3C1E0Fu;

} // namespace

class TestPhotoFilters : public QObject {
    Q_OBJECT

private slots:
    void listHasTheFortyThreeFiltersInOrder()
    {
        QCOMPARE(PhotoFilters::count(), 43);
        QCOMPARE(PhotoFilters::at(0).name, QStringLiteral("No Filter"));
        QCOMPARE(PhotoFilters::at(17).name, QStringLiteral("Inkwell"));
        QCOMPARE(PhotoFilters::at(42).name, QStringLiteral("AddictiveRed"));
        QSet<QString> names;
        for (const auto &filter : PhotoFilters::filterItems())
            names.insert(filter.name);
        QCOMPARE(names.size(), 43);
        QCOMPARE(PhotoFilters::indexOf(QStringLiteral("X-Pro II")), 40);
        QCOMPARE(PhotoFilters::indexOf(QStringLiteral("Nope")), -1);
        QCOMPARE(PhotoFilters::at(99).name, QStringLiteral("No Filter"));
    }

    // The design holds a filter by its name: the default design names the first filter, and a name
    // that is not in the list paints as no filter.
    void filtersAreFoundByName()
    {
        QCOMPARE(Design{}.filter, PhotoFilters::at(0).name);
        QCOMPARE(&PhotoFilters::byName(QStringLiteral("X-Pro II")), &PhotoFilters::at(40));
        QCOMPARE(&PhotoFilters::byName(QStringLiteral("Nope")), &PhotoFilters::at(0));
        QCOMPARE(&PhotoFilters::byName(QString()), &PhotoFilters::at(0));
    }

    void noFilterIsTheIdentity()
    {
        QCOMPARE(PhotoFilters::at(0).matrix, identityColorMatrix);
        QVERIFY(PhotoFilters::at(0).recipe.isEmpty());
        QCOMPARE(ColorMatrices::fold({}), identityColorMatrix);
    }

    void noFilterLeavesEveryPixelOfAnImageUnchanged()
    {
        // Every alpha level with colours that a divide-and-multiply round trip would change.
        QImage image(256, 4, QImage::Format_ARGB32_Premultiplied);
        for (int a = 0; a < 256; ++a)
            for (int y = 0; y < 4; ++y)
                image.setPixel(a, y, qPremultiply(qRgba(255 - a, (a * 7 + y * 50) % 256, (a * 13) % 256, a)));
        QImage filtered = image;
        ColorMatrices::apply(filtered, PhotoFilters::at(0).matrix);
        QCOMPARE(filtered, image);
    }

    void amaroFoldsToItsMatrix()
    {
        const ColorMatrix expected{1.62226,  -0.54846, -0.0738, 0, 15, -0.27774, 1.35154, -0.0738, 0, 15,
                                   -0.27774, -0.54846, 1.8262,  0, 15, 0,        0,       0,       1, 0};
        const ColorMatrix &m = PhotoFilters::at(PhotoFilters::indexOf(QStringLiteral("Amaro"))).matrix;
        for (int i = 0; i < 20; ++i)
            QCOMPARE(std::round(m[i] * 1e5) / 1e5, expected[i]);
    }

    void sutroDarkensByTwentyFiveAndAHalf()
    {
        // Negative brightness is scaled by 255 (positive by 100): -0.1 gives -25.5, not -10.
        const ColorMatrix &m = PhotoFilters::at(PhotoFilters::indexOf(QStringLiteral("Sutro"))).matrix;
        QCOMPARE(m[4], -25.5);
        QCOMPARE(m[9], -25.5);
        QCOMPARE(m[14], -25.5);
        QCOMPARE(m[19], 0.0);
        const QRgb out = ColorMatrices::applyToColor(m, qRgb(200, 200, 200));
        QVERIFY(qRed(out) == 174 || qRed(out) == 175);
    }

    void elementaryOperationsAtZeroAreTheIdentity()
    {
        QCOMPARE(ColorOps::brightness(0), identityColorMatrix);
        QCOMPARE(ColorOps::saturation(0), identityColorMatrix);
        const ColorMatrix contrast = ColorOps::contrast(0);
        for (int i = 0; i < 20; ++i)
            QVERIFY2(std::abs(contrast[i] - identityColorMatrix[i]) < 1e-12, qPrintable(QString::number(i)));
    }

    void foldingPassesThePixelThroughTheLastStepFirst()
    {
        // Grey first, then +8: 0.2126 x 255 + 8 = 62.2. The other way round it would be 60.5.
        const ColorMatrix m = ColorMatrices::fold({ColorOps::brightness(0.08), ColorOps::grayscale()});
        QCOMPARE(qRed(ColorMatrices::applyToColor(m, qRgb(255, 0, 0))), 62);
    }

    void pixels_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QRgb>("input");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("no filter, colour") << "No Filter" << qRgb(12, 200, 77) << qRgb(12, 200, 77);
        QTest::newRow("no filter, translucent")
            << "No Filter" << qRgba(90, 10, 250, 100) << qRgba(90, 10, 250, 100);
        QTest::newRow("inkwell, red") << "Inkwell" << qRgb(255, 0, 0) << qRgb(54, 54, 54);
        QTest::newRow("inkwell, white") << "Inkwell" << qRgb(255, 255, 255) << qRgb(255, 255, 255);
        QTest::newRow("addictive red") << "AddictiveRed" << qRgb(100, 100, 100) << qRgb(150, 100, 100);
        QTest::newRow("addictive red, clamped") << "AddictiveRed" << qRgb(230, 10, 20) << qRgb(255, 10, 20);
        QTest::newRow("addictive blue") << "AddictiveBlue" << qRgb(10, 20, 30) << qRgb(10, 20, 80);
        QTest::newRow("sutro, black stays black") << "Sutro" << qRgb(0, 0, 0) << qRgb(0, 0, 0);
    }

    void pixels()
    {
        QFETCH(QString, filter);
        QFETCH(QRgb, input);
        QFETCH(QRgb, expected);
        const int index = PhotoFilters::indexOf(filter);
        QVERIFY(index >= 0);
        QCOMPARE(ColorMatrices::applyToColor(PhotoFilters::at(index).matrix, input), expected);

        // The same through an image: premultiplied storage, un-premultiplied arithmetic.
        QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(qPremultiply(input));
        ColorMatrices::apply(image, PhotoFilters::at(index).matrix);
        const QRgb out = qUnpremultiply(image.pixel(2, 1));
        QVERIFY2(std::abs(qRed(out) - qRed(expected)) <= 1 && std::abs(qGreen(out) - qGreen(expected)) <= 1 &&
                     std::abs(qBlue(out) - qBlue(expected)) <= 1 && qAlpha(out) == qAlpha(expected),
                 qPrintable(QStringLiteral("%1").arg(out, 8, 16)));
    }

    void translucentPixelsAreFilteredOnStraightChannels()
    {
        // Half-transparent red through Inkwell is half-transparent grey 54, not a darker grey.
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(qPremultiply(qRgba(255, 0, 0, 128)));
        ColorMatrices::apply(image,
                             PhotoFilters::at(PhotoFilters::indexOf(QStringLiteral("Inkwell"))).matrix);
        const QRgb out = qUnpremultiply(image.pixel(0, 0));
        QCOMPARE(qAlpha(out), 128);
        QVERIFY2(std::abs(qRed(out) - 54) <= 1, qPrintable(QString::number(qRed(out))));

        // Offsets do not make transparent pixels visible.
        QImage clear(1, 1, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        ColorMatrices::apply(clear,
                             PhotoFilters::at(PhotoFilters::indexOf(QStringLiteral("AddictiveRed"))).matrix);
        QCOMPARE(clear.pixel(0, 0), qRgba(0, 0, 0, 0));
    }

    // The vector code paths against each other: whatever the processor runs must give exactly the bytes
    // of the SSE2 code, which every earlier result was made with.
    void everyVectorPathGivesTheSameBytes_data()
    {
        QTest::addColumn<int>("filter"); // an index into the filter list, or -1 to -3 for the ones below
        for (int i = 1; i < PhotoFilters::count(); ++i)
            QTest::newRow(qPrintable(PhotoFilters::at(i).name)) << i;
        QTest::newRow("alpha from every channel") << -1;
        QTest::newRow("sums beyond the int range") << -2;
        QTest::newRow("factors beyond the float range") << -3;
    }

    void everyVectorPathGivesTheSameBytes()
    {
        using ColorMatrices::detail::Path;
        QFETCH(int, filter);
        constexpr double huge = 1e39; // infinite as a float: sums of infinities, and infinity x 0 (NaN)
        ColorMatrix matrix;
        if (filter == -1) {
            // Alpha is made from all four channels, and the colour rows read alpha.
            matrix = {0.9,  0.2, -0.1, 0.3,  -12, 0.1, 0.7, 0.2, -0.2, 30,
                      -0.3, 0.4, 1.1,  0.05, 7.5, 0.2, 0.1, 0.3, 0.6,  20.25};
        } else if (filter == -2) {
            // Sums far past 2^31 either way, through which the clamping to 0..255 must hold.
            matrix = {3e9, -1e9, 0.5, 0, 12, -4e9, 2, 1, 0, -3, 1e10, 1e10, 1e10, 0, 0, 0, 0, 0, 1, 0};
        } else if (filter == -3) {
            matrix = {huge, 0.5, 0, 0, 0, -huge, huge, 0, 0, 0, 0.3, 0, -huge, 0, 9, 0, 0, 0, 1, 0};
        } else {
            matrix = PhotoFilters::at(filter).matrix;
        }
        // Best is what the renderers call; it is the SSE2 code itself where AVX2 is missing.
        const bool avx2 = ColorMatrices::detail::available(Path::Avx2);
        for (const Path path : {Path::Avx2, Path::Best}) {
            if (!ColorMatrices::detail::available(path))
                continue;
            QRandomGenerator random(quint32(1000 + filter));
            for (const int width : {1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 15, 16, 17, 31, 64, 101, 258}) {
                const int height = 5;
                const int stride = width + 9;
                const std::vector<QRgb> pixels = mixedPixels(random, width * height);
                std::vector<QRgb> reference(size_t(stride * height), lineEndGuard);
                for (int y = 0; y < height; ++y)
                    std::copy_n(pixels.begin() + y * width, width, reference.begin() + y * stride);
                std::vector<QRgb> tested = reference;
                QImage referenceImage(reinterpret_cast<uchar *>(reference.data()), width, height,
                                      stride * int(sizeof(QRgb)), QImage::Format_ARGB32_Premultiplied);
                QImage testedImage(reinterpret_cast<uchar *>(tested.data()), width, height,
                                   stride * int(sizeof(QRgb)), QImage::Format_ARGB32_Premultiplied);
                ColorMatrices::detail::applyWith(referenceImage, matrix, Path::Sse2);
                ColorMatrices::detail::applyWith(testedImage, matrix, path);
                QCOMPARE(testedImage.constBits(), reinterpret_cast<const uchar *>(tested.data())); // in place
                for (size_t i = 0; i < tested.size(); ++i) {
                    const int x = int(i) % stride, y = int(i) / stride;
                    if (x >= width)
                        QCOMPARE(tested[i], lineEndGuard);
                    if (tested[i] != reference[i])
                        QFAIL(qPrintable(
                            QStringLiteral("path %1, width %2, pixel (%3, %4): %5 from %6, expected %7")
                                .arg(int(path))
                                .arg(width)
                                .arg(x)
                                .arg(y)
                                .arg(tested[i], 8, 16, QLatin1Char('0'))
                                .arg(pixels[size_t(y * width + x)], 8, 16, QLatin1Char('0'))
                                .arg(reference[i], 8, 16, QLatin1Char('0'))));
                }
                // The matrix must have changed pixels, or the comparison would prove little.
                if (width >= 16) {
                    bool changed = false;
                    for (int y = 0; y < height && !changed; ++y)
                        changed = !std::equal(pixels.begin() + y * width, pixels.begin() + (y + 1) * width,
                                              reference.begin() + y * stride);
                    QVERIFY(changed);
                }
            }
        }
        if (!avx2)
            QSKIP("this processor has no AVX2: only the SSE2 code was run");
    }
};

QTEST_GUILESS_MAIN(TestPhotoFilters)
#include "tst_photofilters.moc"
