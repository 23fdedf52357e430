/*
 * Checks how ColorText turns text into colours and colours into text, names and shades. The tables
 * hold colours as 32-bit numbers with alpha in the top byte; QColor::fromRgba() and rgba() convert
 * them without losing it. Reading and writing meet in copiedTextReadsBack(), which feeds written
 * text to parse().
 */
#include "render/ColorText.h"

#include <QTest>

using namespace vellumo;

// The colour texts of the picker, the colour tiles and the command line.
class TestColorText : public QObject {
    Q_OBJECT

private slots:
    // Eight digits carry alpha first; six digits, and three after doubling, are opaque. The 0x
    // forms take eight or six digits, the # and bare forms three as well. In the rows marked
    // false, argb just fills the column.
    void parsesEveryAcceptedForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<uint>("argb");

        QTest::newRow("copied form") << "0xFF2196F3" << true << 0xFF2196F3u;
        QTest::newRow("copied form, lower case") << "0xff2196f3" << true << 0xFF2196F3u;
        QTest::newRow("upper-case prefix") << "0XFF2196F3" << true << 0xFF2196F3u;
        QTest::newRow("translucent") << "0x80112233" << true << 0x80112233u;
        // Invisible, yet the white channels must survive; the name transparent further down gives
        // 0x00000000 instead.
        QTest::newRow("fully transparent keeps its channels") << "0x00FFFFFF" << true << 0x00FFFFFFu;
        QTest::newRow("0x with six digits is opaque") << "0x2196F3" << true << 0xFF2196F3u;
        QTest::newRow("hash, eight digits") << "#DD202020" << true << 0xDD202020u;
        QTest::newRow("hash, six digits") << "#f44336" << true << 0xFFF44336u;
        // 1, a and f become 11, AA and FF, with FF put in front as alpha.
        QTest::newRow("hash, three digits doubled") << "#1af" << true << 0xFF11AAFFu;
        QTest::newRow("bare eight digits") << "993E5151" << true << 0x993E5151u;
        QTest::newRow("bare six digits") << "2196F3" << true << 0xFF2196F3u;
        QTest::newRow("bare digits only") << "000000" << true << 0xFF000000u;
        QTest::newRow("bare three digits") << "fff" << true << 0xFFFFFFFFu;
        QTest::newRow("spaces around") << "  #2196F3\n" << true << 0xFF2196F3u;
        QTest::newRow("web name") << "navy" << true << 0xFF000080u;
        QTest::newRow("web name, any case") << "DodgerBlue" << true << 0xFF1E90FFu;
        QTest::newRow("transparent") << "transparent" << true << 0x00000000u;
        QTest::newRow("empty") << "" << false << 0u;
        QTest::newRow("only spaces") << "   " << false << 0u;
        QTest::newRow("prefix alone") << "0x" << false << 0u;
        QTest::newRow("hash alone") << "#" << false << 0u;
        QTest::newRow("seven digits") << "#2196F3A" << false << 0u;
        QTest::newRow("five digits") << "2196F" << false << 0u;
        QTest::newRow("0x with three digits") << "0xFFF" << false << 0u;
        QTest::newRow("not hexadecimal") << "#GG2196F3" << false << 0u;
        // QColor reads this as 16 bits per channel, so parse() must be stricter than QColor about
        // the number of digits.
        QTest::newRow("twelve-digit form QColor reads") << "#FFFF21219696" << false << 0u;
        QTest::newRow("space inside") << "#21 96F3" << false << 0u;
        QTest::newRow("unknown name") << "blurple" << false << 0u;
        QTest::newRow("sign") << "-2196F3" << false << 0u;
        QTest::newRow("css function") << "rgb(1,2,3)" << false << 0u;
    }
    void parsesEveryAcceptedForm()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(uint, argb);
        const auto color = ColorText::parse(text);
        // QCOMPARE leaves the function on a mismatch, so the colour below is read only when there
        // is one.
        QCOMPARE(color.has_value(), valid);
        if (valid)
            QCOMPARE(color->rgba(), QRgb(argb));
    }

    // The columns hex and clipboard have eight upper-case digits, label six lower-case ones
    // without alpha. The tooltip is lower case with alpha but without padding, and value is the
    // same number in decimal.
    void writesTheForms_data()
    {
        QTest::addColumn<uint>("argb");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("value");

        QTest::newRow("blue 500") << 0xFF2196F3u << "FF2196F3"
                                  << "0xFF2196F3"
                                  << "#ff2196f3"
                                  << "#2196f3" << 4280391411.0;
        QTest::newRow("red 500") << 0xFFF44336u << "FFF44336"
                                 << "0xFFF44336"
                                 << "#fff44336"
                                 << "#f44336" << 4294198070.0;
        QTest::newRow("black keeps its zeros in the code") << 0xFF000000u << "FF000000"
                                                           << "0xFF000000"
                                                           << "#ff000000"
                                                           << "#000000" << 4278190080.0;
        QTest::newRow("white") << 0xFFFFFFFFu << "FFFFFFFF"
                               << "0xFFFFFFFF"
                               << "#ffffffff"
                               << "#ffffff" << 4294967295.0;
        // The tooltip is left with seven digits, a length parse() refuses, so it is not a form to
        // paste back. The label still has six because the alpha is cut off whole. In decimal: 10 x
        // 16777216 + 4084049 = 171856209.
        QTest::newRow("translucent, leading zero of the alpha dropped") << 0x0A3E5151u << "0A3E5151"
                                                                        << "0x0A3E5151"
                                                                        << "#a3e5151"
                                                                        << "#3e5151" << 171856209.0;
    }
    void writesTheForms()
    {
        QFETCH(uint, argb);
        QFETCH(QString, hex);
        QFETCH(QString, clipboard);
        QFETCH(QString, tooltip);
        QFETCH(QString, label);
        QFETCH(double, value);
        const QColor color = QColor::fromRgba(argb);
        QCOMPARE(ColorText::hexArgb(color), hex);
        QCOMPARE(ColorText::clipboardText(color), clipboard);
        QCOMPARE(ColorText::tileTooltip(color), tooltip);
        QCOMPARE(ColorText::tileLabel(color), label);
        // A double holds any 32-bit number exactly. QCOMPARE lets doubles differ by about one part
        // in 10^12, here under 0.005, so being off by one still fails, as would a negative number
        // from a signed conversion.
        QCOMPARE(double(ColorText::argb(color)), value);
    }

    // Whatever the picker copies, its paste reads back as the same colour.
    void copiedTextReadsBack_data()
    {
        QTest::addColumn<uint>("argb");
        // 0x01020304 needs the padding: without its leading zero the hex text would have seven
        // digits and not be read. The rows with alpha 00 and 80 show that alpha is not replaced by
        // FF on the way.
        for (uint v : {0xFF2196F3u, 0x00000000u, 0x80FF8000u, 0xDD202020u, 0x01020304u})
            QTest::addRow("%08X", v) << v;
    }
    void copiedTextReadsBack()
    {
        QFETCH(uint, argb);
        const QColor color = QColor::fromRgba(argb);
        QCOMPARE(ColorText::parse(ColorText::clipboardText(color))->rgba(), QRgb(argb));
        QCOMPARE(ColorText::parse(ColorText::hexArgb(color))->rgba(), QRgb(argb));
    }

    void namesTheNearestNamedColour_data()
    {
        QTest::addColumn<uint>("argb");
        QTest::addColumn<QString>("name");
        QTest::newRow("exact, one word") << 0xFF000080u << "Navy";
        QTest::newRow("exact, three words") << 0xFF2F4F4Fu << "Dark Slate Gray";
        QTest::newRow("exact, two words") << 0xFF1E90FFu << "Dodger Blue";
        // Off from dodger blue, 0x1E90FF, by 3 in red, 6 in green and 12 in blue.
        QTest::newRow("near dodger blue") << 0xFF2196F3u << "Dodger Blue";
        // Qt spells this name lightgoldenrodyellow. Since goldenrod begins with gold, taking the
        // shortest word that fits would leave enrod over.
        QTest::newRow("a word that holds others") << 0xFFFAFAD2u << "Light Goldenrod Yellow";
        QTest::newRow("alpha is ignored") << 0x40000080u << "Navy";
        QTest::newRow("white") << 0xFFFFFFFFu << "White";
        QTest::newRow("black") << 0xFF000000u << "Black";
    }
    void namesTheNearestNamedColour()
    {
        QFETCH(uint, argb);
        QFETCH(QString, name);
        QCOMPARE(ColorText::name(QColor::fromRgba(argb)), name);
    }

    // Every named colour is written in words that spell its name.
    void everyNameSplitsIntoWords()
    {
        for (const QString &name : QColor::colorNames()) {
            // The name differs from the others by its alpha, which name() ignores.
            if (name == QLatin1String("transparent"))
                continue;
            const QString words = ColorText::name(QColor::fromString(name));
            QVERIFY2(!words.isEmpty(), qPrintable(name));
            // The nearest of an exact colour is a name of that very colour (some have two, gray and grey).
            QCOMPARE(QColor::fromString(QString(words).remove(QLatin1Char(' '))).rgb(),
                     QColor::fromString(name).rgb());
            // A piece of one letter, or one without a capital, means the name was split in the
            // wrong place.
            for (const QString &word : words.split(QLatin1Char(' ')))
                QVERIFY2(word.at(0).isUpper() && word.size() > 1, qPrintable(words));
        }
    }

    void shadesRunFromLightToDarkAroundTheColour_data()
    {
        QTest::addColumn<uint>("argb");
        QTest::newRow("blue") << 0xFF2196F3u;
        QTest::newRow("translucent red") << 0x80F44336u;
        QTest::newRow("grey") << 0xFF808080u;
    }
    void shadesRunFromLightToDarkAroundTheColour()
    {
        QFETCH(uint, argb);
        const QColor color = QColor::fromRgba(argb);
        const QList<QColor> shades = ColorText::shades(color);
        QCOMPARE(shades.size(), ColorText::shadeCount);
        QCOMPARE(shades.at(ColorText::shadeBaseIndex).rgba(), color.rgba());
        // Each shade must be strictly darker than the one before, so neighbours may not run
        // together at white or black. The translucent row shows that alpha is carried over.
        for (int i = 1; i < shades.size(); ++i) {
            QVERIFY2(shades.at(i).lightnessF() < shades.at(i - 1).lightnessF(),
                     qPrintable(QString::number(i)));
            QCOMPARE(shades.at(i).alpha(), color.alpha());
        }
        // The tints keep the hue of a coloured colour.
        if (color.hsvSaturation() > 0) {
            // Two degrees leave room for rounding. Qt gives a grey the hue -1, so a shade faded to
            // pure white or black would fail too. The tested hues, about 207 and 4, are far enough
            // from the wrap at 360 for a plain difference.
            for (const QColor &shade : shades)
                QVERIFY(qAbs(shade.hsvHue() - color.hsvHue()) <= 2);
        }
    }
};

// QColor works without a QGuiApplication, so this test needs no window system.
QTEST_GUILESS_MAIN(TestColorText)
#include "tst_colortext.moc"
