#include "LayerCompositor.h"

#include "CpuFeatures.h"

#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// The frame columns [from, to) of one row where `alpha` * x + `beta` > 0 holds, narrowed.
void narrow(double alpha, double beta, double &from, double &to)
{
    if (alpha == 0) {
        if (!(beta > 0))
            to = from;
        return;
    }
    const double edge = -beta / alpha;
    if (alpha > 0)
        from = std::max(from, edge);
    else
        to = std::min(to, edge);
}

// The layer being sampled.
struct Source {
    const uchar *bits;
    qsizetype stride;
    int width, height;

    quint32 pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return reinterpret_cast<const quint32 *>(bits + y * stride)[x];
    }
    // Pixels (x, y) and (x + 1, y), the first in the low half; transparent outside the layer.
    quint64 pair(int x, int y) const
    {
        if (x >= 0 && y >= 0 && x + 1 < width && y < height) {
            quint64 both;
            std::memcpy(&both, bits + y * stride + qsizetype(x) * 4, sizeof both);
            return both;
        }
        return pixel(x, y) | quint64(pixel(x + 1, y)) << 32;
    }
};

// One row's map: the homogeneous layer point of frame pixel x's centre is (a x + b, c x + d, e x + f).
struct RowMap {
    float a, b, c, d, e, f;
    float uLimit, vLimit; // bounds of the offset samples beyond which no layer pixel is reached
};

// Samples are kept in 256ths of a layer pixel on the grid of layer pixel centres, rounded to the
// nearest. Before converting, `sampleOffset` is added: it makes every sample that can reach the layer
// positive, so that truncation rounds down, adds the half for rounding, and takes away the half pixel
// from a pixel's corner to its centre; the 512 is subtracted again after converting.
constexpr float sampleOffset = 512.f + 0.5f - 128.f;

#if defined(__SSE2__)

// (a (256 - w) + b w + 128) / 256 in every 16-bit lane; holds two channels of each pixel.
[[gnu::always_inline]] inline __m128i lerp16(__m128i a, __m128i b, __m128i w, __m128i inverse)
{
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, inverse), _mm_mullo_epi16(b, w));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}

// A weight per 32-bit lane (0..256), in both of its 16-bit halves.
[[gnu::always_inline]] inline __m128i spread(__m128i weight)
{
    return _mm_or_si128(weight, _mm_slli_epi32(weight, 16));
}

// Four pixels, one per lane, each the mix of its four neighbours by its fractions fx, fy (0..255) of
// the way right and down: down first, then across, rounding each time.
[[gnu::always_inline]] inline __m128i bilinear4(__m128i tl, __m128i tr, __m128i bl, __m128i br, __m128i fx,
                                                __m128i fy)
{
    const __m128i mask = _mm_set1_epi32(0x00ff00ff);
    const __m128i full = _mm_set1_epi16(256);
    const __m128i wy = spread(fy), iy = _mm_sub_epi16(full, wy);
    const __m128i wx = spread(fx), ix = _mm_sub_epi16(full, wx);
    const __m128i leftRB = lerp16(_mm_and_si128(tl, mask), _mm_and_si128(bl, mask), wy, iy);
    const __m128i leftAG = lerp16(_mm_srli_epi16(tl, 8), _mm_srli_epi16(bl, 8), wy, iy);
    const __m128i rightRB = lerp16(_mm_and_si128(tr, mask), _mm_and_si128(br, mask), wy, iy);
    const __m128i rightAG = lerp16(_mm_srli_epi16(tr, 8), _mm_srli_epi16(br, 8), wy, iy);
    const __m128i rb = lerp16(leftRB, rightRB, wx, ix);
    const __m128i ag = lerp16(leftAG, rightAG, wx, ix);
    return _mm_or_si128(rb, _mm_slli_epi16(ag, 8));
}

// byteMul for four pixels, `a` (0..255) given per 16-bit lane.
[[gnu::always_inline]] inline __m128i byteMul4(__m128i x, __m128i a)
{
    const __m128i mask = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(128);
    __m128i rb = _mm_mullo_epi16(_mm_and_si128(x, mask), a);
    rb = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half), 8);
    __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(x, 8), a);
    ag = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half), 8);
    return _mm_or_si128(rb, _mm_slli_epi16(ag, 8));
}

