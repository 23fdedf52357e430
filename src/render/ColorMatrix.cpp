#include "ColorMatrix.h"

#include "CpuFeatures.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(VELLUMO_AVX2_DISPATCH)
#include <immintrin.h>

#include <cstring>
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
namespace {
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
} // namespace
#endif

#if defined(VELLUMO_AVX2_DISPATCH)
namespace {
// The AVX2 pass gives the SSE2 pass's bytes exactly. Two things make that hold:
// - every lane does the float operations of the SSE2 code for its pixel, in the same order (and without
//   fused multiply-adds, which round once instead of twice: "fma" stays out of the target list);
// - the SSE2 pass sums an opaque pixel in a different order depending on whether it went through the
//   four-pixel step or the one-pixel step, which can move a channel by one. So this pass takes the same
//   decision for every pixel: at x, four opaque pixels x..x+3 make a four-pixel step, anything else a
//   one-pixel step. Eight opaque pixels are two four-pixel steps; a run of pixels before the next
//   possible four-pixel step goes through the one-pixel arithmetic, eight lanes at a time.
#define VELLUMO_AVX2 __attribute__((target("avx2"), always_inline)) inline

struct Avx2Constants {
    // The four-pixel step: one output channel per register, alpha 255 folded into the offsets.
    __m256 rr, rg, rb, ro, gr, gg, gb, go, br, bg, bb, bo;
    // The one-pixel step, per output channel: offset, then the factors of blue, green, red and alpha in
    // the order the SSE2 code adds them.
    __m256 off[4], fromBlue[4], fromGreen[4], fromRed[4], fromAlpha[4];
};

// The four-pixel step's rounding, half up and clamped to 0..255, one instruction shorter than the SSE2
// code's: the clamp below zero is left to the saturating packs that follow (a sum below -0.5 stays
// negative and a NaN converts to INT_MIN; both end as 0 there, as they do in the SSE2 code). 255 is the
// first operand of the minimum, which returns its second one when either is NaN, so a NaN stays one.
VELLUMO_AVX2 __m256i opaqueRound(__m256 x)
{
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_min_ps(_mm256_set1_ps(255.f), x), _mm256_set1_ps(0.5f)));
}

// The four-pixel step's arithmetic on eight opaque pixels.
VELLUMO_AVX2 __m256i opaqueStep(const Avx2Constants &k, __m256i px)
{
    const __m256i byteMask = _mm256_set1_epi32(0xFF);
    const __m256 b = _mm256_cvtepi32_ps(_mm256_and_si256(px, byteMask));
    const __m256 g = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(px, 8), byteMask));
    const __m256 r = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(px, 16), byteMask));
    const __m256 nr = _mm256_add_ps(_mm256_add_ps(k.ro, _mm256_mul_ps(k.rr, r)),
                                    _mm256_add_ps(_mm256_mul_ps(k.rg, g), _mm256_mul_ps(k.rb, b)));
    const __m256 ng = _mm256_add_ps(_mm256_add_ps(k.go, _mm256_mul_ps(k.gr, r)),
                                    _mm256_add_ps(_mm256_mul_ps(k.gg, g), _mm256_mul_ps(k.gb, b)));
    const __m256 nb = _mm256_add_ps(_mm256_add_ps(k.bo, _mm256_mul_ps(k.br, r)),
                                    _mm256_add_ps(_mm256_mul_ps(k.bg, g), _mm256_mul_ps(k.bb, b)));
    // Per 128-bit half (four pixels): the bytes b0..b3 g0..g3 r0..r3 a0..a3, then back into pixel order.
    const __m256i blueGreen = _mm256_packs_epi32(opaqueRound(nb), opaqueRound(ng));
    const __m256i redAlpha = _mm256_packs_epi32(opaqueRound(nr), byteMask);
    const __m256i planes = _mm256_packus_epi16(blueGreen, redAlpha);
    const __m256i toPixels = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8,
                                              12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    return _mm256_shuffle_epi8(planes, toPixels);
}

