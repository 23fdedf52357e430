#include "ColorMatrix.h"

#include <algorithm>
#include <cmath>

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
        return clampChannel(m[i * 5] * r + m[i * 5 + 1] * g + m[i * 5 + 2] * b + m[i * 5 + 3] * a + m[i * 5 + 4]);
    };
    return qRgba(row(0), row(1), row(2), row(3));
}

void apply(QImage &image, const ColorMatrix &m)
{
    if (image.isNull() || isIdentity(m))
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);

    // Every filter of the list keeps the alpha row of the identity; then a fully transparent pixel stays
    // transparent whatever the colour rows say, and can be skipped.
    const bool keepsAlpha = m[15] == 0 && m[16] == 0 && m[17] == 0 && m[18] == 1 && m[19] == 0;
    const float f[20] = {float(m[0]),  float(m[1]),  float(m[2]),  float(m[3]),  float(m[4]),
                         float(m[5]),  float(m[6]),  float(m[7]),  float(m[8]),  float(m[9]),
                         float(m[10]), float(m[11]), float(m[12]), float(m[13]), float(m[14]),
                         float(m[15]), float(m[16]), float(m[17]), float(m[18]), float(m[19])};
    const auto clampF = [](float v) { return v <= 0.f ? 0 : v >= 255.f ? 255 : int(v + 0.5f); };

    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            if (a == 0 && keepsAlpha)
                continue;
            float r, g, b;
            if (a == 255) {
                r = float(qRed(p));
                g = float(qGreen(p));
                b = float(qBlue(p));
            } else if (a == 0) {
                r = g = b = 0;
            } else {
                const float inv = 255.f / float(a);
                r = float(qRed(p)) * inv;
                g = float(qGreen(p)) * inv;
                b = float(qBlue(p)) * inv;
            }
            const float af = float(a);
            const int nr = clampF(f[0] * r + f[1] * g + f[2] * b + f[3] * af + f[4]);
            const int ng = clampF(f[5] * r + f[6] * g + f[7] * b + f[8] * af + f[9]);
            const int nb = clampF(f[10] * r + f[11] * g + f[12] * b + f[13] * af + f[14]);
            const int na = keepsAlpha ? a : clampF(f[15] * r + f[16] * g + f[17] * b + f[18] * af + f[19]);
            line[x] = qPremultiply(qRgba(nr, ng, nb, na));
        }
    }
}

} // namespace vellumo::ColorMatrices
