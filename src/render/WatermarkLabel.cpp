#include "WatermarkLabel.h"

#include "BoxBlur.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vellumo::WatermarkLabel {

namespace {
// Text is laid out with a font of this many pixels and scaled to the wanted size, so that fractional
// font sizes keep their proportions (pixel sizes of QFont are whole numbers).
constexpr int referencePixelSize = 100;
constexpr double shadowOffset = 1.0;
constexpr double shadowBlurRadius = 1.0;
// Dark enough that the white text reads at 4.5:1 even where the label lies on white.
const QColor labelBackground(0, 0, 0, 140);
const QColor textShadow(0, 0, 0, 51);

QFont referenceFont()
{
    QFont font;
    font.setPixelSize(referencePixelSize);
    return font;
}

double fontPixelSize(double longer)
{
    // A longer side of 1000 gives 20-pixel text, so k becomes 20 / 100 = 0.2.
    return 0.02 * longer;
}
} // namespace

double bleed()
{
    // The blur reaches about three sigmas and the shadow is moved down by the offset; rounding up
    // keeps the margin a whole number of logical pixels.
    return std::ceil(3 * BoxBlur::sigmaForRadius(shadowBlurRadius) + shadowOffset);
}

QSizeF size(const QString &text, double longer)
{
    const QFontMetricsF metrics(referenceFont());
    const double k = fontPixelSize(longer) / referencePixelSize;
    return {metrics.horizontalAdvance(text) * k + 2 * 0.01 * longer, metrics.height() * k};
}

// Far more than the label of the longest watermark text on the largest canvas takes.
constexpr double maxLabelPixels = 64.0 * 1024 * 1024;

QImage render(const QString &text, double longer, double scale)
{
    const QSizeF label = size(text, longer);
    const double pad = bleed();
    const QSize pixels(std::max(1, int(std::ceil((label.width() + 2 * pad) * scale))),
                       std::max(1, int(std::ceil((label.height() + 2 * pad) * scale))));
    // Three pictures of this size are made; a label beyond any output's size is left out instead.
    if (double(pixels.width()) * pixels.height() > maxLabelPixels || (label.width() + 2 * pad) * scale > 1e6)
        return {};
    const QFont font = referenceFont();
    const double k = fontPixelSize(longer) / referencePixelSize;
    const double ascent = QFontMetricsF(font).ascent() * k;
    const QPointF baseline(pad + 0.01 * longer, pad + ascent);

    const auto drawText = [&](QPainter &painter, QPointF at, const QColor &color) {
        painter.save();
        painter.scale(scale, scale);
        painter.translate(at);
        painter.scale(k, k);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QPointF(0, 0), text);
        painter.restore();
    };

    QImage shadow(pixels, QImage::Format_Alpha8);
    shadow.fill(0);
    {
        QPainter painter(&shadow);
        painter.setRenderHint(QPainter::Antialiasing);
        drawText(painter, baseline + QPointF(0, shadowOffset), Qt::black);
    }
    BoxBlur::blurAlpha(shadow, BoxBlur::sigmaForRadius(shadowBlurRadius) * scale);

    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.scale(scale, scale);
    const QRectF pill(pad, pad, label.width(), label.height());
    const double radius = std::min({100.0, pill.width() / 2, pill.height() / 2});
    QPainterPath path;
    path.addRoundedRect(pill, radius, radius);
    painter.fillPath(path, labelBackground);
    painter.restore();

    // The blurred mask is tinted by drawing the shadow colour through it.
    QImage tinted(pixels, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(textShadow);
    {
        QPainter tint(&tinted);
        tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        tint.drawImage(0, 0, shadow);
    }
    painter.drawImage(0, 0, tinted);
    drawText(painter, baseline, Qt::white);
    return out;
}

} // namespace vellumo::WatermarkLabel