// One output channel of the one-pixel step, rounded half up and clamped to 0..255 as its saturating
// packs do (a sum too large for an int converts to INT_MIN there, and so ends as 0 here too).
VELLUMO_AVX2 __m256i pixelChannel(const Avx2Constants &k, int c, __m256 b, __m256 g, __m256 r, __m256 a)
{
    __m256 out = _mm256_add_ps(k.off[c], _mm256_mul_ps(k.fromBlue[c], b));
    out = _mm256_add_ps(out, _mm256_mul_ps(k.fromGreen[c], g));
    out = _mm256_add_ps(out, _mm256_mul_ps(k.fromRed[c], r));
    out = _mm256_add_ps(out, _mm256_mul_ps(k.fromAlpha[c], a));
    const __m256i rounded =
        _mm256_cvttps_epi32(_mm256_add_ps(_mm256_max_ps(out, _mm256_setzero_ps()), _mm256_set1_ps(0.5f)));
    return _mm256_min_epi32(_mm256_max_epi32(rounded, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

// qPremultiply on one channel (values and alpha in 0..255, so the 16-bit products are exact). With alpha
// 255 it gives the channel back, so it needs no test for opaque results.
VELLUMO_AVX2 __m256i premultiplyChannel(__m256i v, __m256i alpha)
{
    const __m256i t = _mm256_mullo_epi16(v, alpha);
    return _mm256_srli_epi32(
        _mm256_add_epi32(_mm256_add_epi32(t, _mm256_srli_epi32(t, 8)), _mm256_set1_epi32(0x80)), 8);
}

// The one-pixel step's arithmetic on eight pixels of any alpha: divided by their alpha, the matrix, the
// result multiplied by its alpha again. Keeping the alpha row, transparent pixels stay as they are.
VELLUMO_AVX2 __m256i pixelStep(const Avx2Constants &k, bool keepsAlpha, __m256i px)
{
    const __m256i byteMask = _mm256_set1_epi32(0xFF);
    const __m256i alpha = _mm256_srli_epi32(px, 24);
    const __m256 a = _mm256_cvtepi32_ps(alpha);
    __m256 b = _mm256_cvtepi32_ps(_mm256_and_si256(px, byteMask));
    __m256 g = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(px, 8), byteMask));
    __m256 r = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(px, 16), byteMask));
    // Alpha 0 and 255 are not divided; a factor of exactly 1 leaves those lanes as they are.
    const __m256i untouched = _mm256_or_si256(_mm256_cmpeq_epi32(alpha, _mm256_setzero_si256()),
                                              _mm256_cmpeq_epi32(alpha, byteMask));
    const __m256 factor = _mm256_blendv_ps(_mm256_div_ps(_mm256_set1_ps(255.f), a), _mm256_set1_ps(1.f),
                                           _mm256_castsi256_ps(untouched));
    b = _mm256_mul_ps(b, factor);
    g = _mm256_mul_ps(g, factor);
    r = _mm256_mul_ps(r, factor);

    const __m256i nb = pixelChannel(k, 0, b, g, r, a);
    const __m256i ng = pixelChannel(k, 1, b, g, r, a);
    const __m256i nr = pixelChannel(k, 2, b, g, r, a);
    const __m256i na = keepsAlpha ? alpha : pixelChannel(k, 3, b, g, r, a);
    const __m256i out = _mm256_or_si256(
        _mm256_or_si256(premultiplyChannel(nb, na), _mm256_slli_epi32(premultiplyChannel(ng, na), 8)),
        _mm256_or_si256(_mm256_slli_epi32(premultiplyChannel(nr, na), 16), _mm256_slli_epi32(na, 24)));
    if (!keepsAlpha)
        return out;
    return _mm256_blendv_epi8(out, px, _mm256_cmpeq_epi32(alpha, _mm256_setzero_si256()));
}

// Writes the first `count` lanes of `out` over the `left` pixels at `dst` (through `tail` when fewer
// than eight are left), keeping the lanes after them as loaded (`px`).
VELLUMO_AVX2 void storeLanes(QRgb *dst, int left, QRgb *tail, __m256i px, __m256i out, int count)
{
    if (count < 8) {
        const __m256i first =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        out = _mm256_blendv_epi8(px, out, first);
    }
    if (left >= 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst), out);
    } else {
        _mm256_store_si256(reinterpret_cast<__m256i *>(tail), out);
        std::memcpy(dst, tail, size_t(left) * sizeof(QRgb));
    }
}

VELLUMO_AVX2 __m256 splat(double v)
{
    return _mm256_set1_ps(float(v));
}

