#include "RenderFixtures.h"

#include "render/DesignRenderer.h"
#include "render/ImageGroupLayout.h"

#include <QLineF>
#include <QPainter>
#include <QTest>

#include <array>
#include <cmath>

using namespace vellumo;
using fixtures::plainDesign;
using fixtures::straight;

namespace {

// Normal cumulative distribution, for the expected profile of a Gaussian-blurred edge.
double phi(double x)
{
    // Written with erfc so that one library call covers both signs: phi(0) is 0.5, phi(1) about
    // 0.841, and phi(-x) is 1 - phi(x).
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

// A 200 x 100 blue picture with a red block of 12 x 12 pixels off its centre.
QImage markedPicture()
{
    QImage image = fixtures::solidImage(200, 100, Qt::blue);
    QPainter(&image).fillRect(QRect(130, 30, 12, 12), Qt::red);
    return image;
}

// The centre of the red pixels, weighted by how red they are.
QPointF redCentre(const QImage &image)
{
    double sx = 0, sy = 0, sw = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = qUnpremultiply(line[x]);
            const double w = std::max(0, qRed(p) - qBlue(p)) / 255.0 * qAlpha(p) / 255.0;
            sx += w * (x + 0.5);
            sy += w * (y + 0.5);
            sw += w;
        }
    }
    return sw > 0 ? QPointF(sx / sw, sy / sw) : QPointF(-1, -1);
}

bool isBlue(QRgb p)
{
    // The limits leave room for slightly blended pixels but reject the white frame, whose red and
    // green are high, and blue at half strength over black, which is only about 128.
    return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
}

// First and last x of the run of pixels in row y that satisfy `pred`.
template <typename Pred> std::pair<int, int> run(const QImage &image, int y, Pred pred)
{
    // Both stay -1 when no pixel matches, which callers use to assert that a colour is absent.
    // Pixels between first and last are not checked, so a gap inside the run goes unnoticed.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (pred(image.pixel(x, y))) {
            if (first < 0)
                first = x;
            // Overwritten at each match, so it ends as an inclusive position: the run's width is
            // last - first + 1.
            last = x;
        }
    }
    return {first, last};
}

} // namespace

class TestImageGroup : public QObject {
    Q_OBJECT

private slots:
    void borderWidth_data()
    {
        QTest::addColumn<double>("perMille");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("pixels");
        // The width is in thousandths of the canvas's shorter side: 30 / 1000 x 800 = 24 pixels. A
        // pixel ratio of 2 doubles that to 48.
        QTest::newRow("30 on 1000 x 800") << 30.0 << 1.0 << 24;
        QTest::newRow("none") << 0.0 << 1.0 << 0;
        QTest::newRow("100") << 100.0 << 1.0 << 80;
        QTest::newRow("30 at pixel ratio 2") << 30.0 << 2.0 << 48;
    }

    void borderWidth()
    {
        QFETCH(double, perMille);
        QFETCH(double, ratio);
        QFETCH(int, pixels);
        Design d = plainDesign();
        d.mediaBorderWidth = perMille;
        d.mediaRadius = 0;
        const QImage out = DesignRenderer().renderCanvas(d, ratio);
        const int y = out.height() / 2;
        const auto white =
            run(out, y, [](QRgb p) { return qRed(p) > 250 && qGreen(p) > 250 && qBlue(p) > 250; });
        const auto blue = run(out, y, isBlue);
        // Also rules out the -1 of an empty run, which would make the width below come out as 1.
        QVERIFY(blue.first > 0);
        // The border must lie outside the image: the blue run keeps its full 200 pixels, or 400 at
        // ratio 2, however wide the border is.
        QCOMPARE(blue.second - blue.first + 1, int(200 * ratio));
        if (pixels == 0) {
            QCOMPARE(white.first, -1);
        } else {
            // Both runs include their end pixels, so the difference of their starts is the left
            // border's width, and that of their ends the right one's.
            QCOMPARE(blue.first - white.first, pixels);
            QCOMPARE(white.second - blue.second, pixels);
        }
    }

