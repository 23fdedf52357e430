#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

namespace vellumo {

// The watermark pill: the text in white at 0.02 of the canvas's longer side with a soft dark shadow, on
// a black background (55 %, so the text reads on any canvas) with fully rounded ends and 0.01 of the longer
// side of padding left and right. Measured here and drawn into a picture that the renderer places under the
// group's transform.
namespace WatermarkLabel {

// The label's size in logical pixels.
QSizeF size(const QString &text, double longer);

// The label drawn at `scale` device pixels per logical pixel. The picture is larger than the label by
// `bleed()` logical pixels on every side, room for the text shadow.
QImage render(const QString &text, double longer, double scale);
double bleed();

} // namespace WatermarkLabel

} // namespace vellumo