__attribute__((target("avx2"))) void applyAvx2(QImage &image, const ColorMatrix &m)
{
    Avx2Constants k;
    k.rr = splat(m[0]), k.rg = splat(m[1]), k.rb = splat(m[2]), k.ro = splat(m[3] * 255 + m[4]);
    k.gr = splat(m[5]), k.gg = splat(m[6]), k.gb = splat(m[7]), k.go = splat(m[8] * 255 + m[9]);
    k.br = splat(m[10]), k.bg = splat(m[11]), k.bb = splat(m[12]), k.bo = splat(m[13] * 255 + m[14]);
    // Output channels in memory order: blue (row 2), green (row 1), red (row 0), alpha (row 3).
    static constexpr int rowOf[4] = {2, 1, 0, 3};
    for (int c = 0; c < 4; ++c) {
        const int row = rowOf[c] * 5;
        k.off[c] = splat(m[row + 4]);
        k.fromBlue[c] = splat(m[row + 2]);
        k.fromGreen[c] = splat(m[row + 1]);
        k.fromRed[c] = splat(m[row]);
        k.fromAlpha[c] = splat(m[row + 3]);
    }
    const bool keepsAlpha = m[15] == 0 && m[16] == 0 && m[17] == 0 && m[18] == 1 && m[19] == 0;
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));

    alignas(32) QRgb tail[8];
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width;) {
            // Stretches of opaque pixels, most of a canvas, eight at a time.
            if (keepsAlpha) {
                while (x + 8 <= width) {
                    const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(line + x));
                    if (!_mm256_testc_si256(px, alphaMask))
                        break;
                    _mm256_storeu_si256(reinterpret_cast<__m256i *>(line + x), opaqueStep(k, px));
                    x += 8;
                }
                if (x >= width)
                    break;
            }

            const int left = width - x;
            // The end of a line goes through a buffer, padded with transparent pixels (never opaque).
            __m256i px;
            if (left >= 8) {
                px = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(line + x));
            } else {
                _mm256_store_si256(reinterpret_cast<__m256i *>(tail), _mm256_setzero_si256());
                std::memcpy(tail, line + x, size_t(left) * sizeof(QRgb));
                px = _mm256_load_si256(reinterpret_cast<const __m256i *>(tail));
            }

            int run = 8; // pixels from x that take the one-pixel step
            if (keepsAlpha) {
                const __m256i alphas = _mm256_and_si256(px, alphaMask);
                const unsigned clear = unsigned(_mm256_movemask_ps(
                    _mm256_castsi256_ps(_mm256_cmpeq_epi32(alphas, _mm256_setzero_si256()))));
                if (clear == 0xFF) {
                    x += 8;
                    continue;
                }
                // Bit i: a four-pixel step can start at x + i (pixels past the line are not opaque).
                unsigned opaqueBits =
                    unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(alphas, alphaMask))));
                for (int i = 8; i < 11 && i < left; ++i)
                    opaqueBits |= unsigned(qAlpha(line[x + i]) == 255) << i;
                const unsigned quadStarts =
                    opaqueBits & (opaqueBits >> 1) & (opaqueBits >> 2) & (opaqueBits >> 3);
                if (quadStarts & 1) {
                    storeLanes(line + x, left, tail, px, opaqueStep(k, px), 4);
                    x += 4;
                    continue;
                }
                if (quadStarts & 0xFF)
                    run = __builtin_ctz(quadStarts);
            }
            run = std::min(run, left);
            storeLanes(line + x, left, tail, px, pixelStep(k, keepsAlpha, px), run);
            x += run;
        }
    }
}
#undef VELLUMO_AVX2

} // namespace
#endif

namespace detail {

bool available(Path path)
{
    switch (path) {
    case Path::Best:
        return true;
    case Path::Sse2:
#if defined(__SSE2__)
        return true;
#else
        return false;
#endif
    case Path::Avx2:
#if defined(VELLUMO_AVX2_DISPATCH)
        return cpuHasAvx2();
#else
        return false;
#endif
    }
    return false;
}

void applyWith(QImage &image, const ColorMatrix &m, Path path)
{
    if (image.isNull() || isIdentity(m))
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (!available(path))
        path = Path::Best;
#if defined(VELLUMO_AVX2_DISPATCH)
    if (path == Path::Avx2 || (path == Path::Best && cpuHasAvx2())) {
        applyAvx2(image, m);
        return;
    }
#endif
#if defined(__SSE2__)
    applySse2(image, m);
#else
    applyPortable(image, m);
#endif
}

} // namespace detail

void apply(QImage &image, const ColorMatrix &m)
{
    detail::applyWith(image, m, detail::Path::Best);
}

} // namespace vellumo::ColorMatrices