    void cornerRadius_data()
    {
        QTest::addColumn<double>("perMille");
        QTest::addColumn<double>("expected");
        // The same unit as the border: 25 / 1000 x 800 = 20 pixels.
        QTest::newRow("25 on 1000 x 800") << 25.0 << 20.0;
        QTest::newRow("50") << 50.0 << 40.0;
        QTest::newRow("0") << 0.0 << 0.0;
    }

    void cornerRadius()
    {
        QFETCH(double, perMille);
        QFETCH(double, expected);
        // White frame and blue image on black: the blue channel is the coverage of the box.
        Design d = plainDesign();
        d.mediaRadius = perMille;
        const QImage out = DesignRenderer().renderCanvas(d, 1);
        // White and blue both have a full blue channel, so the run spans the framed box, and its
        // start is the box's left edge.
        const auto row = run(out, out.height() / 2, [](QRgb p) { return qBlue(p) > 250; });
        int top = 0;
        // Walks down the middle column, clear of the rounded corners, to the first fully covered
        // row, which is the box's top edge.
        while (qBlue(out.pixel(out.width() / 2, top)) < 250)
            ++top;
        const double r = fixtures::cornerRadius(row.first, top, 60,
                                                [&](int x, int y) { return qBlue(out.pixel(x, y)) / 255.0; });
        QVERIFY2(std::abs(r - expected) < 0.5, qPrintable(QString::number(r)));
    }

    void defaultShadowIsBlackAtSeventySevenWithoutBlur()
    {
        // Moved clear of the box and unblurred, the shadow shows its colour: black at 30 % is alpha 77.
        Design d = plainDesign();
        const Design defaults;
        // Only colour and opacity come from a default Design; blur and distance are set by hand so
        // that a flat area of shadow can be read.
        d.shadowOpacity = defaults.shadowOpacity;
        d.shadowColor = defaults.shadowColor;
        d.shadowBlur = 0;
        d.shadowDistance = 200;
        // Without a background the alpha read below is the shadow's own, not that of an opaque
        // canvas.
        d.backgroundVisible = false;
        const QImage out = DesignRenderer().renderCanvas(d, 1);
        // The framed box ends at 474, so its shadow, 200 lower, ends near 674 before any spread;
        // row 624 is 50 pixels inside that.
        const QRgb p = out.pixel(500, 624); // below the framed box, whose bottom edge is at 474
        QCOMPARE(qAlpha(p), 77);
        // The OR of the three channels is zero only if each of them is zero.
        QCOMPARE(qRed(p) | qGreen(p) | qBlue(p), 0);
    }

