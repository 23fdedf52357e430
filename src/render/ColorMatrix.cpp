#include "ColorMatrix.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vellumo::ColorMatrices {

bool isIdentity(const ColorMatrix &matrix)
{
    return matrix == identityColorMatrix;
}

ColorMatrix multiply(const ColorMatrix &result, const ColorMatrix &step)
{
    // Row i of the product: the four factors come from result's factors times step's factors; the offset
    // is result's factors times step's offsets plus result's own offset (the implicit fifth row).
    ColorMatrix out{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += result[row * 5 + k] * step[k * 5 + col];
            if (col == 4)
                sum += result[row * 5 + 4];
            out[row * 5 + col] = sum;
        }
    }
    return out;
}

ColorMatrix fold(std::initializer_list<ColorMatrix> steps)
{
    if (steps.size() == 0)
        return identityColorMatrix;
    auto it = steps.begin();
    ColorMatrix result = *it;
    for (++it; it != steps.end(); ++it)
        result = multiply(result, *it);
    return result;
}

namespace {
inline int clampChannel(double value)
{
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}
} // namespace

QRgb applyToColor(const ColorMatrix &m, QRgb c)
{
    const double r = qRed(c), g = qGreen(c), b = qBlue(c), a = qAlpha(c);
    const auto row = [&](int i) {
        return clampChannel(m[i * 5] * r + m[i * 5 + 1] * g + m[i * 5 + 2] * b + m[i * 5 + 3] * a +
                            m[i * 5 + 4]);
    };
    return qRgba(row(0), row(1), row(2), row(3));
}

#if !defined(__SSE2__)
namespace {
// Without SSE2: each product looked up in a table.
void applyPortable(QImage &image, const ColorMatrix &m)
{
    // Each product of a factor and a channel value is looked up in a table of 16.16 fixed-point
    // numbers; the alpha table also carries the row's offset. 16 KiB of tables stay in the first-level
    // cache, which makes a whole-canvas pass a few times faster than floating point.
    constexpr int shift = 16;
    std::array<std::array<std::array<qint32, 256>, 4>, 4> table;
    for (int row = 0; row < 4; ++row) {
        for (int v = 0; v < 256; ++v) {
            for (int col = 0; col < 3; ++col)
                table[row][col][v] = qint32(std::lround(m[row * 5 + col] * v * (1 << shift)));
            table[row][3][v] = qint32(std::lround((m[row * 5 + 3] * v + m[row * 5 + 4]) * (1 << shift)));
        }
    }
    const auto channel = [&](int row, int r, int g, int b, int a) {
        const qint32 sum = table[row][0][r] + table[row][1][g] + table[row][2][b] + table[row][3][a];
        return std::clamp((sum + (1 << (shift - 1))) >> shift, 0, 255);
    };

    // Every filter of the list keeps the alpha row of the identity; then a fully transparent pixel stays
    // transparent whatever the colour rows say, and can be skipped.
    const bool keepsAlpha = m[15] == 0 && m[16] == 0 && m[17] == 0 && m[18] == 1 && m[19] == 0;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            if (a == 0 && keepsAlpha)
                continue;
            const QRgb c = a == 255 ? p : qUnpremultiply(p);
            const int r = qRed(c), g = qGreen(c), b = qBlue(c);
            const int na = keepsAlpha ? a : channel(3, r, g, b, a);
            const QRgb out =
                qRgba(channel(0, r, g, b, a), channel(1, r, g, b, a), channel(2, r, g, b, a), na);
            line[x] = na == 255 ? out : qPremultiply(out);
        }
    }
}
} // namespace
#endif

