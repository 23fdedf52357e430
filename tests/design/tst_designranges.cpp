#include "annotations/Annotation.h"
#include "render/DesignRanges.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace vellumo;

// The ranges files are read against are the ranges of the window's sliders: every slider that sets a
// number of the design (or of a drawing) has the bounds of the one table, so a file never holds what the
// window could not make, and a slider that changes is caught here.
class TstDesignRanges : public QObject {
    Q_OBJECT

    struct Slider {
        double min = 0;
        double max = 0;
    };

    // The min and max of the slider whose value is bound to `binding`, as the panel's QML writes them.
    static std::optional<Slider> slider(const QString &file, const QString &binding)
    {
        QFile qml(QStringLiteral(VELLUMO_SOURCE_DIR "/src/ui/") + file);
        if (!qml.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QStringList lines = QString::fromUtf8(qml.readAll()).split(QLatin1Char('\n'));
        static const QRegularExpression bound(QStringLiteral("^\\s*(min|max):\\s*(-?[0-9.]+)\\s*$"));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString line = lines.at(i).trimmed();
            if (!line.startsWith(QLatin1String("value: ")) || !line.endsWith(binding))
                continue;
            std::optional<double> min, max;
            for (qsizetype k = std::max<qsizetype>(0, i - 6); k <= std::min(lines.size() - 1, i + 6); ++k) {
                const QRegularExpressionMatch m = bound.match(lines.at(k));
                if (m.hasMatch())
                    (m.captured(1) == QLatin1String("min") ? min : max) = m.captured(2).toDouble();
            }
            if (min && max)
                return Slider{*min, *max};
        }
        return std::nullopt;
    }

private slots:
    void slidersHaveTheTablesRanges_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("field");
        for (const char *field :
             {"mediaBorderWidth", "mediaRadius", "mediaRotation", "mediaScale", "mediaOpacity",
              "shadowOpacity", "shadowDistance", "shadowSpread", "shadowBlur"})
            QTest::newRow(field) << "layout/MediaControls.qml" << field;
        QTest::newRow("backgroundBorderWidth") << "background/BackgroundControls.qml"
                                               << "backgroundBorderWidth";
        QTest::newRow("backgroundRadius") << "background/BackgroundControls.qml"
                                          << "backgroundRadius";
        QTest::newRow("radialRadius") << "background/GradientOptions.qml"
                                      << "radialRadius";
    }
    void slidersHaveTheTablesRanges()
    {
        QFETCH(QString, file);
        QFETCH(QString, field);
        const std::optional<Slider> s = slider(file, QStringLiteral(".editor.") + field);
        QVERIFY2(s, qPrintable(file + ": no slider for " + field));
        const std::optional<NumberRange> range = DesignRanges::of(field);
        QVERIFY(range);
        QCOMPARE(s->min, range->min);
        QCOMPARE(s->max, range->max);
    }

    // The drawing's limits are the option sheets' largest stroke and text size.
    void drawingSlidersEndAtTheLimits()
    {
        QCOMPARE(slider("annotations/FreestyleControls.qml", ".controller.freestyleStrokeWidth")->max,
                 AnnotationLimits::maxStrokeWidth);
        QCOMPARE(slider("annotations/ShapeControls.qml", ".controller.shapeStrokeWidth")->max,
                 AnnotationLimits::maxStrokeWidth);
        QCOMPARE(slider("annotations/TextControls.qml", ".controller.textSize")->max,
                 AnnotationLimits::maxTextSize);
    }
};

QTEST_GUILESS_MAIN(TstDesignRanges)
#include "tst_designranges.moc"