    void defaultShadowProfile()
    {
        // The default shadow (black 30 %, 10 down, blur 20, spread -10) around a 400 x 200 box without a
        // frame on transparent pixels, compared with the Gaussian blur of the offset, shrunk rectangle.
        Design d = plainDesign();
        const Design defaults;
        d.shadowOpacity = defaults.shadowOpacity;
        d.shadowColor = defaults.shadowColor;
        d.shadowBlur = defaults.shadowBlur;
        d.shadowSpread = defaults.shadowSpread;
        d.shadowDistance = defaults.shadowDistance;
        // The geometry and sigma below are written out for these three values, so a changed
        // default fails here first instead of as an unexplained profile mismatch.
        QCOMPARE(d.shadowBlur, 20.0);
        QCOMPARE(d.shadowSpread, -10.0);
        QCOMPARE(d.shadowDistance, 10.0);
        d.mediaBorderWidth = 0;
        d.mediaRadius = 0;
        d.pictures.media = fixtures::solidImage(400, 200, Qt::blue);
        d.mediaSize = QSizeF(400, 200);
        d.backgroundVisible = false;
        const QImage out = DesignRenderer().renderCanvas(d, 1);

        const QRectF box(300, 300, 400, 200);
        // Shrunk by 10 on each side and moved 10 down, the box becomes (310, 320) 380 x 180. Its
        // bottom edge is at 500, level with the box's own, while its top edge lies 20 below the
        // box's top.
        const QRectF shadow = box.adjusted(10, 10, -10, -10).translated(0, 10);
        const double sigma = 20 * 0.57735 + 0.5;
        const auto expected = [&](double x, double y) {
            // The blur of a rectangle separates into x and y, each the difference of two
            // cumulative curves, one per edge. At (500, 500) gx is about 1 and gy about 0.48, so
            // the expected alpha is about 37 of the full 77.
            const double gx = phi((x - shadow.left()) / sigma) - phi((x - shadow.right()) / sigma);
            const double gy = phi((y - shadow.top()) / sigma) - phi((y - shadow.bottom()) / sigma);
            return 77.0 * gx * gy;
        };
        // All probes lie outside the 400 x 200 box, since the opaque image would hide the shadow
        // beneath it. They cover the four sides, with most of them stepping down from the bottom
        // edge.
        const std::array<QPoint, 9> probes{QPoint(500, 500), QPoint(500, 505), QPoint(500, 510),
                                           QPoint(500, 520), QPoint(500, 530), QPoint(299, 400),
                                           QPoint(290, 400), QPoint(500, 299), QPoint(701, 480)};
        for (const QPoint &p : probes) {
            const QRgb pixel = out.pixel(p);
            // The curve is evaluated at the pixel's centre, half a pixel in from its integer
            // corner.
            const double want = expected(p.x() + 0.5, p.y() + 0.5);
            QVERIFY2(std::abs(qAlpha(pixel) - want) <= 3.0,
                     qPrintable(QStringLiteral("at %1,%2: %3, expected %4")
                                    .arg(p.x())
                                    .arg(p.y())
                                    .arg(qAlpha(pixel))
                                    .arg(want)));
            QCOMPARE(qRed(pixel) | qGreen(pixel) | qBlue(pixel), 0);
        }
        // The shadow reaches further below than above: it is offset downwards.
        QVERIFY(qAlpha(out.pixel(500, 510)) > qAlpha(out.pixel(500, 290)) + 5);
    }

    void watermarkMargin_data()
    {
        QTest::addColumn<bool>("watermark");
        QTest::addColumn<int>("margin");
        QTest::newRow("watermark shown") << true << 55;
        QTest::newRow("watermark hidden") << false << 30;
    }

    void watermarkMargin()
    {
        QFETCH(bool, watermark);
        QFETCH(int, margin);
        Design d = plainDesign();
        d.mediaBorderWidth = 0;
        // Pinned to the top left, the box starts exactly one margin from the canvas edges, so the
        // first blue x is the margin itself.
        d.mediaAlignment = Alignment::topLeft;
        d.watermarkVisible = watermark;
        d.watermarkText = QStringLiteral("Made in Vellumo");
        DesignRenderer renderer;
        const QImage canvas = renderer.renderCanvas(d, 1);
        QCOMPARE(canvas.size(), QSize(1000, 800));
        // Row margin + 50 runs through the middle of the 100 pixel high image, away from its
        // corners.
        QCOMPARE(run(canvas, margin + 50, isBlue).first, margin);
        const QImage group = renderer.renderImageGroup(d, 1);
        // The group picture is sized by the box and a margin on each side, not by the canvas: 310
        // x 210 with the watermark and 260 x 160 without.
        QCOMPARE(group.size(), QSize(200 + 2 * margin, 100 + 2 * margin));
    }

    void watermarkPlacement_data()
    {
        QTest::addColumn<QPointF>("alignment");
        QTest::addColumn<bool>("below");
        QTest::newRow("bottomLeft") << Alignment::bottomLeft << true;
        QTest::newRow("bottomCenter") << Alignment::bottomCenter << true;
        QTest::newRow("topRight") << Alignment::topRight << false;
        QTest::newRow("topLeft") << Alignment::topLeft << false;
    }