// over() for four pixels.
[[gnu::always_inline]] inline __m128i over4(__m128i dst, __m128i src)
{
    const __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(src, 24));
    return _mm_add_epi8(src, byteMul4(dst, spread(inverse)));
}

// Columns [x0, x1) of one row: first where each column samples the layer (four at a time, a division
// each), then the samples, four at a time. Inlined into each entry point below, so that it is also
// compiled in the AVX encoding.
[[gnu::always_inline]] inline void sampleRowBody(const Source &source, const RowMap &m, quint32 alpha,
                                                 quint32 *dst, int x0, int x1)
{
    constexpr int run = 256;
    alignas(16) qint32 us[run + 4], vs[run + 4];
    const __m128 a = _mm_set1_ps(m.a), b = _mm_set1_ps(m.b), c = _mm_set1_ps(m.c), d = _mm_set1_ps(m.d);
    const __m128 e = _mm_set1_ps(m.e), f = _mm_set1_ps(m.f);
    const __m128 scale = _mm_set1_ps(256.f), offset = _mm_set1_ps(sampleOffset);
    const __m128 uLimit = _mm_set1_ps(m.uLimit), vLimit = _mm_set1_ps(m.vLimit);
    const __m128 zero = _mm_setzero_ps();
    const __m128i bias = _mm_set1_epi32(512);
    // Outside the layer or behind the viewer: a sample four pixels off the layer, which reaches nothing.
    const __m128i nowhere = _mm_set1_epi32(-4 * 256);
    const __m128i fraction = _mm_set1_epi32(255);
    const __m128i opacity = _mm_set1_epi16(short(alpha));
    const __m128i lastLeft = _mm_set1_epi32(source.width - 2), lastTop = _mm_set1_epi32(source.height - 2);
    const __m128i none = _mm_setzero_si128();
    const uchar *bits = source.bits;
    const qsizetype stride = source.stride;
    for (int start = x0; start < x1; start += run) {
        const int count = std::min(run, x1 - start);
        __m128 xs = _mm_add_ps(_mm_set1_ps(float(start)), _mm_setr_ps(0.f, 1.f, 2.f, 3.f));
        for (int i = 0; i < count; i += 4, xs = _mm_add_ps(xs, _mm_set1_ps(4.f))) {
            const __m128 w = _mm_add_ps(_mm_mul_ps(e, xs), f);
            const __m128 k = _mm_div_ps(scale, w);
            const __m128 su = _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(a, xs), b), k), offset);
            const __m128 sv = _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(c, xs), d), k), offset);
            const __m128i inside = _mm_castps_si128(
                _mm_and_ps(_mm_and_ps(_mm_cmpgt_ps(w, zero), _mm_cmpgt_ps(su, zero)),
                           _mm_and_ps(_mm_cmpgt_ps(sv, zero),
                                      _mm_and_ps(_mm_cmplt_ps(su, uLimit), _mm_cmplt_ps(sv, vLimit)))));
            // Lanes outside convert 0 (in range) before they are replaced.
            const __m128i iu =
                _mm_sub_epi32(_mm_cvttps_epi32(_mm_and_ps(su, _mm_castsi128_ps(inside))), bias);
            const __m128i iv =
                _mm_sub_epi32(_mm_cvttps_epi32(_mm_and_ps(sv, _mm_castsi128_ps(inside))), bias);
            _mm_store_si128(reinterpret_cast<__m128i *>(us + i),
                            _mm_or_si128(_mm_and_si128(inside, iu), _mm_andnot_si128(inside, nowhere)));
            _mm_store_si128(reinterpret_cast<__m128i *>(vs + i),
                            _mm_or_si128(_mm_and_si128(inside, iv), _mm_andnot_si128(inside, nowhere)));
        }
        quint32 *out = dst + start;
        for (int i = 0; i < count; i += 4) {
            const __m128i iu = _mm_load_si128(reinterpret_cast<const __m128i *>(us + i));
            const __m128i iv = _mm_load_si128(reinterpret_cast<const __m128i *>(vs + i));
            const __m128i px = _mm_srai_epi32(iu, 8), py = _mm_srai_epi32(iv, 8);
            // All four with their neighbours inside the layer: loaded as they are.
            const __m128i outside =
                _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi32(px, lastLeft), _mm_cmpgt_epi32(py, lastTop)),
                             _mm_or_si128(_mm_cmpgt_epi32(none, px), _mm_cmpgt_epi32(none, py)));
            __m128i upper01, upper23, lower01, lower23;
            if (_mm_movemask_epi8(outside) == 0) {
                const auto load = [&](int lane) {
                    const uchar *at = bits + (vs[i + lane] >> 8) * stride + qsizetype(us[i + lane] >> 8) * 4;
                    return std::pair(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(at)),
                                     _mm_loadl_epi64(reinterpret_cast<const __m128i *>(at + stride)));
                };
                const auto [u0, l0] = load(0);
                const auto [u1, l1] = load(1);
                const auto [u2, l2] = load(2);
                const auto [u3, l3] = load(3);
                upper01 = _mm_unpacklo_epi64(u0, u1);
                upper23 = _mm_unpacklo_epi64(u2, u3);
                lower01 = _mm_unpacklo_epi64(l0, l1);
                lower23 = _mm_unpacklo_epi64(l2, l3);
            } else {
                quint64 upper[4], lower[4];
                for (int lane = 0; lane < 4; ++lane) {
                    upper[lane] = source.pair(us[i + lane] >> 8, vs[i + lane] >> 8);
                    lower[lane] = source.pair(us[i + lane] >> 8, (vs[i + lane] >> 8) + 1);
                }
                if ((upper[0] | upper[1] | upper[2] | upper[3] | lower[0] | lower[1] | lower[2] | lower[3]) ==
                    0)
                    continue;
                upper01 = _mm_set_epi64x(qint64(upper[1]), qint64(upper[0]));
                upper23 = _mm_set_epi64x(qint64(upper[3]), qint64(upper[2]));
                lower01 = _mm_set_epi64x(qint64(lower[1]), qint64(lower[0]));
                lower23 = _mm_set_epi64x(qint64(lower[3]), qint64(lower[2]));
            }
            const auto even = [](__m128i low, __m128i high) {
                return _mm_castps_si128(
                    _mm_shuffle_ps(_mm_castsi128_ps(low), _mm_castsi128_ps(high), _MM_SHUFFLE(2, 0, 2, 0)));
            };
            const auto odd = [](__m128i low, __m128i high) {
                return _mm_castps_si128(
                    _mm_shuffle_ps(_mm_castsi128_ps(low), _mm_castsi128_ps(high), _MM_SHUFFLE(3, 1, 3, 1)));
            };
            __m128i sample =
                bilinear4(even(upper01, upper23), odd(upper01, upper23), even(lower01, lower23),
                          odd(lower01, lower23), _mm_and_si128(iu, fraction), _mm_and_si128(iv, fraction));
            if (alpha != 255)
                sample = byteMul4(sample, opacity);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(sample, _mm_setzero_si128())) == 0xffff)
                continue;
            if (i + 4 <= count) {
                auto *at = reinterpret_cast<__m128i *>(out + i);
                _mm_storeu_si128(at, over4(_mm_loadu_si128(at), sample));
            } else {
                alignas(16) quint32 tail[4] = {};
                const int left = count - i;
                std::copy(out + i, out + i + left, tail);
                auto *at = reinterpret_cast<__m128i *>(tail);
                _mm_store_si128(at, over4(_mm_load_si128(at), sample));
                std::copy(tail, tail + left, out + i);
            }
        }
    }
}

