#pragma once

#include "render/Design.h"

#include <QImage>
#include <QPainter>

#include <cmath>

// Small designs and pixel measurements shared by the render tests.
namespace fixtures {

inline QImage solidImage(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// A 1000 x 800 canvas on solid black with a 200 x 100 blue image, no shadow, no watermark, at full scale:
// every edge lands on whole pixels, so widths and radii can be counted.
inline vellumo::Design plainDesign()
{
    vellumo::Design d;
    d.canvasSize = QSizeF(1000, 800);
    d.pictures.media = solidImage(200, 100, Qt::blue);
    d.mediaSize = QSizeF(200, 100);
    d.mediaScale = 100;
    d.shadowOpacity = 0;
    d.watermarkVisible = false;
    d.backgroundType = vellumo::BackgroundType::Solid;
    d.solidColor = Qt::black;
    return d;
}

inline QRgb straight(const QImage &image, int x, int y)
{
    return qUnpremultiply(image.pixel(x, y));
}

// Estimates a corner radius from the uncovered area of the corner square: a quarter circle of radius r
// leaves r^2 (1 - pi / 4) uncovered. `coverage` gives 0..1 for a pixel.
template <typename Coverage> double cornerRadius(int left, int top, int extent, Coverage coverage)
{
    double uncovered = 0;
    for (int y = top; y < top + extent; ++y)
        for (int x = left; x < left + extent; ++x)
            uncovered += 1.0 - coverage(x, y);
    return std::sqrt(uncovered / (1.0 - M_PI / 4.0));
}

} // namespace fixtures