    void watermarkPlacement()
    {
        QFETCH(QPointF, alignment);
        QFETCH(bool, below);
        Design d = plainDesign();
        d.mediaBorderWidth = 0;
        d.solidColor = Qt::white;
        d.watermarkVisible = true;
        d.watermarkText = QStringLiteral("Made in Vellumo");
        d.watermarkAlignment = alignment;
        const QImage out = DesignRenderer().renderCanvas(d, 1);

        // Box at (400, 350) 200 x 100. The pill is black at 20 % over white, so grey; it stands half its
        // height off the box edge and lines up with the box's left edge, centre or right edge.
        const QSizeF label = ImageGroupLayout::labelSize(d.watermarkText, 1000);
        // Guards against an empty or tiny label, for which the position checks below would prove
        // little.
        QVERIFY(label.height() > 10 && label.width() > 100);
        // Alignment x runs from -1 to 1 and is mapped to 0 to 1, then spread over the width the
        // label leaves free: -1 gives 400, 0 centres it, and 1 gives 600 minus the label's width.
        const double left = 400 + (alignment.x() + 1) / 2 * (200 - label.width());
        // Below, the label starts half its height under the edge at 450. Above, it must end half
        // its height over the edge at 350, so it starts one and a half heights up.
        const double top = below ? 450 + label.height() / 2 : 350 - 1.5 * label.height();
        // Black at 20 % over white gives 204, under the limit of 235. The blue image would pass
        // too, so only rows outside the box may be tested with this.
        const auto grey = [](QRgb p) { return qRed(p) < 235; };
        const int midY = int(top + label.height() / 2);
        const auto pill = run(out, midY, grey);
        QVERIFY2(std::abs(pill.first - left) <= 1.5, qPrintable(QString::number(pill.first)));
        QVERIFY2(std::abs(pill.second + 1 - (left + label.width())) <= 1.5,
                 qPrintable(QString::number(pill.second)));
        // The gap between box and label is background.
        const int gapY = below ? int(450 + label.height() / 4) : int(350 - label.height() / 4);
        // The row lies halfway across the gap, so a label touching the box or set too close to it
        // would show up here.
        QCOMPARE(run(out, gapY, grey).first, -1);
    }

