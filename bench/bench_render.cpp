// Rendering speed of the design: one editor frame after a slider moves, and a full export render.
//   build-bench/bench/bench_render --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// With VELLUMO_BENCH_SAVE=<directory> the benchmark also writes the rendered images there as PNG, to look
// at them (the timed loop never encodes).
#include "render/DesignRenderer.h"
#include "render/PhotoFilters.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

using namespace vellumo;

namespace {

// A 1920 x 1080 picture that looks like a window capture: a title bar, text, a few panels.
QImage screenshot()
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(245, 246, 248));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(0, 0, 1920, 64, QColor(36, 41, 47));
    p.fillRect(0, 64, 300, 1016, QColor(230, 232, 236));
    QFont font;
    font.setPixelSize(28);
    p.setFont(font);
    for (int i = 0; i < 20; ++i) {
        p.setPen(QColor(40 + i * 5, 50, 60));
        p.drawText(340, 120 + i * 44,
                   QStringLiteral("A line of text in the captured window, number %1").arg(i));
    }
    p.setBrush(QColor(66, 133, 244));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(1300, 140, 520, 300, 16, 16);
    p.setBrush(QColor(219, 68, 55));
    p.drawRoundedRect(1300, 480, 520, 300, 16, 16);
    return image;
}

// The default style after importing a 1920-wide capture: the canvas is as wide as the image and three
// quarters of that high, the background is the default two-colour linear gradient.
Design defaultDesign()
{
    Design d;
    d.pictures.media = screenshot();
    d.mediaSize = d.pictures.media.size();
    d.canvasSize = QSizeF(1920, 1440);
    d.backgroundType = BackgroundType::Gradient;
    d.linearGradient = {{QColor(0xFFD558C8), QColor(0xFF24D292)}, Alignment::bottomLeft, Alignment::topRight};
    d.watermarkText = QStringLiteral("Made in Vellumo");
    return d;
}

// The canvas fitted into a 1200 x 900 editor area less the 20-pixel inset on the left, right and bottom.
double editorScale(const Design &d)
{
    return std::min((1200.0 - 40.0) / d.canvasSize.width(), (900.0 - 20.0) / d.canvasSize.height());
}

void save(const QImage &image, const char *name)
{
    const QByteArray dir = qgetenv("VELLUMO_BENCH_SAVE");
    if (!dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
}

// The background's sliders invalidate the painted background, which the image group's sliders reuse.
enum Slider {
    Rotation,
    Scale,
    ShadowOpacity,
    Tilt,
    ShadowBlur,
    ShadowDistance,
    Filter,
    BackgroundRadius,
    BackgroundBorder
};

void BM_EditorFrameAfterSliderChange(benchmark::State &state)
{
    Design d = defaultDesign();
    d.filter = PhotoFilters::at(int(state.range(1))).name;
    const double scale = editorScale(d);
    DesignRenderer renderer;
    QImage frame = renderer.renderCanvas(d, scale); // the frame before the slider moved
    int step = 0;
    for (auto _ : state) {
        // A slider drag: a new value every frame.
        const int k = step++ % 40;
        switch (Slider(state.range(0))) {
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
        }
        frame = renderer.renderCanvas(d, scale);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["width"] = frame.width();
    state.counters["height"] = frame.height();
    save(frame, "editor-frame.png");
}
BENCHMARK(BM_EditorFrameAfterSliderChange)
    ->ArgNames({"slider", "filter"})
    ->Args({Rotation, 0})
    ->Args({Scale, 0})
    ->Args({ShadowOpacity, 0})
    ->Args({Tilt, 0})
    ->Args({BackgroundRadius, 0})
    ->Args({BackgroundBorder, 0})
    ->Args({Rotation, 1})
    ->Args({ShadowBlur, 0})
    ->Args({ShadowDistance, 0})
    ->Args({Filter, 0})
    ->Unit(benchmark::kMillisecond);

void BM_ExportCanvasAtRatio2_1(benchmark::State &state)
{
    Design d = defaultDesign();
    d.filter = PhotoFilters::at(int(state.range(0))).name;
    QImage image;
    for (auto _ : state) {
        // A fresh renderer: an export pays for every intermediate picture itself.
        DesignRenderer renderer;
        image = renderer.renderCanvas(d, 2.1);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["width"] = image.width();
    state.counters["height"] = image.height();
    save(image, state.range(0) ? "export-filtered.png" : "export.png");
}
BENCHMARK(BM_ExportCanvasAtRatio2_1)->ArgName("filter")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The device mockups: an editor frame while the rotation slider moves with a frame shown, and the export
// at ultra (pixel ratio 2.1 at scale 90) with a frame, against BM_ExportCanvasAtRatio2_1 without one.
const char *const benchDevices[] = {"iphone-13-pro-max", "macbook-pro", "windows/large"};

void BM_EditorFrameWithDevice(benchmark::State &state)
{
    Design d = defaultDesign();
    d.deviceFrameEnabled = true;
    d.device = QString::fromLatin1(benchDevices[state.range(0)]);
    const double scale = editorScale(d);
    DesignRenderer renderer;
    QImage frame = renderer.renderCanvas(d, scale);
    int step = 0;
    for (auto _ : state) {
        d.mediaRotation = -20 + step++ % 40;
        frame = renderer.renderCanvas(d, scale);
        benchmark::DoNotOptimize(frame.constBits());
    }
    save(frame, "editor-device.png");
}
BENCHMARK(BM_EditorFrameWithDevice)->ArgName("device")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ExportWithDeviceAtRatio2_1(benchmark::State &state)
{
    Design d = defaultDesign();
    d.deviceFrameEnabled = true;
    d.device = QString::fromLatin1(benchDevices[state.range(0)]);
    QImage image;
    for (auto _ : state) {
        DesignRenderer renderer;
        image = renderer.renderCanvas(d, 2.1);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["width"] = image.width();
    state.counters["height"] = image.height();
    save(image, "export-device.png");
}
BENCHMARK(BM_ExportWithDeviceAtRatio2_1)
    ->ArgName("device")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // text needs the font database
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
