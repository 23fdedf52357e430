#include "BandedRender.h"

#include "render/DesignRenderer.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace vellumo {

QList<QImage> BandedRender::renderCanvas(const Design &design, double pixelRatio, int bands)
{
    const QSize size = DesignRenderer::pixelSize(design.canvasSize, pixelRatio);
    if (size.isEmpty() || pixelRatio <= 0)
        return {};
    // Small pictures render quickly on one thread, and below this size the renderer draws the
    // background from a cached picture whose interpolated bottom row differs by one level when a band
    // is offset; above it everything is painted directly and the bands match the whole exactly.
    const bool large = double(size.width()) * size.height() > minimumPixels;
    const int count = large ? std::clamp(bands, 1, std::max(1, size.height() / 64)) : 1;
    std::vector<QImage> out(static_cast<size_t>(count));
    auto renderBand = [&](int i) {
        DesignRenderer renderer;
        if (count == 1) {
            out[0] = renderer.renderCanvas(design, pixelRatio);
            return;
        }
        const int top = int(qint64(size.height()) * i / count);
        const int bottom = int(qint64(size.height()) * (i + 1) / count);
        // The band's rows in canvas units; the renderer maps top / ratio back to the whole row `top`.
        const QRectF region(0, top / pixelRatio, design.canvasSize.width(), (bottom - top) / pixelRatio);
        out[size_t(i)] = renderer.renderCanvasRegion(design, region, pixelRatio);
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < count; ++i)
        threads.emplace_back(renderBand, i);
    renderBand(0);
    for (std::thread &t : threads)
        t.join();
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
