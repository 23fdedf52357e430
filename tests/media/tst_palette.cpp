/*
 * Feeds PaletteGenerator colours and images whose right answer is known beforehand. isFiltered is
 * tested alone from a table of colours. generate and colors are then tested on painted images,
 * where the area of each rectangle fixes how often its colour occurs. The noise test calls
 * isFiltered on what generate returns, so the table is what pins down the filter itself.
 */
#include "MediaFixtures.h"
#include "media/PaletteGenerator.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

using namespace vellumo;

class TstPalette : public QObject {
    Q_OBJECT
private slots:
    // The three filters of the palette: lightness at the ends and the skin-tone line.
    void filtered_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("white") << QColor(255, 255, 255) << true;
        // Lightness is half the sum of the largest and smallest channel, over 255: 243 gives 0.953
        // and 242 gives 0.949, so the upper limit lies between two neighbouring greys.
        QTest::newRow("lightness 0.953") << QColor(243, 243, 243) << true;
        QTest::newRow("lightness 0.949") << QColor(242, 242, 242) << false;
        QTest::newRow("black") << QColor(0, 0, 0) << true;
        QTest::newRow("lightness 0.05") << QColor(12, 12, 13) << true;
        QTest::newRow("mid grey") << QColor(128, 128, 128) << false;
        // Largest channel 210, smallest 120: hue 60 * (160 - 120) / 90 = 26.7, saturation 90 /
        // (510 - 330) = 0.5. The orange below has nearly this hue but full saturation, and the
        // next two rows keep saturation 0.5 with hues further out, so those stay.
        QTest::newRow("skin, hue 26, saturation 0.5") << QColor(210, 160, 120) << true;
        QTest::newRow("orange, hue 28, saturation 1") << QColor(255, 120, 0) << false;
        QTest::newRow("hue 9 (red side)") << QColor::fromHslF(9 / 360.0, 0.5, 0.5) << false;
        QTest::newRow("hue 38 (yellow side)") << QColor::fromHslF(38 / 360.0, 0.5, 0.5) << false;
        QTest::newRow("blue") << QColor(30, 90, 220) << false;
    }
    void filtered()
    {
        QFETCH(QColor, color);
        QFETCH(bool, dropped);
        QCOMPARE(PaletteGenerator::isFiltered(color.rgb()), dropped);
    }

    void orderedByPopulation()
    {
        QImage image = fixtures::flat(100, 100, QColor(200, 30, 30)); // 60 %
        QPainter p(&image);
        p.fillRect(QRect(60, 0, 30, 100), QColor(30, 60, 200)); // 30 %
        p.fillRect(QRect(90, 0, 10, 100), QColor(40, 190, 80)); // 10 %
        p.end();
        const QList<PaletteGenerator::Swatch> swatches = PaletteGenerator::generate(image);
        QCOMPARE(swatches.size(), 3);
        QVERIFY(swatches[0].population > swatches[1].population);
        QVERIFY(swatches[1].population > swatches[2].population);
        // 5-bit quantising moves a channel by at most 7.
        auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) <= 7 && std::abs(a.green() - b.green()) <= 7 &&
                   std::abs(a.blue() - b.blue()) <= 7;
        };
        // Dropping the low three bits of 30 gives 24, a difference of 6, which the tolerance
        // allows.
        QVERIFY(near(swatches[0].color, QColor(200, 30, 30)));
        QVERIFY(near(swatches[1].color, QColor(30, 60, 200)));
        QVERIFY(near(swatches[2].color, QColor(40, 190, 80)));
    }

    void filteredColoursAreLeftOut()
    {
        // Half white, a quarter skin tone, a quarter blue: only the blue remains.
        QImage image = fixtures::flat(100, 100, Qt::white);
        QPainter p(&image);
        p.fillRect(QRect(50, 0, 25, 100), QColor(210, 160, 120));
        p.fillRect(QRect(75, 0, 25, 100), QColor(30, 90, 220));
        p.end();
        const QList<QColor> colors = PaletteGenerator::colors(image);
        QCOMPARE(colors.size(), 1);
        QVERIFY(colors[0].blue() > 200);
    }

    void flatImageHasAtMostOneColour()
    {
        QVERIFY(PaletteGenerator::colors(fixtures::flat(300, 200, QColor(30, 90, 220))).size() <= 1);
        QVERIFY(PaletteGenerator::colors(fixtures::flat(300, 200, Qt::white)).isEmpty());
    }

    void noisyImageGivesAtMostSixteen()
    {
        QImage image(256, 256, QImage::Format_ARGB32);
        // The fixed seed gives the same noise on every run, so a failure can be repeated.
        QRandomGenerator random(7);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(
                    x, y, qRgb(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256))));
        const QList<PaletteGenerator::Swatch> swatches = PaletteGenerator::generate(image);
        // With fewer than two swatches the order check below would compare nothing and pass.
        QVERIFY(swatches.size() >= 2);
        QVERIFY(swatches.size() <= 16);
        for (qsizetype i = 1; i < swatches.size(); ++i)
            QVERIFY(swatches[i - 1].population >= swatches[i].population);
        for (const PaletteGenerator::Swatch &s : swatches)
            QVERIFY(!PaletteGenerator::isFiltered(s.color.rgb()));
    }

    void transparentPixelsDoNotCount()
    {
        QImage image(100, 100, QImage::Format_ARGB32);
        // A new QImage has uninitialised pixels, so the transparent background must be filled in
        // before the strip is painted.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.fillRect(QRect(0, 0, 10, 100), QColor(30, 90, 220));
        p.end();
        const QList<PaletteGenerator::Swatch> swatches = PaletteGenerator::generate(image);
        QCOMPARE(swatches.size(), 1);
        // The strip is 10 x 100 pixels; the other 9000 pixels are transparent and must not add to
        // any population.
        QCOMPARE(swatches[0].population, 1000);
    }
};

QTEST_MAIN(TstPalette)
#include "tst_palette.moc"
