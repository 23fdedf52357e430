// Rendering speed of the design: one editor frame after a control changes (every control, at 1160 x 870 and
// on a HiDPI screen at 2320 x 1740; the on-screen renderer against painting the whole canvas), and a full
// export render. Times are wall time and the CPU time of all threads.
//   build/bench/bench/bench_render --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
// With VELLUMO_BENCH_SAVE=<directory> the benchmark also writes the rendered images there as PNG, to look
// at them (the timed loop never encodes).
#include "BenchDesign.h"
#include "BenchMain.h"
#include "render/ColorMatrix.h"
#include "render/DesignRenderer.h"
#include "render/PhotoFilters.h"
#include "render/ScreenRenderer.h"

#include <QDir>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

using namespace vellumo;
using benchdesign::defaultDesign;

namespace {

// The canvas fitted into a 1200 x 900 editor area less the 20-pixel inset on the left, right and bottom:
// 1160 x 870 device pixels, or twice that on a HiDPI screen (device pixel ratio 2).
double editorScale(const Design &d, int devicePixelRatio = 1)
{
    return devicePixelRatio *
           std::min((1200.0 - 40.0) / d.canvasSize.width(), (900.0 - 20.0) / d.canvasSize.height());
}

void save(const QImage &image, const char *name)
{
    const QByteArray dir = qgetenv("VELLUMO_BENCH_SAVE");
    if (!dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
}

// Every control that redraws the canvas while it is dragged or stepped.
enum Slider {
    Rotation,
    Scale,
    ShadowOpacity,
    Tilt,
    ShadowBlur,
    ShadowDistance,
    Filter,
    BackgroundRadius,
    BackgroundBorder,
    Opacity,
    Radius,
    Border,
    Alignment_,
    Watermark,
    SliderCount
};

const char *const sliderNames[] = {
    "rotation",          "scale",           "shadow opacity", "tilt",
    "shadow blur",       "shadow distance", "filter strip",   "background radius",
    "background border", "opacity",         "radius",         "border",
    "alignment",         "watermark"};

// One step of a drag: a new value every frame.
void moveSlider(Design &d, Slider slider, int k)
{
    static const QPointF alignments[] = {
        Alignment::topLeft,    Alignment::topCenter,    Alignment::topRight,
        Alignment::centerLeft, Alignment::center,       Alignment::centerRight,
        Alignment::bottomLeft, Alignment::bottomCenter, Alignment::bottomRight};
    switch (slider) {
    case Rotation:
        d.mediaRotation = -20 + k;
        break;
    case Scale:
        d.mediaScale = 50 + k;
        break;
    case ShadowOpacity:
        d.shadowOpacity = 20 + k;
        break;
    case Tilt:
        d.mediaTilt = QPointF(k * 5, -k * 3);
        break;
    case ShadowBlur:
        d.shadowBlur = 20 + 4 * k;
        break;
    case ShadowDistance:
        d.shadowDistance = 10 + 4 * k;
        break;
    case Filter:
        // Walking along the filter strip: a different matrix every frame.
        d.filter = PhotoFilters::at(1 + k).name;
        break;
    case BackgroundRadius:
        d.backgroundRadius = k * 2.5;
        break;
    case BackgroundBorder:
        d.backgroundBorderWidth = 1 + k * 2.5;
        break;
    case Opacity:
        d.mediaOpacity = 40 + k;
        break;
    case Radius:
        d.mediaRadius = k * 2;
        break;
    case Border:
        d.mediaBorderWidth = k * 2;
        break;
    case Alignment_:
        d.mediaAlignment = alignments[k % 9];
        break;
    case Watermark:
        d.watermarkVisible = k % 2 == 0;
        break;
    case SliderCount:
        break;
    }
}

// One editor frame after a control changed, at 1160 x 870 or (hidpi) 2320 x 1740, with or without a
// photo filter. `screen` 1 is the on-screen canvas's renderer (layers kept at display resolution); 0 is
// the whole canvas painted at display size, as the canvas did before it kept layers, to compare.
void BM_EditorFrameAfterSliderChange(benchmark::State &state)
{
    const auto slider = Slider(state.range(0));
    Design d = defaultDesign();
    d.filter = PhotoFilters::at(int(state.range(1))).name;
    if (slider == Alignment_)
        d.mediaScale = 70; // room to move
    const double scale = editorScale(d, state.range(2) ? 2 : 1);
    const bool screen = state.range(3) != 0;
    const QRectF canvas(QPointF(0, 0), d.canvasSize);
    DesignRenderer renderer;
    ScreenRenderer screenRenderer;
    const auto frame = [&]() -> QImage {
        return screen ? screenRenderer.render(d, canvas, scale) : renderer.renderCanvas(d, scale);
    };
    QImage image = frame(); // the frame before the control moved
    int step = 0;
    for (auto _ : state) {
        moveSlider(d, slider, step++ % 40);
        image = frame();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(sliderNames[slider]);
    if (screen) {
        const ScreenRenderer::Statistics &made = screenRenderer.statistics();
        state.counters["frameBuffers"] = made.frameBuffers;
        state.counters["groupLayers"] = made.groupLayers;
        state.counters["boxLayers"] = made.boxLayers;
        state.counters["cornerRepaints"] = made.cornerRepaints;
    }
    state.counters["width"] = image.width();
    state.counters["height"] = image.height();
    save(image, "editor-frame.png");
}

void editorFrameRows(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"slider", "filter", "hidpi", "screen"});
    for (int hidpi = 0; hidpi <= 1; ++hidpi) {
        for (int slider = 0; slider < SliderCount; ++slider) {
            for (int screen = 0; screen <= 1; ++screen) {
                b->Args({slider, 0, hidpi, screen});
                if (slider == Rotation || slider == Tilt)
                    b->Args({slider, 1, hidpi, screen});
            }
        }
    }
}
// Wall time, and the CPU time of all threads (QPainter hands large fills to the thread pool).
BENCHMARK(BM_EditorFrameAfterSliderChange)
    ->Apply(editorFrameRows)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The ultra export of the design at pixel ratio 2.1 (scale 90) every iteration, with a fresh renderer:
// an export pays for every intermediate picture itself. The last picture is saved as `name`.
void exportEachIteration(benchmark::State &state, const Design &d, const char *name)
{
    QImage image;
    for (auto _ : state) {
        DesignRenderer renderer;
        image = renderer.renderCanvas(d, 2.1);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["width"] = image.width();
    state.counters["height"] = image.height();
    save(image, name);
}

void BM_ExportCanvasAtRatio2_1(benchmark::State &state)
{
    Design d = defaultDesign();
    d.filter = PhotoFilters::at(int(state.range(0))).name;
    exportEachIteration(state, d, state.range(0) ? "export-filtered.png" : "export.png");
}
BENCHMARK(BM_ExportCanvasAtRatio2_1)
    ->ArgName("filter")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The device mockups: an editor frame while the rotation slider moves with a frame shown, and the export
// at ultra (pixel ratio 2.1 at scale 90) with a frame, against BM_ExportCanvasAtRatio2_1 without one.
const char *const benchDevices[] = {"iphone-13-pro-max", "macbook-pro", "windows/large"};

void BM_EditorFrameWithDevice(benchmark::State &state)
{
    Design d = defaultDesign();
    d.deviceFrameEnabled = true;
    d.device = QString::fromLatin1(benchDevices[state.range(0)]);
    const double scale = editorScale(d, state.range(1) ? 2 : 1);
    const bool screen = state.range(2) != 0;
    const QRectF canvas(QPointF(0, 0), d.canvasSize);
    DesignRenderer renderer;
    ScreenRenderer screenRenderer;
    const auto frame = [&]() -> QImage {
        return screen ? screenRenderer.render(d, canvas, scale) : renderer.renderCanvas(d, scale);
    };
    QImage image = frame();
    int step = 0;
    for (auto _ : state) {
        d.mediaRotation = -20 + step++ % 40;
        image = frame();
        benchmark::DoNotOptimize(image.constBits());
    }
    save(image, "editor-device.png");
}
BENCHMARK(BM_EditorFrameWithDevice)
    ->ArgNames({"device", "hidpi", "screen"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1}})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// A photo background (a 2400 x 1600 picture, as a camera or a photo library gives): an editor frame after
// a step of the background's radius or border slider.
void BM_EditorFrameOnPhoto(benchmark::State &state)
{
    Design d = defaultDesign();
    QImage photo(2400, 1600, QImage::Format_RGB32);
    {
        QPainter p(&photo);
        QLinearGradient g(0, 0, 2400, 1600);
        g.setColorAt(0, QColor(30, 60, 110));
        g.setColorAt(1, QColor(230, 170, 90));
        p.fillRect(photo.rect(), g);
        for (int i = 0; i < 40; ++i)
            p.fillRect(QRect((i * 157) % 2300, (i * 89) % 1500, 120, 90), QColor::fromHsv(i * 9, 120, 200));
    }
    d.backgroundType = BackgroundType::File;
    d.pictures.background = photo;
    const auto slider = Slider(state.range(0));
    const double scale = editorScale(d, state.range(1) ? 2 : 1);
    const QRectF canvas(QPointF(0, 0), d.canvasSize);
    ScreenRenderer screen;
    QImage image = screen.render(d, canvas, scale);
    int step = 0;
    for (auto _ : state) {
        moveSlider(d, slider, step++ % 40);
        image = screen.render(d, canvas, scale);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(sliderNames[slider]);
}
BENCHMARK(BM_EditorFrameOnPhoto)
    ->ArgNames({"slider", "hidpi"})
    ->ArgsProduct({{BackgroundRadius, BackgroundBorder}, {0, 1}})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_ExportWithDeviceAtRatio2_1(benchmark::State &state)
{
    Design d = defaultDesign();
    d.deviceFrameEnabled = true;
    d.device = QString::fromLatin1(benchDevices[state.range(0)]);
    exportEachIteration(state, d, "export-device.png");
}
BENCHMARK(BM_ExportWithDeviceAtRatio2_1)
    ->ArgName("device")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The photo filter's colour matrix pass alone over a HiDPI editor frame (2320 x 1740), through the SSE2 and
// the AVX2 code: an opaque frame, and one whose lower half is translucent (alpha falling from 255 to 0
// along each line, as across a soft shadow). "rows" 16 is one band of the on-screen renderer, which
// filters each band right after painting it, while it is still in the cache (the same pass over all
// 1740 rows is also held up by memory; its time per row is the band's over 16). The pass runs in place
// again and again; with the alpha row kept, the alpha (all that decides the work) stays the same.
void BM_ColorMatrixPass(benchmark::State &state)
{
    using ColorMatrices::detail::Path;
    const auto path = Path(state.range(0));
    if (!ColorMatrices::detail::available(path)) {
        state.SkipWithError("this processor does not run that path");
        return;
    }
    const bool translucent = state.range(1) != 0;
    const int rows = int(state.range(2));
    QImage image(2320, rows, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The band holds half of each kind too.
            const bool lower = rows == 1740 ? y >= rows / 2 : y % 2 == 1;
            const int alpha = translucent && lower ? 255 - x * 256 / image.width() : 255;
            line[x] = qPremultiply(qRgba(x % 256, y % 256, (x + y) % 256, alpha));
        }
    }
    const ColorMatrix &matrix = PhotoFilters::at(1).matrix;
    for (auto _ : state) {
        ColorMatrices::detail::applyWith(image, matrix, path);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(path == Path::Sse2 ? "sse2" : "avx2");
}
BENCHMARK(BM_ColorMatrixPass)
    ->ArgNames({"path", "translucent", "rows"})
    ->ArgsProduct({{int(ColorMatrices::detail::Path::Sse2), int(ColorMatrices::detail::Path::Avx2)},
                   {0, 1},
                   {1740, 16}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return benchdesign::runBenchmarks(argc, argv);
}
