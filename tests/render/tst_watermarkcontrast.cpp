#include "render/WatermarkLabel.h"

#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace vellumo;

namespace {

double linear(double v)
{
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(QRgb c)
{
    return 0.2126 * linear(qRed(c) / 255.0) + 0.7152 * linear(qGreen(c) / 255.0) +
           0.0722 * linear(qBlue(c) / 255.0);
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// The watermark's white text against its own pill, with the pill laid on the canvas colours where it is
// hardest to read.
class TstWatermarkContrast : public QObject {
    Q_OBJECT

private slots:
    void textReadsOnItsPill_data()
    {
        QTest::addColumn<QColor>("canvas");
        QTest::newRow("white") << QColor(Qt::white);
        QTest::newRow("light yellow") << QColor(0xFF, 0xFF, 0x8D);
        QTest::newRow("mid grey") << QColor(0x80, 0x80, 0x80);
        QTest::newRow("black") << QColor(Qt::black);
    }
    void textReadsOnItsPill()
    {
        QFETCH(QColor, canvas);
        // A label on a 2000-pixel canvas: text 40 pixels high, large enough to have solid strokes.
        const QImage label = WatermarkLabel::render(QStringLiteral("Made in Vellumo"), 2000, 1);
        QImage shown(label.size(), QImage::Format_RGB32);
        shown.fill(canvas);
        QPainter(&shown).drawImage(0, 0, label);

        // The pill's colour beside the text (its left padding, half way down) and the text's brightest
        // pixel.
        const int pad = int(std::ceil(WatermarkLabel::bleed()));
        const QRgb pill = shown.pixel(pad + 8, label.height() / 2);
        // Only inside the pill: around it lies the canvas itself.
        QRgb text = pill;
        for (int y = pad + 2; y < shown.height() - pad - 2; ++y) {
            for (int x = pad + 20; x < shown.width() - pad - 20; ++x) {
                if (luminance(shown.pixel(x, y)) > luminance(text))
                    text = shown.pixel(x, y);
            }
        }
        QVERIFY2(contrast(text, pill) >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3")
                                                             .arg(QColor(text).name(), QColor(pill).name())
                                                             .arg(contrast(text, pill))));
    }
};

QTEST_MAIN(TstWatermarkContrast)
#include "tst_watermarkcontrast.moc"
