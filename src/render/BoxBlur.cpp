#include "BoxBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vellumo::BoxBlur {

double sigmaForRadius(double blurRadius)
{
    return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0.0;
}

namespace {

// Widths of three successive boxes whose combined variance matches sigma^2 (odd widths, the smaller
// ones first), after the standard construction for box approximations of a Gaussian.
std::array<int, 3> boxWidths(double sigma)
{
    constexpr int n = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m =
        (12.0 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4.0);
    const int smaller = int(std::lround(m));
    std::array<int, 3> widths{};
    for (int i = 0; i < n; ++i)
        widths[i] = i < smaller ? lower : upper;
    return widths;
}

// One box pass along a row of `count` values, from `src` into `dst`.
void boxRow(const float *src, float *dst, int count, int radius)
{
    const float scale = 1.0f / float(2 * radius + 1);
    float sum = 0;
    for (int i = 0; i <= radius && i < count; ++i)
        sum += src[i];
    for (int i = 0; i < count; ++i) {
        dst[i] = sum * scale;
        const int add = i + radius + 1;
        const int remove = i - radius;
        if (add < count)
            sum += src[add];
        if (remove >= 0)
            sum -= src[remove];
    }
}

// The same pass down every column of a `width` x `height` buffer at once, row after row: each column's
// sums are formed in the same order as a pass along it would form them, but the rows are read in memory
// order and the inner loop runs across the columns, where it vectorises.
void boxColumns(const float *src, float *dst, int width, int height, int radius, std::vector<float> &sums)
{
    const float scale = 1.0f / float(2 * radius + 1);
    sums.assign(size_t(width), 0.0f);
    float *sum = sums.data();
    for (int i = 0; i <= radius && i < height; ++i) {
        const float *row = src + size_t(i) * width;
        for (int x = 0; x < width; ++x)
            sum[x] += row[x];
    }
    for (int i = 0; i < height; ++i) {
        float *out = dst + size_t(i) * width;
        for (int x = 0; x < width; ++x)
            out[x] = sum[x] * scale;
        const int add = i + radius + 1;
        const int remove = i - radius;
        if (add < height) {
            const float *row = src + size_t(add) * width;
            for (int x = 0; x < width; ++x)
                sum[x] += row[x];
        }
        if (remove >= 0) {
            const float *row = src + size_t(remove) * width;
            for (int x = 0; x < width; ++x)
                sum[x] -= row[x];
        }
    }
}

} // namespace

void blurAlpha(QImage &mask, double sigma)
{
    if (mask.isNull() || sigma <= 0.0)
        return;
    if (mask.format() != QImage::Format_Alpha8)
        mask.convertTo(QImage::Format_Alpha8);

    // Kept between calls: a slider that changes the shadow blurs a new mask at every frame, and fresh
    // buffers of this size would be new pages each time.
    thread_local std::vector<float> a, b, sums;
    const int w = mask.width(), h = mask.height();
    a.resize(size_t(w) * h);
    b.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar *line = mask.constScanLine(y);
        float *row = a.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x)
            row[x] = line[x];
    }

    for (int width : boxWidths(sigma)) {
        const int radius = (width - 1) / 2;
        if (radius <= 0)
            continue;
        for (int y = 0; y < h; ++y)
            boxRow(a.data() + size_t(y) * w, b.data() + size_t(y) * w, w, radius);
        boxColumns(b.data(), a.data(), w, h, radius, sums);
    }

    for (int y = 0; y < h; ++y) {
        uchar *line = mask.scanLine(y);
        const float *row = a.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x)
            line[x] = uchar(std::clamp(int(row[x] + 0.5f), 0, 255));
    }
}

} // namespace vellumo::BoxBlur