void sampleRowSse2(const Source &source, const RowMap &m, quint32 alpha, quint32 *dst, int x0, int x1)
{
    sampleRowBody(source, m, alpha, dst, x0, x1);
}

#if defined(VELLUMO_AVX2_DISPATCH)
// The same code in the AVX encoding. Besides the wider registers it needs no more: the point is that
// where another library has left the upper halves of the vector registers in use, every legacy SSE
// instruction may wait on them, which on some machines makes the SSE2 build several times slower.
[[gnu::target("avx2")]] void sampleRowAvx2(const Source &source, const RowMap &m, quint32 alpha, quint32 *dst,
                                           int x0, int x1)
{
    sampleRowBody(source, m, alpha, dst, x0, x1);
}
#endif

void sampleRow(const Source &source, const RowMap &m, quint32 alpha, quint32 *dst, int x0, int x1)
{
#if defined(VELLUMO_AVX2_DISPATCH)
    if (cpuHasAvx2()) {
        sampleRowAvx2(source, m, alpha, dst, x0, x1);
        return;
    }
#endif
    sampleRowSse2(source, m, alpha, dst, x0, x1);
}

#else

// (a (256 - w) + b w + 128) / 256 for each channel of a premultiplied pixel.
inline quint32 lerp(quint32 a, quint32 b, quint32 w)
{
    const quint32 rb = ((a & 0xff00ffu) * (256 - w) + (b & 0xff00ffu) * w + 0x800080u) >> 8;
    const quint32 ag = (((a >> 8) & 0xff00ffu) * (256 - w) + ((b >> 8) & 0xff00ffu) * w + 0x800080u) >> 8;
    return (rb & 0xff00ffu) | ((ag & 0xff00ffu) << 8);
}