#if defined(__SSE2__)
// Four lanes hold one pixel's channels in memory order (blue, green, red, alpha); the matrix is four
// column vectors in that order plus the offsets. The saturating packs do the clamping to 0..255.
void applySse2(QImage &image, const ColorMatrix &m)
{
    const auto column = [&](int c) {
        return _mm_setr_ps(float(m[10 + c]), float(m[5 + c]), float(m[c]), float(m[15 + c]));
    };
    const __m128 fromBlue = column(2), fromGreen = column(1), fromRed = column(0), fromAlpha = column(3);
    const __m128 offset = column(4);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128i zero = _mm_setzero_si128();
    const bool keepsAlpha = m[15] == 0 && m[16] == 0 && m[17] == 0 && m[18] == 1 && m[19] == 0;

    // Opaque pixels (most of a canvas) four at a time, one channel per register; alpha 255 then folds
    // into the offsets.
    const auto splat = [](double v) { return _mm_set1_ps(float(v)); };
    const __m128 rr = splat(m[0]), rg = splat(m[1]), rb = splat(m[2]), ro = splat(m[3] * 255 + m[4]);
    const __m128 gr = splat(m[5]), gg = splat(m[6]), gb = splat(m[7]), go = splat(m[8] * 255 + m[9]);
    const __m128 br = splat(m[10]), bg = splat(m[11]), bb = splat(m[12]), bo = splat(m[13] * 255 + m[14]);
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    const __m128 top = _mm_set1_ps(255.f);
    const auto toByte = [&](__m128 x) {
        return _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(_mm_max_ps(x, _mm_setzero_ps()), top), half));
    };

    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width;) {
            if (keepsAlpha && x + 4 <= width) {
                const __m128i quad = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + x));
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(quad, alphaMask), alphaMask)) == 0xFFFF) {
                    const __m128 b = _mm_cvtepi32_ps(_mm_and_si128(quad, byteMask));
                    const __m128 g = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(quad, 8), byteMask));
                    const __m128 r = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(quad, 16), byteMask));
                    const __m128 nr = _mm_add_ps(_mm_add_ps(ro, _mm_mul_ps(rr, r)),
                                                 _mm_add_ps(_mm_mul_ps(rg, g), _mm_mul_ps(rb, b)));
                    const __m128 ng = _mm_add_ps(_mm_add_ps(go, _mm_mul_ps(gr, r)),
                                                 _mm_add_ps(_mm_mul_ps(gg, g), _mm_mul_ps(gb, b)));
                    const __m128 nb = _mm_add_ps(_mm_add_ps(bo, _mm_mul_ps(br, r)),
                                                 _mm_add_ps(_mm_mul_ps(bg, g), _mm_mul_ps(bb, b)));
                    const __m128i out = _mm_or_si128(
                        _mm_or_si128(alphaMask, toByte(nb)),
                        _mm_or_si128(_mm_slli_epi32(toByte(ng), 8), _mm_slli_epi32(toByte(nr), 16)));
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(line + x), out);
                    x += 4;
                    continue;
                }
            }
            // Translucent pixels (and the end of a line) one at a time.
            const QRgb p = line[x];
            const int a = qAlpha(p);
            if (a == 0 && keepsAlpha) {
                ++x;
                continue;
            }
            __m128i v = _mm_cvtsi32_si128(int(p));
            v = _mm_unpacklo_epi16(_mm_unpacklo_epi8(v, zero), zero);
            __m128 f = _mm_cvtepi32_ps(v);
            if (a != 255 && a != 0) {
                const float k = 255.f / float(a);
                f = _mm_mul_ps(f, _mm_setr_ps(k, k, k, 1.f));
            }
            __m128 out = _mm_add_ps(offset, _mm_mul_ps(fromBlue, _mm_shuffle_ps(f, f, 0x00)));
            out = _mm_add_ps(out, _mm_mul_ps(fromGreen, _mm_shuffle_ps(f, f, 0x55)));
            out = _mm_add_ps(out, _mm_mul_ps(fromRed, _mm_shuffle_ps(f, f, 0xAA)));
            out = _mm_add_ps(out, _mm_mul_ps(fromAlpha, _mm_shuffle_ps(f, f, 0xFF)));
            if (keepsAlpha)
                out = _mm_add_ps(_mm_setr_ps(0, 0, 0, float(a)),
                                 _mm_and_ps(out, _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0))));
            // Round half up, then clamp through the saturating packs.
            __m128i rounded = _mm_cvttps_epi32(_mm_add_ps(_mm_max_ps(out, _mm_setzero_ps()), half));
            rounded = _mm_packus_epi16(_mm_packs_epi32(rounded, zero), zero);
            const QRgb straight = QRgb(_mm_cvtsi128_si32(rounded));
            line[x] = qAlpha(straight) == 255 ? straight : qPremultiply(straight);
            ++x;
        }
    }
}
#endif

void apply(QImage &image, const ColorMatrix &m)
{
    if (image.isNull() || isIdentity(m))
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
#if defined(__SSE2__)
    applySse2(image, m);
#else
    applyPortable(image, m);
#endif
}

} // namespace vellumo::ColorMatrices
