#include "PeakMemory.h"
#include "annotations/AnnotationJson.h"
#include "annotations/AnnotationPainter.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

using namespace vellumo;

// A drawing from a file is bounded before anything is laid out or painted: what lies beyond its limits
// is refused with a message, and what lies within them paints in bounded memory.
class TstAnnotationLimits : public QObject {
    Q_OBJECT

private slots:
    // One text of 500,000 short lines (a 1.5 MB file) once took 4.3 GB to lay out.
    void textOfHalfAMillionLinesIsRefused()
    {
        QByteArray text;
        for (int i = 0; i < 500000; ++i)
            text += "ab\\n";
        const QByteArray json =
            QByteArray("[{\"kind\":\"text\",\"points\":[[10,10]],\"text\":\"") + text + "\"}]";
        QString error;
        QVERIFY(!AnnotationJson::read(json, &error));
        QVERIFY2(error.contains("annotation 1: \"text\" holds"), qPrintable(error));
        const qint64 peak = testsupport::peakResidentBytes();
        qInfo("peak resident memory: %lld MB", peak >> 20);
        QVERIFY(peak < testsupport::memoryBound(200LL << 20));
    }

    // Everything a drawing may hold at once, read from its file and painted on a 1920 x 1440 canvas: the
    // longest text in the most lines at the largest size, and the most points in strokes of the most
    // points each.
    void drawingAtItsLimitsPaintsInBoundedMemory()
    {
        using namespace AnnotationLimits;
        AnnotationList objects;
        Annotation note;
        note.kind = AnnotationKind::Text;
        note.points = {QPointF(20, 20)};
        note.textStyle.size = maxTextSize;
        const QString line(maxTextLength / maxTextLines - 1, QLatin1Char('w'));
        for (qsizetype i = 0; i < maxTextLines; ++i)
            note.text += (i ? QStringLiteral("\n") : QString()) + line;
        QVERIFY(textFits(note.text));
        objects.append(note);
        QRandomGenerator random(5);
        for (qsizetype s = 0; s < maxPoints / maxPointsPerObject - 1; ++s) {
            Annotation stroke;
            stroke.kind = AnnotationKind::Freehand;
            stroke.paint = {QColor::fromRgba(s % 2 ? 0x80FF5252 : 0xFFFFC107), maxStrokeWidth / 10, false};
            QPointF p(random.bounded(1920.0), random.bounded(1440.0));
            for (qsizetype i = 0; i < maxPointsPerObject; ++i) {
                stroke.points.append(p);
                p = QPointF(std::clamp(p.x() + random.bounded(40.0) - 20, 0.0, 1920.0),
                            std::clamp(p.y() + random.bounded(40.0) - 20, 0.0, 1440.0));
            }
            objects.append(stroke);
        }
        QString error;
        const std::optional<AnnotationList> read =
            AnnotationJson::read(AnnotationJson::write(objects), &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->size(), objects.size());

        QImage canvas(1920, 1440, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        AnnotationPainter::paintAll(painter, *read);
        painter.end();
        // The strokes reached the canvas.
        QVERIFY(canvas.pixel(960, 720) != qRgb(255, 255, 255) ||
                canvas.pixel(400, 300) != qRgb(255, 255, 255));
        const qint64 peak = testsupport::peakResidentBytes();
        qInfo("peak resident memory: %lld MB", peak >> 20);
        QVERIFY2(peak < testsupport::memoryBound(400LL << 20), qPrintable(QString::number(peak >> 20)));
    }
};

QTEST_MAIN(TstAnnotationLimits)
#include "tst_annotationlimits.moc"