void sampleRow(const Source &source, const RowMap &m, quint32 alpha, quint32 *dst, int x0, int x1)
{
    for (int x = x0; x < x1; ++x) {
        const float w = m.e * float(x) + m.f;
        const float k = 256.f / w;
        const float su = (m.a * float(x) + m.b) * k + sampleOffset;
        const float sv = (m.c * float(x) + m.d) * k + sampleOffset;
        if (!(w > 0 && su > 0 && sv > 0 && su < m.uLimit && sv < m.vLimit))
            continue;
        const int iu = int(su) - 512, iv = int(sv) - 512;
        const quint64 upper = source.pair(iu >> 8, iv >> 8), lower = source.pair(iu >> 8, (iv >> 8) + 1);
        const quint32 fx = quint32(iu & 255), fy = quint32(iv & 255);
        const quint32 sample = lerp(lerp(quint32(upper), quint32(lower), fy),
                                    lerp(quint32(upper >> 32), quint32(lower >> 32), fy), fx);
        over(dst[x], alpha == 255 ? sample : byteMul(sample, alpha));
    }
}

#endif

} // namespace

void drawTransformedRows(QImage &band, int top, const QImage &layer, const QTransform &layerToTarget,
                         double opacity)
{
    const quint32 alpha = quint32(std::clamp(std::lround(opacity * 255.0), 0L, 255L));
    if (layer.isNull() || alpha == 0 || !layerToTarget.isInvertible())
        return;
    const QTransform map = layerToTarget.inverted();
    const int width = band.width();
    const Source source{layer.constBits(), layer.bytesPerLine(), layer.width(), layer.height()};
    const double lastX = layer.width() - 1, lastY = layer.height() - 1;
    // A frame pixel's centre (x + 0.5, y + 0.5) maps to the homogeneous layer point (U, V, W); the sample
    // lies at (U / W - 0.5, V / W - 0.5) on the grid of layer pixel centres, and reaches a layer pixel only
    // strictly inside (-1, width) x (-1, height) of that grid, in front of the viewer (W > 0).
    for (int row = 0; row < band.height(); ++row) {
        const double py = top + row + 0.5;
        const double a = map.m11(), b = map.m11() * 0.5 + map.m21() * py + map.m31();
        const double c = map.m12(), d = map.m12() * 0.5 + map.m22() * py + map.m32();
        const double e = map.m13(), f = map.m13() * 0.5 + map.m23() * py + map.m33();
        double from = 0, to = width;
        narrow(e, f, from, to);
        narrow(a + 0.5 * e, b + 0.5 * f, from, to);
        narrow(-(a - (lastX + 1.5) * e), -(b - (lastX + 1.5) * f), from, to);
        narrow(c + 0.5 * e, d + 0.5 * f, from, to);
        narrow(-(c - (lastY + 1.5) * e), -(d - (lastY + 1.5) * f), from, to);
        if (!(from < to))
            continue;
        // Whole columns, one more each side against rounding; each sample is checked anyway.
        const int x0 = std::max(0, int(std::floor(from)) - 1);
        const int x1 = std::min(width, int(std::ceil(to)) + 1);
        const RowMap rowMap{float(a),
                            float(b),
                            float(c),
                            float(d),
                            float(e),
                            float(f),
                            float(lastX + 3) * 256.f,
                            float(lastY + 3) * 256.f};
        sampleRow(source, rowMap, alpha, reinterpret_cast<quint32 *>(band.scanLine(row)), x0, x1);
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
