#include "BandedRender.h"

#include "MemoryBudget.h"
#include "PngWriter.h"
#include "render/DesignRenderer.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace vellumo {

namespace {

// What one thread keeps from band to band: the band's pixels, its filtered rows, the compressed
// stream's room and the compressor's tables.
qint64 threadBytes(int width, int rows)
{
    const qint64 pixels = qint64(width) * 4 * rows;
    return 3 * (pixels + rows) + MemoryBudget::mebibyte;
}

// Starts `work` on up to `count` - 1 further threads and runs it on this one too; a thread the system
// refuses (out of memory, or of threads) leaves the work to those that started.
template <typename Work> int runOnThreads(int count, const Work &work)
{
    std::vector<std::thread> threads;
    for (int t = 1; t < count; ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error &) {
            break;
        } catch (const std::bad_alloc &) {
            break;
        }
    }
    work();
    for (std::thread &t : threads)
        t.join();
    return int(threads.size()) + 1;
}

// Whether a picture of this many device pixels is painted whole rather than band by band; the memory
// estimate counts the whole picture then.
bool paintedWhole(const QSize &size)
{
    return double(size.width()) * size.height() <= BandedRender::minimumPixels;
}

QString mebibytes(qint64 bytes)
{
    return QString::number((bytes + MemoryBudget::mebibyte - 1) / MemoryBudget::mebibyte);
}

// Without its background the canvas shows the image group and the drawings over it, on transparent
// pixels: that part alone is rendered, whole (it is no larger than the group and its drawings), and
// encoded on `threads` threads.
BandedRender::Encoded encodeArea(const Design &design, double pixelRatio, int threads)
{
    BandedRender::Encoded result;
    try {
        const QRectF area = DesignRenderer::exportArea(design);
        const QImage part =
            area.isEmpty() ? QImage() : DesignRenderer().renderCanvasRegion(design, area, pixelRatio);
        if (part.isNull()) {
            result.error = QStringLiteral("nothing to render");
            return result;
        }
        PngWriter::Options encoding;
        encoding.threads = threads;
        result.png = PngWriter::encode(part, encoding);
        if (result.png.isEmpty())
            result.error = QStringLiteral("the PNG encoder failed (out of memory?)");
    } catch (const std::bad_alloc &) {
        result.png.clear();
        result.outOfMemory = true;
        result.error = QStringLiteral("out of memory");
    }
    return result;
}

} // namespace

int BandedRender::bandRows(int width)
{
    const qint64 rowBytes = std::max<qint64>(1, qint64(width) * 4);
    return int(std::clamp<qint64>((bandBytes + rowBytes - 1) / rowBytes, 8, 4096));
}

qint64 BandedRender::memoryNeeded(const Design &design, double pixelRatio)
{
    const QSize size = DesignRenderer::pixelSize(design.canvasSize, pixelRatio);
    const qint64 raw = (qint64(size.width()) * 4 + 1) * size.height();
    // The compressed file, held until it is written: a screenshot's is a tenth of its rows or less.
    qint64 need = raw / 4 + threadBytes(size.width(), bandRows(size.width()));
    if (paintedWhole(size))
        need += qint64(size.width()) * 4 * size.height();
    // The renderer's own copies: the media premultiplied (unless it is already) and with a border of
    // repeated edge pixels, its halved levels (a third more), the background picture with its border.
    const auto picture = [](const QImage &image) {
        return qint64(image.width() + 2) * (image.height() + 2) * 4;
    };
    const QImage &media = design.pictures.media;
    if (!media.isNull()) {
        need += picture(media) * 4 / 3;
        if (media.format() != QImage::Format_ARGB32_Premultiplied && media.format() != QImage::Format_RGB32)
            need += picture(media);
    }
    if (!design.pictures.background.isNull())
        need += picture(design.pictures.background);
    return need;
}

