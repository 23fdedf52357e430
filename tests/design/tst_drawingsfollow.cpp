// Drawings belong to the image: whatever moves the image on the canvas (a size, a ratio, the alignment,
// the scale, the angle, the quarter turns, the frame, a device) carries them along, measured in the
// rendered pixels: an arrow drawn at a card still points at the card. A tilt, a colour or another
// design's own drawings move nothing.

#include "Images.h"
#include "design/EditorController.h"
#include "design/LayoutController.h"
#include "render/DesignRenderer.h"
#include "render/ImageGroupLayout.h"

#include <QLineF>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace vellumo;

namespace {

// A 400 x 300 blue screenshot with a red card of 40 x 30 at (300, 60).
QImage screenshot()
{
    QImage image = testsupport::solidImage(QSize(400, 300), Qt::blue, QImage::Format_ARGB32_Premultiplied);
    QPainter(&image).fillRect(QRect(300, 60, 40, 30), Qt::red);
    return image;
}
const QPointF cardCentre(320, 75);

// The centre of the red pixels of a render.
QPointF redCentre(const QImage &image)
{
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = qUnpremultiply(image.pixel(x, y));
            if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
    }
    return n > 0 ? QPointF(sx / n, sy / n) : QPointF(-1000, -1000);
}

// An editor holding the screenshot as an import leaves it, on white, with an arrow drawn from the
// bottom left to the card.
void importWithArrow(EditorController &editor)
{
    const QImage image = screenshot();
    const QByteArray bytes = testsupport::encode(image);
    editor.setDecodedMedia(bytes, image);
    editor.setMediaType(MediaType::File);
    editor.setMediaBytes(bytes);
    editor.setDecodedMedia(editor.mediaBytes(), image);
    editor.setMediaSize(QSizeF(image.size()));
    LayoutController(&editor).applyImportCanvas();
    editor.setBackgroundType(BackgroundType::Solid);
    editor.setSolidColor(Qt::white);
    editor.setShadowOpacity(0);
    editor.setWatermarkVisible(false);
    Annotation arrow;
    arrow.kind = AnnotationKind::Arrow;
    arrow.points = {QPointF(20, editor.canvasSize().height() - 20),
                    ImageGroupLayout::pictureToCanvas(editor.design())->map(cardCentre)};
    arrow.paint = {Qt::green, 4, false};
    editor.setAnnotations({arrow});
}

// Where the card is on the canvas now, seen in the render without the drawings over it.
QPointF cardSeen(const EditorController &editor)
{
    Design d = editor.snapshot();
    d.annotations.clear();
    return redCentre(DesignRenderer().renderCanvas(d, 1));
}

QPointF arrowTip(const EditorController &editor)
{
    const Annotation &arrow = editor.annotations().at(0);
    return AnnotationGeometry::matrix(arrow).map(arrow.points.at(1));
}

} // namespace

