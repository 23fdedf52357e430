#pragma once

#include <QImage>

namespace vellumo {

// Gaussian blur of an alpha mask approximated by a separable box blur run three times: within a few
// percent of the true Gaussian and with a cost that does not grow with the radius, which is what the
// drop shadow and the watermark's text shadow need.
namespace BoxBlur {

// The sigma of the Gaussian that a blur radius of a box shadow stands for (the usual radius to sigma
// rule: radius / sqrt(3) + 0.5, and 0 for no blur).
double sigmaForRadius(double blurRadius);

// Blurs a Format_Alpha8 image in place with the given sigma in pixels. Pixels outside count as 0, so
// the caller leaves about three sigmas of empty border around the shape.
void blurAlpha(QImage &mask, double sigma);

} // namespace BoxBlur

} // namespace vellumo