BandedRender::Encoded BandedRender::encodePng(const Design &design, double pixelRatio, const Options &options)
{
    if (!design.backgroundVisible)
        return encodeArea(design, pixelRatio, options.threads);
    Encoded result;
    const QSize size = DesignRenderer::pixelSize(design.canvasSize, pixelRatio);
    if (size.isEmpty() || pixelRatio <= 0) {
        result.error = QStringLiteral("nothing to render");
        return result;
    }
    const int width = size.width(), height = size.height();
    const qint64 limit = options.memoryLimit >= 0 ? options.memoryLimit : MemoryBudget::available();
    const qint64 need = memoryNeeded(design, pixelRatio);
    if (need > limit) {
        result.outOfMemory = true;
        result.error =
            QStringLiteral("not enough memory for a %1 x %2 picture: it needs about %3 MiB, %4 MiB "
                           "are free")
                .arg(width)
                .arg(height)
                .arg(mebibytes(need), mebibytes(limit));
        return result;
    }
    const int rows = bandRows(width);
    const int count = (height + rows - 1) / rows;
    const bool whole = paintedWhole(size);
    int threads = options.threads > 0 ? options.threads : std::max(1, QThread::idealThreadCount());
    const qint64 bandMemory = options.bandMemory >= 0
                                  ? options.bandMemory
                                  : std::min<qint64>(qint64(256) << 20, (limit - need) / 4);
    threads = std::clamp<qint64>(std::min<qint64>(threads, bandMemory / threadBytes(width, rows)), 1, count);

    try {
        // One renderer draws the design once; every band renderer is a copy sharing its pictures.
        DesignRenderer prepared;
        QImage wholePicture;
        if (whole) {
            wholePicture = prepared.renderCanvas(design, pixelRatio);
            if (wholePicture.isNull())
                throw std::bad_alloc();
        } else {
            prepared.prepareBands(design, pixelRatio);
        }

        PngWriter::Assembler assembler(width, height);
        std::mutex mutex;
        std::condition_variable joinedMore;
        std::vector<PngWriter::Stream> streams(static_cast<size_t>(count));
        std::vector<char> done(static_cast<size_t>(count), 0);
        int next = 0, joined = 0;
        bool failed = false, outOfMemory = false;
        // Bands finished ahead of the one the file waits for keep their compressed streams (a tenth of
        // their pixels, or less); a thread that would run further ahead waits. Generous, so that a thread
        // the system holds back for a while does not stop the others.
        const int ahead = 8 * threads + 32;
        auto work = [&] {
            try {
                std::optional<DesignRenderer> renderer;
                QImage buffer;
                if (!whole) {
                    renderer.emplace(prepared);
                    buffer = QImage(width, rows, QImage::Format_ARGB32_Premultiplied);
                    if (buffer.isNull())
                        throw std::bad_alloc();
                }
                PngWriter::BandEncoder encoder;
                for (;;) {
                    int i = 0;
                    {
                        std::unique_lock<std::mutex> lock(mutex);
                        if (failed || next >= count)
                            return;
                        i = next++;
                        joinedMore.wait(lock, [&] { return failed || i < joined + ahead; });
                        if (failed)
                            return;
                    }
                    const int top = i * rows, n = std::min(rows, height - top);
                    QImage band;
                    if (whole) {
                        band = QImage(wholePicture.constScanLine(top), width, n, wholePicture.bytesPerLine(),
                                      wholePicture.format());
                    } else {
                        band = QImage(buffer.bits(), width, n, buffer.bytesPerLine(), buffer.format());
                        // The band's rows in canvas units; the renderer maps top / ratio back to the row.
                        const QRectF region(0, top / pixelRatio, design.canvasSize.width(), n / pixelRatio);
                        renderer->renderCanvasRegion(design, region, pixelRatio, band);
                    }
                    PngWriter::Stream stream;
                    const bool ok = encoder.encode(band, i == count - 1, &stream);
                    std::lock_guard<std::mutex> lock(mutex);
                    if (!ok) {
                        failed = true;
                    } else {
                        streams[size_t(i)] = std::move(stream);
                        done[size_t(i)] = 1;
                        for (; joined < count && done[size_t(joined)]; ++joined) {
                            assembler.append(streams[size_t(joined)]);
                            streams[size_t(joined)] = {};
                        }
                    }
                    joinedMore.notify_all();
                }
            } catch (const std::bad_alloc &) {
                std::lock_guard<std::mutex> lock(mutex);
                failed = outOfMemory = true;
                joinedMore.notify_all();
            }
        };
        result.threads = runOnThreads(threads, work);
        if (failed) {
            result.outOfMemory = outOfMemory;
            result.error =
                outOfMemory
                    ? QStringLiteral("out of memory while rendering %1 x %2 pixels").arg(width).arg(height)
                    : QStringLiteral("the PNG encoder failed");
            return result;
        }
        result.png = assembler.finish();
        if (result.png.isEmpty())
            result.error = QStringLiteral("the PNG encoder failed");
    } catch (const std::bad_alloc &) {
        result.png.clear();
        result.outOfMemory = true;
        result.error = QStringLiteral("out of memory while rendering %1 x %2 pixels").arg(width).arg(height);
    }
    return result;
}

QList<QImage> BandedRender::renderCanvas(const Design &design, double pixelRatio, int bands)
{
    const QSize size = DesignRenderer::pixelSize(design.canvasSize, pixelRatio);
    if (size.isEmpty() || pixelRatio <= 0)
        return {};
    const int count = paintedWhole(size) ? 1 : std::clamp(bands, 1, std::max(1, size.height() / 64));
    if (count == 1)
        return {DesignRenderer().renderCanvas(design, pixelRatio)};
    DesignRenderer prepared;
    prepared.prepareBands(design, pixelRatio);
    std::vector<QImage> out(static_cast<size_t>(count));
    std::atomic<int> next{0};
    auto work = [&] {
        DesignRenderer renderer = prepared;
        for (int i = next++; i < count; i = next++) {
            const int top = int(qint64(size.height()) * i / count);
            const int bottom = int(qint64(size.height()) * (i + 1) / count);
            const QRectF region(0, top / pixelRatio, design.canvasSize.width(), (bottom - top) / pixelRatio);
            out[size_t(i)] = renderer.renderCanvasRegion(design, region, pixelRatio);
        }
    };
    runOnThreads(count, work);
    QList<QImage> list;
    for (QImage &band : out) {
        if (band.isNull() || band.width() != size.width())
            return {};
        list.append(std::move(band));
    }
    return list;
}

QImage BandedRender::join(const QList<QImage> &bands)
{
    if (bands.isEmpty())
        return {};
    int height = 0;
    for (const QImage &band : bands)
        height += band.height();
    QImage out(bands.first().width(), height, bands.first().format());
    int y = 0;
    for (const QImage &band : bands) {
        for (int row = 0; row < band.height(); ++row)
            std::copy_n(band.constScanLine(row), band.bytesPerLine(), out.scanLine(y + row));
        y += band.height();
    }
    return out;
}

} // namespace vellumo