class TstDrawingsFollow : public QObject {
    Q_OBJECT

private slots:
    void arrowKeepsPointingAtTheCard_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change : {"16:9", "1:1", "story", "top left", "scale", "angle", "turned right",
                                   "turned left twice", "frame", "device", "preset"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void arrowKeepsPointingAtTheCard()
    {
        QFETCH(QString, change);
        EditorController editor;
        importWithArrow(editor);
        QCOMPARE(editor.canvasSize(), QSizeF(400, 300));
        // Before: the arrow's tip is on the card as the canvas shows it.
        QVERIFY(QLineF(arrowTip(editor), cardSeen(editor)).length() < 1.0);
        QSignalSpy moved(&editor, &EditorController::drawingsMoved);
        QSignalSpy drawings(&editor, &EditorController::annotationsChanged);
        LayoutController layout(&editor);
        if (change == "16:9")
            editor.resizeCanvas(QSizeF(16, 9), 400);
        else if (change == "1:1")
            editor.resizeCanvas(QSizeF(1, 1), 400);
        else if (change == "story")
            editor.resizeCanvas(QSizeF(1080, 1920), 0);
        else if (change == "top left")
            editor.setMediaAlignment(Alignment::topLeft);
        else if (change == "scale")
            editor.setMediaScale(40);
        else if (change == "angle")
            editor.setMediaRotation(-36);
        else if (change == "turned right")
            layout.turnMedia(1);
        else if (change == "turned left twice")
            layout.turnMedia(-2);
        else if (change == "frame")
            editor.setMediaBorderWidth(100);
        else if (change == "device")
            editor.setDevice(QStringLiteral("ipad")), editor.setDeviceFrameEnabled(true);
        else {
            // A preset's style over the same image and drawings, as one replaced design.
            Design styled = editor.design();
            styled.canvasSize = QSizeF(1200, 630);
            styled.mediaAlignment = Alignment::bottomRight;
            styled.mediaScale = 70;
            editor.setDesign(styled);
        }
        QVERIFY(moved.count() >= 1);
        QCOMPARE(drawings.count(), moved.count());
        const QPointF card = cardSeen(editor);
        QVERIFY2(QLineF(arrowTip(editor), card).length() < 1.5,
                 qPrintable(QStringLiteral("tip at (%1, %2), card at (%3, %4)")
                                .arg(arrowTip(editor).x())
                                .arg(arrowTip(editor).y())
                                .arg(card.x())
                                .arg(card.y())));
    }

    // Nothing that leaves the image where it is moves the drawings: a tilt (they stay flat over it), a
    // colour, the filter; nor does a design that brings drawings of its own (an opened project).
    void drawingsStayOtherwise()
    {
        EditorController editor;
        importWithArrow(editor);
        const AnnotationList drawn = editor.annotations();
        QSignalSpy moved(&editor, &EditorController::drawingsMoved);
        editor.setMediaTilt(QPointF(60, -30));
        editor.setSolidColor(Qt::black);
        editor.setFilter(QStringLiteral("Amaro"));
        editor.setShadowOpacity(50);
        QCOMPARE(editor.annotations(), drawn);
        QCOMPARE(moved.count(), 0);

        Design opened = editor.design();
        opened.canvasSize = QSizeF(800, 800);
        Annotation note;
        note.kind = AnnotationKind::Rectangle;
        note.points = {QPointF(10, 10), QPointF(50, 50)};
        opened.annotations = {note};
        editor.setDesign(opened);
        QCOMPARE(editor.annotations(), AnnotationList{note});
        QCOMPARE(moved.count(), 0);

        // Another image: the drawings are the import's to clear, not to carry.
        const AnnotationList before = editor.annotations();
        editor.setMediaBytes(testsupport::pngBytes(QSize(50, 60)));
        QCOMPARE(editor.annotations(), before);
        QCOMPARE(moved.count(), 0);
    }

    // The command line's reading: drawings given on the canvas as the import lays it out follow the
    // options that move the image, and keep their pixels where nothing moves it.
    void importCanvasRule_data()
    {
        QTest::addColumn<QSizeF>("media");
        QTest::addColumn<QSizeF>("canvas");
        QTest::newRow("landscape") << QSizeF(1920, 1080) << QSizeF(1920, 1440);
        QTest::newRow("square") << QSizeF(500, 500) << QSizeF(500, 375);
        QTest::newRow("portrait phone") << QSizeF(1080, 2340) << QSizeF(1755, 2340);
        QTest::newRow("barely portrait") << QSizeF(600, 601) << QSizeF(450.75, 601);
        QTest::newRow("fractional") << QSizeF(333.5, 100) << QSizeF(333, 249.75);
    }
    void importCanvasRule()
    {
        QFETCH(QSizeF, media);
        QFETCH(QSizeF, canvas);
        QCOMPARE(LayoutController::importCanvasSize(media), canvas);
        // Neither side of the image is shrunk on that canvas apart from the margins.
        EditorController editor;
        editor.setMediaSize(media);
        LayoutController(&editor).applyImportCanvas();
        QCOMPARE(editor.canvasSize(), canvas);
        QCOMPARE(editor.session()->canvasWidthController(), QString::number(qint64(canvas.width())));
        QCOMPARE(editor.session()->canvasHeightController(), QString::number(qint64(canvas.height())));
    }
};

QTEST_MAIN(TstDrawingsFollow)
#include "tst_drawingsfollow.moc"