    void tiltMovesPixelsAsTheMatrixSays()
    {
        Design d = plainDesign();
        d.mediaBorderWidth = 0;
        d.mediaRadius = 0;
        d.pictures.media = fixtures::solidImage(400, 200, Qt::blue);
        d.mediaSize = QSizeF(400, 200);
        // With m = 200 these offsets give ax = -0.3 and ay = -0.45 radians, large enough for the
        // perspective to matter.
        d.mediaTilt = QPointF(300, -200);
        const QImage out = DesignRenderer().renderCanvas(d, 1);

        // The 4 x 4 matrix: identity, entry (3, 2) = 0.001, times rotation about X by 0.3 / m x dy, times
        // rotation about Y by -0.3 / m x dx; m = 200 (shorter side of the image).
        const double ax = 0.3 / 200 * d.mediaTilt.y(), ay = -0.3 / 200 * d.mediaTilt.x();
        using M = std::array<std::array<double, 4>, 4>;
        const M persp{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0.001, 1}}};
        const M rx{{{1, 0, 0, 0},
                    {0, std::cos(ax), -std::sin(ax), 0},
                    {0, std::sin(ax), std::cos(ax), 0},
                    {0, 0, 0, 1}}};
        const M ry{{{std::cos(ay), 0, std::sin(ay), 0},
                    {0, 1, 0, 0},
                    {-std::sin(ay), 0, std::cos(ay), 0},
                    {0, 0, 0, 1}}};
        const auto mul = [](const M &a, const M &b) {
            M r{};
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    for (int k = 0; k < 4; ++k)
                        r[i][j] += a[i][k] * b[k][j];
            return r;
        };
        // Matrices act on column vectors, so the rightmost comes first: turn about Y, then about
        // X, then perspective. Swapping the two rotations would move the corners elsewhere.
        const M m = mul(mul(persp, rx), ry);
        const QPointF centre(500, 400); // the box centre, origin of the tilt
        const auto project = [&](QPointF p) {
            const double v[4] = {p.x() - centre.x(), p.y() - centre.y(), 0, 1};
            double r[4] = {0, 0, 0, 0};
            for (int i = 0; i < 4; ++i)
                for (int k = 0; k < 4; ++k)
                    r[i] += m[i][k] * v[k];
            // The last row makes r[3] equal to 1 + 0.001 x depth, and dividing by it gives the
            // foreshortening. Corner (700, 300) has depth about 112.7 after both turns, so r[3] is
            // about 1.113 and the corner lands near (662, 337).
            return QPointF(r[0] / r[3], r[1] / r[3]) + centre;
        };

        const std::array<QPointF, 4> corners{QPointF(300, 300), QPointF(700, 300), QPointF(700, 500),
                                             QPointF(300, 500)};
        for (const QPointF &corner : corners) {
            const QPointF moved = project(corner);
            // The required move is twice the 4 pixel probe distance used below, so that the probes
            // tell a tilted image from one left in place.
            QVERIFY2(QLineF(moved, corner).length() > 8, "the tilt should move the corner noticeably");
            // The tilt leaves the box centre where it is, so the direction from a moved corner to
            // it leads into the image. Probing 4 pixels either way avoids the blended edge itself.
            const QPointF towardsCentre = (centre - moved) / QLineF(centre, moved).length();
            const QPointF inside = moved + towardsCentre * 4;
            const QPointF outside = moved - towardsCentre * 4;
            QVERIFY2(isBlue(out.pixel(inside.toPoint())),
                     qPrintable(QStringLiteral("inside %1,%2").arg(inside.x()).arg(inside.y())));
            QVERIFY2(!isBlue(out.pixel(outside.toPoint())),
                     qPrintable(QStringLiteral("outside %1,%2").arg(outside.x()).arg(outside.y())));
        }
    }

    void imageSize_data()
    {
        QTest::addColumn<QSize>("media");
        QTest::addColumn<int>("drawnWidth");
        QTest::newRow("natural size") << QSize(200, 100) << 200;
        // The space is 940 x 740 after the margins. Width is the tighter limit here: a factor of
        // 0.47 gives 940 x 470.
        QTest::newRow("shrunk to the space left") << QSize(2000, 1000) << 940; // 1000 - 2 x 30
        QTest::newRow("tall, shrunk by height") << QSize(500, 1000) << 370;    // 740 high, half as wide
    }

    void imageSize()
    {
        QFETCH(QSize, media);
        QFETCH(int, drawnWidth);
        Design d = plainDesign();
        d.mediaBorderWidth = 0;
        d.pictures.media = fixtures::solidImage(media.width(), media.height(), Qt::blue);
        d.mediaSize = media;
        const QImage out = DesignRenderer().renderCanvas(d, 1);
        // Row 400 is the canvas's middle, where the centred image shows its full width whatever
        // its height.
        const auto blue = run(out, 400, isBlue);
        QCOMPARE(blue.second - blue.first + 1, drawnWidth);
    }

    void quarterTurnRotatesTheLayout()
    {
        // Left half red, right half blue; one clockwise turn puts red on top, in a 100 x 200 box.
        QImage media(200, 100, QImage::Format_ARGB32_Premultiplied);
        media.fill(Qt::blue);
        {
            // The scope ends the painter before the image is handed to the design.
            QPainter p(&media);
            p.fillRect(0, 0, 100, 100, Qt::red);
        }
        Design d = plainDesign();
        d.mediaBorderWidth = 0;
        d.mediaRadius = 0;
        d.pictures.media = media;
        d.mediaQuarterTurns = 1;
        // The size is given as it is after the turn, while the picture itself stays 200 x 100.
        d.mediaSize = QSizeF(100, 200);
        const QImage out = DesignRenderer().renderCanvas(d, 1);
        // The turned box covers x 450 to 550 and y 300 to 500. Rows 320 and 480 would both miss an
        // unturned box, which covers only y 350 to 450.
        QCOMPARE(straight(out, 500, 320), qRgb(255, 0, 0));
        QCOMPARE(straight(out, 500, 480), qRgb(0, 0, 255));
        // Five pixels outside the turned box's left edge, yet inside the 200 pixel width it would
        // have without the turn.
        QCOMPARE(straight(out, 445, 400), qRgb(0, 0, 0));
        QCOMPARE(straight(out, 500, 295), qRgb(0, 0, 0));
    }

    void imageEdgesDoNotBlendInTheOppositeEdge()
    {
        // Top half red, bottom half blue, slightly turned so that the top edge is sampled between
        // pixels: nothing blue may appear along it.
        QImage media(200, 100, QImage::Format_ARGB32_Premultiplied);
        media.fill(Qt::blue);
        {
            QPainter p(&media);
            p.fillRect(0, 0, 200, 50, Qt::red);
        }
        Design d = plainDesign();
        d.mediaBorderWidth = 0;
        d.mediaRadius = 0;
        d.pictures.media = media;
        d.mediaRotation = 3;
        // The ratios below 1 also draw the picture smaller than its own pixels, where sampling
        // near an edge is most likely to reach past it.
        for (double ratio : {1.0, 0.7, 0.3}) {
            const QImage out = DesignRenderer().renderCanvas(d, ratio);
            // The red and blue halves meet at row 400, and 3 degrees over 100 pixels lifts that
            // line by about 5, to 395. Rows above 385 may therefore hold only red or background,
            // with some room for blending.
            for (int y = 0; y < int(385 * ratio); ++y)
                for (int x = 0; x < out.width(); ++x)
                    QVERIFY2(qBlue(out.pixel(x, y)) < 20,
                             qPrintable(QStringLiteral("%1 at %2,%3").arg(ratio).arg(x).arg(y)));
        }
    }

    void scaleAboutTheAlignmentPoint()
    {
        // At 50 % about the top-left point, the box keeps its top-left corner and halves its width.
        Design d = plainDesign();
        d.mediaBorderWidth = 0;
        d.mediaAlignment = Alignment::topLeft;
        d.mediaScale = 50;
        const QImage out = DesignRenderer().renderCanvas(d, 1);
        const auto blue = run(out, 40, isBlue);
        // The 30 pixel margin is not scaled. Half of 200 is 100 pixels, so the last blue x is 129.
        QCOMPARE(blue.first, 30);
        QCOMPARE(blue.second, 129);
    }

    void opacityFadesTheGroupAsOneLayer()
    {
        Design d = plainDesign();
        d.mediaOpacity = 50;
        d.mediaBorderWidth = 0;
        d.shadowOpacity = 100;
        d.shadowColor = Qt::red;
        // With no spread, distance or blur the shadow lies exactly under the box, where it would
        // show if the parts were faded one by one: red would then be about 64.
        d.shadowSpread = 0;
        d.shadowDistance = 0;
        d.shadowBlur = 0;
        const QImage out = DesignRenderer().renderCanvas(d, 1);
        // Half of the blue over black; the red shadow under the box does not show through it.
        const QRgb p = straight(out, 500, 400);
        QVERIFY2(std::abs(qBlue(p) - 128) <= 1 && qRed(p) == 0, qPrintable(QString::number(p, 16)));
    }

    void shadowIsBlurredOnceForColourAndOpacityChanges()
    {
        Design d = plainDesign();
        d.shadowOpacity = 30;
        // One renderer serves all three calls, because the reused blur and the counter belong to
        // it; a fresh renderer per call would start again.
        DesignRenderer renderer;
        renderer.renderCanvas(d, 1);
        QCOMPARE(renderer.statistics().shadowBlurs, 1);
        // Colour, opacity, rotation and distance can all be applied to an already blurred shape,
        // so the count must stay at 1.
        d.shadowColor = Qt::red;
        d.shadowOpacity = 80;
        d.mediaRotation = 12;
        d.shadowDistance = 40;
        renderer.renderCanvas(d, 1);
        QCOMPARE(renderer.statistics().shadowBlurs, 1);
        // The radius changes the blurred shape itself, so a second blur is due. The counter adds
        // up over the renderer's calls, hence 2.
        d.shadowBlur = 40;
        renderer.renderCanvas(d, 1);
        QCOMPARE(renderer.statistics().shadowBlurs, 2);
    }

    // Where a point of the picture lands, found in the pixels: a red block on the blue picture, followed
    // through every change that moves the image. The similarity the drawings follow must carry the
    // block's centre from the first render to the second.
    void imageMoveCarriesAPointOfThePicture_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change :
             {"16:9", "1:1", "story", "top left", "scale about a corner", "angle", "quarter turn",
              "thick frame", "no watermark", "device", "device upright, fit"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void imageMoveCarriesAPointOfThePicture()
    {
        QFETCH(QString, change);
        Design before = plainDesign();
        before.pictures.media = markedPicture();
        before.mediaScale = 90;
        Design after = before;
        if (change == "16:9")
            after.canvasSize = QSizeF(1000, 562.5);
        else if (change == "1:1")
            after.canvasSize = QSizeF(1000, 1000);
        else if (change == "story")
            after.canvasSize = QSizeF(1080, 1920);
        else if (change == "top left")
            after.mediaAlignment = Alignment::topLeft;
        else if (change == "scale about a corner")
            after.mediaAlignment = Alignment::bottomRight, after.mediaScale = 55;
        else if (change == "angle")
            after.mediaRotation = 32;
        else if (change == "quarter turn")
            after.mediaQuarterTurns = 1, after.mediaSize = before.mediaSize.transposed();
        else if (change == "thick frame")
            after.mediaBorderWidth = 90;
        else if (change == "no watermark")
            before.watermarkVisible = true, after.canvasSize = QSizeF(300, 200);
        else if (change == "device")
            after.deviceFrameEnabled = true, after.device = QStringLiteral("iphone-13");
        else
            after.deviceFrameEnabled = true, after.device = QStringLiteral("ipad"),
            after.deviceOrientation = DeviceOrientation::Portrait, after.deviceFit = DeviceFit::Fit;
        const std::optional<QTransform> move = ImageGroupLayout::imageMove(before, after);
        QVERIFY(move);
        const QPointF from = redCentre(DesignRenderer().renderCanvas(before, 1));
        const QPointF to = redCentre(DesignRenderer().renderCanvas(after, 1));
        const QPointF carried = move->map(from);
        // The block is 12 picture pixels wide; its centre is found within a fraction of a pixel.
        QVERIFY2(QLineF(carried, to).length() < 1.0, qPrintable(QStringLiteral("(%1, %2), seen at (%3, %4)")
                                                                    .arg(carried.x())
                                                                    .arg(carried.y())
                                                                    .arg(to.x())
                                                                    .arg(to.y())));
    }

    // Another picture, or no room for one, moves nothing; a tilt is no move (the drawings stay flat).
    void imageMoveNeedsTheSameImage()
    {
        Design before = plainDesign();
        before.mediaBytes = QByteArray("first");
        Design after = before;
        after.mediaBytes = QByteArray("second");
        QVERIFY(!ImageGroupLayout::imageMove(before, after));
        after = before;
        after.canvasSize = QSizeF(50, 50); // less than the margins
        QVERIFY(!ImageGroupLayout::imageMove(before, after));
        after = before;
        after.mediaTilt = QPointF(80, -40);
        QVERIFY(ImageGroupLayout::imageMove(before, after)->isIdentity());
    }

    // On a thin banner the watermark label is sized down to lie inside the canvas, where on an ordinary
    // canvas it keeps the size the longer side gives it.
    void watermarkFitsAThinCanvas_data()
    {
        QTest::addColumn<QSizeF>("canvas");
        QTest::addColumn<QPointF>("alignment");
        QTest::addColumn<bool>("shrunk");
        QTest::newRow("ordinary") << QSizeF(1000, 800) << Alignment::bottomLeft << false;
        QTest::newRow("small banner") << QSizeF(1920, 128) << Alignment::bottomLeft << true;
        QTest::newRow("small banner, top centre") << QSizeF(1920, 128) << Alignment::topCenter << true;
        QTest::newRow("page cover") << QSizeF(1128, 191) << Alignment::bottomRight << false;
        QTest::newRow("medium banner") << QSizeF(1920, 256) << Alignment::bottomRight << false;
        QTest::newRow("tall and narrow") << QSizeF(150, 1200) << Alignment::bottomLeft << true;
    }
    void watermarkFitsAThinCanvas()
    {
        QFETCH(QSizeF, canvas);
        QFETCH(QPointF, alignment);
        QFETCH(bool, shrunk);
        Design d = plainDesign();
        d.canvasSize = canvas;
        d.watermarkVisible = true;
        d.watermarkText = QStringLiteral("Made in Vellumo");
        d.watermarkAlignment = alignment;
        d.mediaScale = 90;
        d.solidColor = Qt::white;
        d.mediaBorderWidth = 0;
        const ImageGroupLayout layout = ImageGroupLayout::compute(d);
        const double longer = std::max(canvas.width(), canvas.height());
        QCOMPARE(layout.labelLonger < longer, shrunk);
        const QRectF label = layout.transform.mapRect(layout.labelRect);
        QVERIFY2(QRectF(QPointF(0, 0), canvas).adjusted(-0.5, -0.5, 0.5, 0.5).contains(label),
                 qPrintable(QStringLiteral("%1, %2, %3 x %4")
                                .arg(label.x())
                                .arg(label.y())
                                .arg(label.width())
                                .arg(label.height())));
        // Still a label one can read: its text at least 2 pixels high.
        QVERIFY(label.height() > 4);
        // Painted where the layout puts it: the pill darkens the white background there.
        const QImage out = DesignRenderer().renderCanvas(d, 1);
        // In the pill's round left end, before the text begins.
        const QPoint inside(int(label.left() + label.height() / 2), int(label.top() + 2));
        QVERIFY2(qRed(out.pixel(inside)) < 235, qPrintable(QString::number(qRed(out.pixel(inside)))));
    }

    // The background's frame (its border and what its rounded corners leave out) lies over the image
    // group however far the group is turned, tilted or scaled into it; inside the frame the group shows.
    void backgroundFrameLiesOverTheGroup_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("turned") << "turned";
        QTest::newRow("tilted") << "tilted";
        QTest::newRow("wide shadow") << "shadow";
    }
    void backgroundFrameLiesOverTheGroup()
    {
        QFETCH(QString, change);
        Design d = plainDesign();
        d.canvasSize = QSizeF(400, 300);
        d.pictures.media = fixtures::solidImage(400, 300, Qt::blue);
        d.mediaSize = QSizeF(400, 300);
        d.mediaBorderWidth = 0;
        d.solidColor = Qt::white;
        d.backgroundBorderWidth = 20;
        d.backgroundBorderColor = Qt::red;
        d.backgroundRadius = 100; // 40 pixels
        if (change == "turned")
            d.mediaRotation = 30;
        else if (change == "tilted")
            d.mediaTilt = QPointF(700, 500), d.mediaScale = 100;
        else
            d.shadowOpacity = 100, d.shadowColor = Qt::green, d.shadowSpread = 60, d.shadowDistance = 0;
        const QImage out = DesignRenderer().renderCanvas(d, 1);
        Design bare = d;
        bare.backgroundBorderWidth = 0;
        bare.backgroundRadius = 0;
        const QImage plain = DesignRenderer().renderCanvas(bare, 1);
        Design frameOnly = d;
        frameOnly.mediaVisible = false;
        const QImage frame = DesignRenderer().renderCanvas(frameOnly, 1);
        // Every pixel of the border (a pixel short of its inner edge) and of the corners it rounds off is
        // the frame's own, as if there were no group, though the group without the frame covers many.
        int covered = 0;
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 400; ++x) {
                if (x >= 19 && x < 381 && y >= 19 && y < 281)
                    continue;
                QVERIFY2(out.pixel(x, y) == frame.pixel(x, y),
                         qPrintable(QStringLiteral("at %1, %2").arg(x).arg(y)));
                const QRgb q = straight(plain, x, y);
                covered += qBlue(q) > 200 || qGreen(q) > 200;
            }
        }
        QVERIFY2(covered > 1000, qPrintable(QString::number(covered)));
        QCOMPARE(straight(out, 200, 3), qRgb(255, 0, 0));
        QCOMPARE(qAlpha(out.pixel(1, 1)), 0);
        // Inside the frame the image still shows.
        QCOMPARE(straight(out, 200, 150), straight(plain, 200, 150));
    }
};

// Supplies main. The class with Q_OBJECT is defined in this source file, so its moc output has to
// be included after it.
QTEST_MAIN(TestImageGroup)
#include "tst_imagegroup.moc"
