#include "LayerCompositor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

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

void blendRow(quint32 *dst, const quint32 *src, int count, quint32 alpha)
{
    if (alpha == 255) {
        for (int i = 0; i < count; ++i)
            over(dst[i], src[i]);
    } else {
        for (int i = 0; i < count; ++i)
            over(dst[i], byteMul(src[i], alpha));
    }
}

quint32 alphaOf(double opacity)
{
    return quint32(std::clamp(std::lround(opacity * 255.0), 0L, 255L));
}

void drawOverWithAlpha(QImage &target, const QImage &layer, QPoint at, quint32 alpha)
{
    const QRect area = QRect(at, layer.size()) & target.rect();
    if (area.isEmpty() || alpha == 0)
        return;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *dst = reinterpret_cast<quint32 *>(target.scanLine(y)) + area.left();
        const auto *src =
            reinterpret_cast<const quint32 *>(layer.constScanLine(y - at.y())) + (area.left() - at.x());
        blendRow(dst, src, area.width(), alpha);
    }
}

bool isWholePixelTranslation(const QTransform &t)
{
    const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    return t.type() <= QTransform::TxTranslate && whole(t.dx()) && whole(t.dy());
}

// QPainter gives a fill of more than about a hundred spans to the global thread pool and waits for it;
// bands of this many rows keep every fill on the calling thread (a transformed image is one span per row).
constexpr int bandRows = 16;

// Each band is a picture of its own over the target's rows, so that a painter on it can only make short
// fills.
void paintRows(QImage &target, const QRect &rows, const std::function<void(QPainter &)> &paint)
{
    for (int y = rows.top(); y <= rows.bottom(); y += bandRows) {
        const int height = std::min(bandRows, rows.bottom() + 1 - y);
        QImage band(target.scanLine(y), target.width(), height, target.bytesPerLine(), target.format());
        QPainter painter(&band);
        painter.translate(0, -y);
        paint(painter);
    }
}

} // namespace

void copy(QImage &target, const QImage &source, QPoint sourceOffset)
{
    const int width = target.width();
    for (int y = 0; y < target.height(); ++y) {
        auto *dst = reinterpret_cast<quint32 *>(target.scanLine(y));
        const int sy = y + sourceOffset.y();
        if (sy < 0 || sy >= source.height()) {
            std::fill(dst, dst + width, 0u);
            continue;
        }
        const auto *src = reinterpret_cast<const quint32 *>(source.constScanLine(sy));
        const int from = std::clamp(-sourceOffset.x(), 0, width);
        const int to = std::clamp(source.width() - sourceOffset.x(), from, width);
        std::fill(dst, dst + from, 0u);
        if (to > from)
            std::memcpy(dst + from, src + from + sourceOffset.x(), size_t(to - from) * sizeof(quint32));
        std::fill(dst + to, dst + width, 0u);
    }
}

void drawOver(QImage &target, const QImage &layer, QPoint at)
{
    drawOverWithAlpha(target, layer, at, 255);
}

void drawTransformed(QImage &target, const QImage &layer, const QTransform &layerToTarget, double opacity)
{
    const quint32 alpha = alphaOf(opacity);
    if (layer.isNull() || target.isNull() || alpha == 0)
        return;
    if (isWholePixelTranslation(layerToTarget)) {
        drawOverWithAlpha(target, layer, QPoint(int(std::lround(layerToTarget.dx())),
                                                int(std::lround(layerToTarget.dy()))),
                          alpha);
        return;
    }
    // Rows the layer can reach; a map that sends part of the layer behind the viewer reaches them all.
    QRect rows = target.rect();
    bool inFront = true;
    for (const QPointF c : {QPointF(0, 0), QPointF(layer.width(), 0), QPointF(layer.width(), layer.height()),
                            QPointF(0, layer.height())})
        inFront = inFront && layerToTarget.m13() * c.x() + layerToTarget.m23() * c.y() + layerToTarget.m33() > 0;
    if (inFront)
        rows &= layerToTarget.mapRect(QRectF(layer.rect())).toAlignedRect().adjusted(0, -1, 0, 1);
    paintRows(target, rows, [&](QPainter &painter) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(opacity);
        painter.setTransform(layerToTarget, true);
        painter.drawImage(0, 0, layer);
    });
}

void paintInBands(QImage &target, const std::function<void(QPainter &)> &paint)
{
    paintRows(target, target.rect(), paint);
}

} // namespace vellumo::LayerCompositor
