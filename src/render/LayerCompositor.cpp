#include "LayerCompositor.h"

#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

namespace vellumo::LayerCompositor {

namespace {

// x * a / 255 for the four channels of a premultiplied pixel, two channels per multiplication, rounded.
inline quint32 byteMul(quint32 x, quint32 a)
{
    quint32 rb = (x & 0xff00ffu) * a;
    rb = ((rb + ((rb >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    quint32 ag = ((x >> 8) & 0xff00ffu) * a;
    ag = (ag + ((ag >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return ag | rb;
}

inline void over(quint32 &dst, quint32 src)
{
    const quint32 alpha = src >> 24;
    if (alpha == 255)
        dst = src;
    else if (src != 0)
        dst = src + byteMul(dst, 255 - alpha);
}

// A frame's worth of bands shared with the helper thread, which may start after the caller has finished
// them all; it then finds no band left and touches nothing else.
struct Bands {
    std::function<void(int)> work;
    int count = 0;
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable idle;
    int busy = 0; // helper threads inside `work`, under `mutex`
};

void runBands(Bands &bands)
{
    for (int band = bands.next++; band < bands.count; band = bands.next++)
        bands.work(band);
}

} // namespace

void copyRows(QImage &band, int top, const QImage &source, QPoint sourceOffset)
{
    const int width = band.width();
    const int from = std::clamp(-sourceOffset.x(), 0, width);
    const int to = std::clamp(source.width() - sourceOffset.x(), from, width);
    for (int y = 0; y < band.height(); ++y) {
        auto *dst = reinterpret_cast<quint32 *>(band.scanLine(y));
        const int sy = top + y + sourceOffset.y();
        if (sy < 0 || sy >= source.height() || to <= from) {
            std::fill(dst, dst + width, 0u);
            continue;
        }
        const auto *src = reinterpret_cast<const quint32 *>(source.constScanLine(sy));
        std::fill(dst, dst + from, 0u);
        std::memcpy(dst + from, src + from + sourceOffset.x(), size_t(to - from) * sizeof(quint32));
        std::fill(dst + to, dst + width, 0u);
    }
}

void drawOverRows(QImage &band, int top, const QImage &layer, QPoint at, double opacity)
{
    const quint32 alpha = quint32(std::clamp(std::lround(opacity * 255.0), 0L, 255L));
    const QRect area = QRect(at, layer.size()) & QRect(0, top, band.width(), band.height());
    if (area.isEmpty() || alpha == 0)
        return;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *dst = reinterpret_cast<quint32 *>(band.scanLine(y - top)) + area.left();
        const auto *src =
            reinterpret_cast<const quint32 *>(layer.constScanLine(y - at.y())) + (area.left() - at.x());
        if (alpha == 255) {
            for (int i = 0; i < area.width(); ++i)
                over(dst[i], src[i]);
        } else {
            for (int i = 0; i < area.width(); ++i)
                over(dst[i], byteMul(src[i], alpha));
        }
    }
}

void paintTransformed(QPainter &painter, const QImage &layer, const QTransform &layerToTarget, double opacity)
{
    if (layer.isNull() || opacity <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(opacity);
    painter.setTransform(layerToTarget, true);
    painter.drawImage(0, 0, layer);
    painter.restore();
}

QRect reachedRows(const QImage &layer, const QTransform &layerToTarget, const QRect &targetRect)
{
    const QPointF corners[] = {QPointF(0, 0), QPointF(layer.width(), 0),
                               QPointF(layer.width(), layer.height()), QPointF(0, layer.height())};
    for (const QPointF &c : corners) {
        if (layerToTarget.m13() * c.x() + layerToTarget.m23() * c.y() + layerToTarget.m33() <= 0)
            return targetRect;
    }
    const QRect reached = layerToTarget.mapRect(QRectF(layer.rect())).toAlignedRect().adjusted(0, -1, 0, 1);
    return QRect(targetRect.left(), reached.top(), targetRect.width(), reached.height()) & targetRect;
}

void forEachBand(int count, const std::function<void(int)> &work, int helpFrom)
{
    if (count <= 0)
        return;
    if (count < helpFrom || QThreadPool::globalInstance()->maxThreadCount() < 1) {
        for (int band = 0; band < count; ++band)
            work(band);
        return;
    }
    auto bands = std::make_shared<Bands>();
    bands->work = work;
    bands->count = count;
    // One helper at most: a second core, if the machine has one free, halves a large frame; more threads
    // would mostly wait for cores other programs hold.
    QThreadPool::globalInstance()->tryStart([bands] {
        {
            const std::lock_guard lock(bands->mutex);
            ++bands->busy;
        }
        runBands(*bands);
        const std::lock_guard lock(bands->mutex);
        --bands->busy;
        bands->idle.notify_all();
    });
    runBands(*bands);
    std::unique_lock lock(bands->mutex);
    bands->idle.wait(lock, [&] { return bands->busy == 0; });
}

void paintInBands(QImage &target, const std::function<void(QPainter &, const QRect &)> &paint,
                  const QRect &area)
{
    const QRect rows = area.isNull() ? target.rect() : area & target.rect();
    for (int y = rows.top(); y <= rows.bottom(); y += bandRows) {
        const int height = std::min(bandRows, rows.bottom() + 1 - y);
        QImage band(target.scanLine(y), target.width(), height, target.bytesPerLine(), target.format());
        QPainter painter(&band);
        painter.translate(0, -y);
        paint(painter, QRect(0, y, target.width(), height));
    }
}

void reuseStorage(QImage &layer, QImage &storage, QSize size)
{
    const qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
    if (storage.sizeInBytes() < bytes) {
        // Some room to grow, so that a slider moving one way does not allocate at every step.
        storage = QImage(size.width() + size.width() / 4 + 16, size.height() + size.height() / 4 + 16,
                         QImage::Format_ARGB32_Premultiplied);
    }
    layer = QImage(storage.bits(), size.width(), size.height(), qsizetype(size.width()) * 4,
                   QImage::Format_ARGB32_Premultiplied);
}

} // namespace vellumo::LayerCompositor
