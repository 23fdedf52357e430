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

// One box pass along a line of `count` values spaced `stride` apart, from `src` into `dst`.
void boxLine(const float *src, float *dst, int count, int stride, int radius)
{
    const float scale = 1.0f / float(2 * radius + 1);
    float sum = 0;
    for (int i = 0; i <= radius && i < count; ++i)
        sum += src[i * stride];
    for (int i = 0; i < count; ++i) {
        dst[i * stride] = sum * scale;
        const int add = i + radius + 1;
        const int remove = i - radius;
        if (add < count)
            sum += src[add * stride];
        if (remove >= 0)
            sum -= src[remove * stride];
    }
}

} // namespace

void blurAlpha(QImage &mask, double sigma)
{
    if (mask.isNull() || sigma <= 0.0)
        return;
    if (mask.format() != QImage::Format_Alpha8)
        mask.convertTo(QImage::Format_Alpha8);

    const int w = mask.width(), h = mask.height();
    std::vector<float> a(size_t(w) * h), b(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar *line = mask.constScanLine(y);
        for (int x = 0; x < w; ++x)
            a[size_t(y) * w + x] = line[x];
    }

    for (int width : boxWidths(sigma)) {
        const int radius = (width - 1) / 2;
        if (radius <= 0)
            continue;
        for (int y = 0; y < h; ++y)
            boxLine(a.data() + size_t(y) * w, b.data() + size_t(y) * w, w, 1, radius);
        for (int x = 0; x < w; ++x)
            boxLine(b.data() + x, a.data() + x, h, w, radius);
    }

    for (int y = 0; y < h; ++y) {
        uchar *line = mask.scanLine(y);
        for (int x = 0; x < w; ++x)
            line[x] = uchar(std::clamp(int(a[size_t(y) * w + x] + 0.5f), 0, 255));
    }
}

} // namespace vellumo::BoxBlur
