// The filter strip after an import: how long until all 43 previews of a 1920 x 1080 picture are ready,
// as the strip's worker makes them (decode at reduced size where the format allows, one small copy, 43
// colour matrices), and through the same path the strip takes (a new image, then waiting for its
// generation's future), and as an import hands the strip its already decoded picture.
//   build/bench/bench/bench_filterthumbnails --benchmark_repetitions=5
//   --benchmark_report_aggregates_only=true
#include "BenchMain.h"
#include "design/EditorController.h"
#include "media/FilterThumbnails.h"

#include <QBuffer>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace vellumo;

namespace {

QByteArray encoded(const char *format)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 1920, 1080);
    g.setColorAt(0, QColor(30, 60, 200));
    g.setColorAt(1, QColor(240, 180, 40));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    for (int i = 0; i < 40; ++i)
        p.drawText(40, 30 + i * 26, QStringLiteral("A line of captured text, number %1").arg(i));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

void BM_AllThumbnailsOfAnImport(benchmark::State &state)
{
    const QByteArray bytes = encoded(state.range(0) ? "JPG" : "PNG");
    for (auto _ : state) {
        const QList<QImage> thumbnails = FilterThumbnails::make(bytes);
        benchmark::DoNotOptimize(thumbnails.size());
    }
}
BENCHMARK(BM_AllThumbnailsOfAnImport)->ArgName("jpeg")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AllThumbnailsThroughTheStrip(benchmark::State &state)
{
    const QByteArray png = encoded("PNG");
    EditorController editor;
    FilterThumbnails thumbnails(&editor);
    int n = 0;
    for (auto _ : state) {
        // A different copy each time, as a new import is.
        QByteArray bytes = png;
        bytes.detach();
        editor.setMediaBytes(n++ % 2 ? bytes : bytes + QByteArray(1, '\0'));
        QFuture<QList<QImage>> future = thumbnails.store()->thumbnails(thumbnails.generation());
        future.waitForFinished();
        benchmark::DoNotOptimize(future.result().size());
    }
}
BENCHMARK(BM_AllThumbnailsThroughTheStrip)->Unit(benchmark::kMillisecond)->UseRealTime();

// As an import reaches the strip: its worker has decoded the picture already and hands it to the editor
// with the bytes, so the strip's worker starts from the decoded picture. Timed from the image arriving
// in the editor to all 43 previews ready.
void BM_ThumbnailsAfterAnImport(benchmark::State &state)
{
    const QByteArray png = encoded("PNG");
    const QImage decoded = QImage::fromData(png);
    EditorController editor;
    FilterThumbnails thumbnails(&editor);
    int n = 0;
    for (auto _ : state) {
        QByteArray bytes = n++ % 2 ? png : png + QByteArray(1, '\0');
        bytes.detach();
        editor.setDecodedMedia(bytes, decoded);
        editor.setMediaBytes(bytes);
        QFuture<QList<QImage>> future = thumbnails.store()->thumbnails(thumbnails.generation());
        future.waitForFinished();
        benchmark::DoNotOptimize(future.result().size());
    }
}
BENCHMARK(BM_ThumbnailsAfterAnImport)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return benchdesign::runBenchmarks(argc, argv);
}
