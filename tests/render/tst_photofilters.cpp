#include "render/ColorMatrix.h"
#include "render/PhotoFilters.h"

#include <QSet>
#include <QTest>

#include <cmath>

using namespace vellumo;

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
};

QTEST_GUILESS_MAIN(TestPhotoFilters)
#include "tst_photofilters.moc"
