// Cost of the drawing layer: an ultra export of a design with 500 drawn objects against the same design
// with none (the goal: at most 1.2 times), one pointer move while a stroke is drawn over 500 strokes
// (the goal: 4 ms, what the item on screen does per move: the layer's move and the overlay's paint), and
// one editor frame with 500 objects after a slider moved or a stroke was finished.
//   build/bench/bench/bench_annotations --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "BenchDesign.h"
#include "BenchMain.h"
#include "annotations/AnnotationLayer.h"
#include "annotations/AnnotationPainter.h"
#include "media/BandedRender.h"
#include "render/DesignRenderer.h"
#include "render/ScreenRenderer.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QThread>
#include <QtConcurrent>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace vellumo;

namespace {

// `count` objects as a user leaves them: mostly freehand strokes of 40 points, some shapes, a few texts.
AnnotationList objects(int count)
{
    QRandomGenerator random(7);
    AnnotationList list;
    for (int i = 0; i < count; ++i) {
        Annotation a;
        a.id = quint64(i + 1);
        const QPointF start(random.bounded(1700.0) + 100, random.bounded(1240.0) + 100);
        const int kind = i % 10;
        a.paint = {QColor::fromHsv(random.bounded(360), 200, 240), 4 + random.bounded(12.0), kind == 7};
        if (kind < 6) {
            a.kind = AnnotationKind::Freehand;
            QPointF p = start;
            for (int k = 0; k < 40; ++k) {
                a.points.append(p);
                p += QPointF(4 + 3 * std::sin(k * 0.3), 3 * std::cos(k * 0.25));
            }
        } else if (kind < 9) {
            static const AnnotationKind shapes[] = {AnnotationKind::Arrow, AnnotationKind::Rectangle,
                                                    AnnotationKind::Oval};
            a.kind = shapes[kind - 6];
            a.points = {start, start + QPointF(120, 80)};
        } else {
            a.kind = AnnotationKind::Text;
            a.text = QStringLiteral("Note %1").arg(i);
            a.textStyle.size = 28;
            a.points = {start};
            a.transform.rotation = 0.2;
        }
        list.append(a);
    }
    return list;
}

// As the export renders: on a thread of the pool, in as many bands as there are cores.
void BM_UltraExport(benchmark::State &state)
{
    Design d = benchdesign::defaultDesign();
    d.annotations = objects(int(state.range(0)));
    // The ultra quality at scale 90: (100 - 90 + 200) / 100.
    const double ratio = 2.1;
    for (auto _ : state) {
        const QList<QImage> bands =
            QtConcurrent::run([&] {
                return BandedRender::renderCanvas(d, ratio, QThread::idealThreadCount());
            }).result();
        benchmark::DoNotOptimize(bands.constFirst().constBits());
    }
}
BENCHMARK(BM_UltraExport)
    ->ArgName("objects")
    ->Arg(0)
    ->Arg(500)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// One editor frame (the canvas fitted into a 1160 x 870 area) with 500 objects: `change` 0 after the
// rotation slider moved, 1 after a stroke was finished (the list grew by one). `screen` 1 is the on-screen
// canvas's renderer, 0 the whole canvas painted at display size as the canvas did before it kept layers.
void BM_EditorFrame(benchmark::State &state)
{
    Design d = benchdesign::defaultDesign();
    const AnnotationList all = objects(int(state.range(0)) + 300);
    d.annotations = all.mid(0, state.range(0));
    const bool screen = state.range(2) != 0;
    DesignRenderer renderer;
    ScreenRenderer screenRenderer;
    const double scale = 870.0 / 1440;
    const QRectF canvas(QPointF(0, 0), d.canvasSize);
    const auto frame = [&]() -> QImage {
        return screen ? screenRenderer.render(d, canvas, scale) : renderer.renderCanvas(d, scale);
    };
    QImage image = frame();
    int step = 0;
    for (auto _ : state) {
        ++step;
        if (state.range(1) == 0) {
            d.mediaRotation = step % 40 - 20;
        } else {
            if (d.annotations.size() == all.size()) {
                state.PauseTiming();
                d.annotations = all.mid(0, state.range(0));
                image = frame();
                state.ResumeTiming();
            }
            d.annotations.append(all.at(d.annotations.size()));
        }
        image = frame();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_EditorFrame)
    ->ArgNames({"objects", "change", "screen"})
    ->ArgsProduct({{0, 500}, {0, 1}, {0, 1}})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// One pointer move while drawing: the layer takes the point, and the item over the canvas paints the
// stroke being drawn (at the editor's display size) as it does for every move.
void BM_PointerMoveWhileDrawing(benchmark::State &state)
{
    AnnotationLayer layer;
    layer.setCanvasSize({1920, 1440});
    layer.setObjects(objects(int(state.range(0))));
    AnnotationLayerSettings s;
    s.freestyleMode = AnnotationLayerSettings::FreestyleMode::Draw;
    s.freestyleWidth = 10;
    layer.setSettings(s);
    QImage overlay(1160, 870, QImage::Format_ARGB32_Premultiplied);
    const double pixel = 1440.0 / 870;
    int step = 0;
    layer.press({200, 200}, pixel);
    for (auto _ : state) {
        // A stroke of 300 moves, then a new one, as a hand draws them.
        if (++step % 300 == 0) {
            state.PauseTiming();
            layer.cancel();
            layer.press({200, 200}, pixel);
            state.ResumeTiming();
        }
        const double t = (step % 300) * 0.05;
        layer.move(QPointF(200 + (step % 300) * 5.0, 200 + 100 * std::sin(t)));
        overlay.fill(Qt::transparent);
        QPainter painter(&overlay);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(1 / pixel, 1 / pixel);
        if (layer.draft())
            AnnotationPainter::paint(painter, *layer.draft());
    }
    state.counters["objects"] = double(layer.objects().size());
}
BENCHMARK(BM_PointerMoveWhileDrawing)->ArgName("strokes")->Arg(500)->Unit(benchmark::kMicrosecond);

// One freehand stroke of long random segments crossing each other everywhere, painted on a 1920 x 1440
// canvas: the cost per point should not grow with the points (1,000 to 8,000), and a translucent colour
// (drawn through a layer) should cost about the same as an opaque one.
void BM_LongRandomStroke(benchmark::State &state)
{
    QRandomGenerator random(11);
    Annotation a;
    a.kind = AnnotationKind::Freehand;
    a.paint = {QColor::fromRgba(state.range(1) ? 0x80FF0000 : 0xFFFF0000), 10, false};
    for (int i = 0; i < state.range(0); ++i)
        a.points.append(QPointF(random.bounded(1920.0), random.bounded(1440.0)));
    QImage target(1920, 1440, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        AnnotationPainter::paintAll(painter, {a});
    }
    state.counters["per point"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LongRandomStroke)
    ->ArgNames({"points", "translucent"})
    ->ArgsProduct({{1000, 2000, 4000, 8000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchdesign::runBenchmarks(argc, argv);
}
