#include "PeakMemory.h"
#include "RenderFixtures.h"
#include "render/DesignRenderer.h"

#include <QTest>

using namespace vellumo;

// What a design from elsewhere may ask of the renderer's memory: its intermediate pictures are made
// within a budget whatever the numbers, and the render still comes out.
class TstRenderLimits : public QObject {
    Q_OBJECT

private slots:
    // A frame twenty times the canvas (as a damaged file could ask before its numbers were checked)
    // with a sharp shadow: the shadow mask would be some 31,000 pixels a side, about 1 GB and 4 GB
    // tinted. It is made coarser instead, and the whole render stays within a few hundred megabytes.
    void shadowOfAHugeBoxStaysInItsBudget()
    {
        Design d = fixtures::plainDesign();
        d.canvasSize = QSizeF(1000, 750);
        d.mediaBorderWidth = 20000;
        d.mediaScale = 90;
        d.shadowOpacity = 60;
        d.shadowBlur = 1;
        d.shadowSpread = 0;
        const QImage out = DesignRenderer().renderCanvas(d, 1.0);
        QCOMPARE(out.size(), QSize(1000, 750));
        const qint64 peak = testsupport::peakResidentBytes();
        qInfo("peak resident memory: %lld MB", peak >> 20);
        QVERIFY2(peak < testsupport::memoryBound(400LL << 20), qPrintable(QString::number(peak >> 20)));
    }
};

QTEST_GUILESS_MAIN(TstRenderLimits)
#include "tst_renderlimits.moc"
