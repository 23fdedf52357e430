#include "DesignRenderer.h"

#include "annotations/AnnotationPainter.h"

#include "BoxBlur.h"
#include "ColorMatrix.h"
#include "DeviceMockup.h"
#include "PhotoFilters.h"
#include "RoundedPath.h"
#include "WatermarkLabel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <vector>

namespace vellumo {

namespace {

// The background's corner radius: per mille of the canvas's longer side.
double backgroundRounding(const QSizeF &canvas, double perMille)
{
    return perMille * std::max(canvas.width(), canvas.height()) * 0.001;
}

// A blurred shadow holds no detail finer than its blur, so its mask needs no more resolution than a
// few pixels per sigma; large blurs are then cheap whatever the size of the box.
constexpr double pixelsPerSigma = 4.0;
// The mask is made (and tinted, four times its size) before it is known how much of it shows; beyond
// this it is made coarser instead, where its blur hides the difference. Only a box of more than 4096
// pixels a side in the output (an ultra export of a large canvas) gets there.
constexpr double maxShadowMaskPixels = 4096.0 * 4096.0;

// The mockup's own shadow: soft, close under the device, its blur a fraction of the device's longer side
// and its drop a fraction of the box's height.
constexpr double deviceShadowSigma = 0.012;
constexpr double deviceShadowDrop = 0.01;
constexpr int deviceShadowAlpha = 110;

// Larger than any on-screen canvas (a 4K screen is 8.3 million pixels).
constexpr double maxCachedBackgroundPixels = 9.0e6;

QColor withOpacity(QColor color, double percent)
{
    // round(255 x p / 100), halves away from zero: 30 % gives 77.
    color.setAlpha(std::clamp(int(std::lround(255.0 * percent / 100.0)), 0, 255));
    return color;
}

// A texture brush repeats its image, so bilinear sampling along the image's edges would blend in the
// opposite edge. A one-pixel border that repeats the edge pixels makes the sampling clamp instead.
constexpr int texturePad = 1;

QImage paddedTexture(const QImage &image)
{
    const QImage source =
        image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32
            ? image
            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = source.width(), h = source.height();
    QImage out(w + 2 * texturePad, h + 2 * texturePad, source.format());
    // QImage gives a null picture when memory runs out; an export catches this and says so.
    if (source.isNull() || out.isNull())
        throw std::bad_alloc();
    for (int y = 0; y < out.height(); ++y) {
        const auto *src =
            reinterpret_cast<const QRgb *>(source.constScanLine(std::clamp(y - texturePad, 0, h - 1)));
        auto *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        std::copy(src, src + w, dst + texturePad);
        for (int i = 0; i < texturePad; ++i) {
            dst[i] = src[0];
            dst[w + texturePad + i] = src[w - 1];
        }
    }
    return out;
}

// A brush of a padded texture whose unpadded pixel (0, 0) lands where `toTarget` maps the origin.
QBrush textureBrush(const QImage &padded, const QTransform &toTarget)
{
    QBrush brush(padded);
    brush.setTransform(QTransform::fromTranslate(-texturePad, -texturePad) * toTarget);
    return brush;
}

QGradientStops evenStops(const QList<QColor> &colors)
{
    QGradientStops stops;
    for (int i = 0; i < colors.size(); ++i)
        stops.append({colors.size() == 1 ? 0.0 : double(i) / double(colors.size() - 1), colors[i]});
    return stops;
}

} // namespace

DesignRenderer::DesignRenderer() = default;

QSize DesignRenderer::pixelSize(const QSizeF &logical, double pixelRatio)
{
    const auto side = [&](double v) { return std::max(0, int(std::ceil(v * pixelRatio - 1e-6))); };
    return {side(logical.width()), side(logical.height())};
}

QImage DesignRenderer::renderCanvas(const Design &design, double pixelRatio)
{
    return renderCanvasRegion(design, QRectF(QPointF(0, 0), design.canvasSize), pixelRatio);
}

QImage DesignRenderer::renderCanvasRegion(const Design &design, const QRectF &region, double scale)
{
    const QSize size = pixelSize(region.size(), scale);
    if (size.isEmpty() || scale <= 0) {
        m_console.error(QStringLiteral("nothing to render: %1 x %2").arg(size.width()).arg(size.height()));
        return {};
    }
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        throw std::bad_alloc();
    renderCanvasRegion(design, region, scale, out);
    return out;
}

void DesignRenderer::renderCanvasRegion(const Design &design, const QRectF &region, double scale, QImage &out)
{
    out.fill(Qt::transparent);
    {
        QPainter painter(&out);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.scale(scale, scale);
        painter.translate(-region.topLeft());
        painter.setClipRect(QRectF(QPointF(0, 0), design.canvasSize));
        paintCanvasContent(painter, design, scale);
    }
    ColorMatrices::apply(out, PhotoFilters::byName(design.filter).matrix);
}

void DesignRenderer::prepareBands(const Design &design, double scale)
{
    const QSize size = pixelSize(design.canvasSize, scale);
    if (size.isEmpty() || scale <= 0)
        return;
    // A row through the image group: a translucent group paints its layer only where it meets the band.
    const ImageGroupLayout layout = ImageGroupLayout::compute(design);
    m_preparedDesign = &design;
    m_preparedLayout = layout;
    const double middle = layout.present ? layout.groupRect.center().y() : 0.0;
    const int row = std::clamp(int(middle * scale), 0, size.height() - 1);
    QImage line(size.width(), 1, QImage::Format_ARGB32_Premultiplied);
    if (line.isNull())
        throw std::bad_alloc();
    renderCanvasRegion(design, QRectF(0, row / scale, design.canvasSize.width(), 1 / scale), scale, line);
}

QRectF DesignRenderer::exportArea(const Design &design)
{
    const QRectF canvas(QPointF(0, 0), design.canvasSize);
    if (design.backgroundVisible)
        return canvas;
    // What the canvas shows of a design without its background, on transparent pixels: the group and the
    // drawings over it (filtered as the canvas shows them).
    const ImageGroupLayout layout = ImageGroupLayout::compute(design);
    QRectF area = layout.present ? layout.groupRect : QRectF();
    for (const Annotation &object : design.annotations)
        area |= AnnotationGeometry::paintedBounds(object);
    area &= canvas;
    return area.isValid() && !area.isEmpty() ? area : QRectF();
}

QImage DesignRenderer::renderImageGroup(const Design &design, double pixelRatio)
{
    const ImageGroupLayout layout = ImageGroupLayout::compute(design);
    const QSize size = pixelSize(layout.groupRect.size(), pixelRatio);
    if (!layout.present || size.isEmpty() || pixelRatio <= 0)
        return {};
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(pixelRatio, pixelRatio);
    painter.translate(-layout.groupRect.topLeft());
    paintImageGroup(painter, design, layout, pixelRatio);
    return out;
}

void DesignRenderer::paintCanvasContent(QPainter &painter, const Design &design, double scale)
{
    if (design.backgroundVisible)
        paintBackground(painter, design, scale);
    paintImageGroup(painter, design,
                    &design == m_preparedDesign ? m_preparedLayout : ImageGroupLayout::compute(design),
                    scale);
    restoreFrame(painter, design, scale);
    paintAnnotations(painter, design);
}

QPainterPath DesignRenderer::frameOutside(const Design &d)
{
    if (!d.backgroundVisible || (d.backgroundBorderWidth <= 0 && d.backgroundRadius <= 0))
        return {};
    const QRectF box(QPointF(0, 0), d.canvasSize);
    const double radius = backgroundRounding(d.canvasSize, d.backgroundRadius);
    const double w = std::max(0.0, d.backgroundBorderWidth);
    const QRectF inner = box.adjusted(w, w, -w, -w);
    QPainterPath outside;
    outside.addRect(box);
    if (inner.isValid())
        outside.addPath(roundedRectPath(inner, std::max(0.0, radius - w)));
    outside.setFillRule(Qt::OddEvenFill);
    return outside;
}

QRectF DesignRenderer::frameClear(const Design &d)
{
    const double w = std::max(0.0, d.backgroundBorderWidth);
    const double inset = std::max(w, backgroundRounding(d.canvasSize, d.backgroundRadius)) + 1;
    const QRectF inner = QRectF(QPointF(0, 0), d.canvasSize).adjusted(inset, inset, -inset, -inset);
    return inner.isValid() ? inner : QRectF();
}

void DesignRenderer::restoreFrame(QPainter &painter, const Design &d, double scale)
{
    // The background's frame (its border and what its rounded corners leave out) lies over the image
    // group: a group turned, tilted or scaled into it is cut at the frame's inner edge, shadow and all.
    // Painting the background again there, over nothing, gives the same pixels as painting the group
    // clipped, and needs no clip while the group itself is painted.
    const QPainterPath outside = frameOutside(d);
    if (outside.isEmpty())
        return;
    painter.save();
    painter.setClipPath(outside, Qt::IntersectClip);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRectF(QPointF(0, 0), d.canvasSize), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintBackground(painter, d, scale);
    painter.restore();
}

void DesignRenderer::paintBackground(QPainter &painter, const Design &d, double scale)
{
    bool tooLarge = false;
    const QImage *image = backgroundLayer(d, scale, &tooLarge);
    if (tooLarge) {
        painter.save();
        paintBackgroundLayer(painter, d);
        painter.restore();
        return;
    }
    if (image)
        painter.drawImage(QRectF(0, 0, image->width() / scale, image->height() / scale), *image);
}

const QImage *DesignRenderer::backgroundLayer(const Design &d, double scale, bool *tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    const bool picture = d.backgroundType == BackgroundType::File || d.backgroundType == BackgroundType::Url;
    const bool anything = d.backgroundType == BackgroundType::Solid ||
                          d.backgroundType == BackgroundType::Gradient ||
                          (picture && !d.pictures.background.isNull()) || d.backgroundBorderWidth > 0;
    if (!anything)
        return nullptr;

    // On screen the background changes far less often than the image group, so it is painted once per
    // set of inputs and then only copied. An export-sized background is painted straight into the
    // result: keeping a second picture of that size would cost more than it saves.
    if (double(d.canvasSize.width()) * d.canvasSize.height() * scale * scale > maxCachedBackgroundPixels) {
        if (tooLarge)
            *tooLarge = true;
        return nullptr;
    }
    BackgroundKey key{picture ? d.pictures.background.cacheKey() : 0,
                      d.canvasSize,
                      scale,
                      d.backgroundType,
                      d.solidColor.rgba(),
                      d.gradientType,
                      d.linearGradient,
                      d.radialGradient,
                      d.backgroundFit,
                      d.backgroundRadius,
                      d.backgroundBorderWidth,
                      d.backgroundBorderColor.rgba()};
    const QImage *image = m_backgrounds.find(key);
    if (!image && m_backgroundEdgesRepainted)
        image = repaintBackgroundEdges(key, d, scale);
    if (!image) {
        // A slider that changes the background at every frame would otherwise free a screen's worth of
        // pixels and fault in fresh ones each time, which costs as much as painting them: the entry
        // about to be dropped lends its pixels when nobody else holds them.
        const QSize size = pixelSize(d.canvasSize, scale);
        std::optional<QImage> old = m_backgrounds.takeLeastRecent();
        QImage layer = old && old->size() == size && old->format() == QImage::Format_ARGB32_Premultiplied &&
                               old->isDetached()
                           ? std::move(*old)
                           : QImage(size, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter p(&layer);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            p.scale(scale, scale);
            paintBackgroundLayer(p, d);
        }
        ++m_statistics.backgroundPaints;
        image = &m_backgrounds.insert(std::move(key), std::move(layer));
    }
    return image;
}

const QImage *DesignRenderer::repaintBackgroundEdges(const BackgroundKey &key, const Design &d, double scale)
{
    // A kept layer that differs in the corners' radius alone, or in the border's width alone, is painted
    // again only where those reach: the four corners, or the four edges as far in as the border and the
    // corners go. A slider on either then repaints a small part of a screen-sized layer at each step.
    // Mind the rest of the layer is as it was: the spans of a rounded shape start elsewhere in the
    // corners' rows, which can move a gradient's value there by a level.
    auto *kept = m_backgrounds.findBy([&](const BackgroundKey &k) {
        if ((k.radius == key.radius) == (k.borderWidth == key.borderWidth))
            return false;
        BackgroundKey same = k;
        same.radius = key.radius;
        same.borderWidth = key.borderWidth;
        return same == key;
    });
    if (!kept)
        return nullptr;
    const QRectF box(QPointF(0, 0), d.canvasSize);
    // As far as the rounded shapes reach: within half the shorter side.
    const double shorter = std::min(box.width(), box.height());
    const auto rounding = [&](double perMille) {
        return std::clamp(backgroundRounding(d.canvasSize, perMille), 0.0, shorter / 2);
    };
    // A pixel of antialiasing and one of rounding to whole pixels beyond what the shapes reach.
    const double margin = 2.0 / scale;
    std::vector<QRectF> parts;
    if (kept->first.radius != key.radius) {
        const double side = std::max(rounding(kept->first.radius), rounding(key.radius)) + margin;
        const auto squares = cornerSquares(box, side);
        parts.assign(squares.begin(), squares.end());
    } else {
        const double depth =
            std::max({kept->first.borderWidth, key.borderWidth, rounding(key.radius)}) + margin;
        parts = {QRectF(0, 0, box.width(), depth), QRectF(0, box.height() - depth, box.width(), depth),
                 QRectF(0, 0, depth, box.height()), QRectF(box.width() - depth, 0, depth, box.height())};
    }
    QImage &layer = kept->second;
    QRegion region;
    for (const QRectF &part : parts)
        region += QRectF(part.topLeft() * scale, part.size() * scale).toAlignedRect() & layer.rect();
    {
        QPainter p(&layer);
        p.setClipRegion(region);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(layer.rect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.scale(scale, scale);
        paintBackgroundLayer(p, d);
    }
    kept->first = key;
    ++m_statistics.backgroundEdgeRepaints;
    return &layer;
}

void DesignRenderer::paintBackgroundLayer(QPainter &p, const Design &d)
{
    const QRectF box(QPointF(0, 0), d.canvasSize);
    const double radius = backgroundRounding(d.canvasSize, d.backgroundRadius);
    const QPainterPath shape = roundedRectPath(box, radius);

    if (d.backgroundType == BackgroundType::Solid) {
        p.fillPath(shape, d.solidColor);
    } else if (d.backgroundType == BackgroundType::Gradient) {
        const bool linear = d.gradientType == GradientType::Linear;
        const QList<QColor> &colors = linear ? d.linearGradient.colors : d.radialGradient.colors;
        if (colors.size() == 1) {
            p.fillPath(shape, colors.front());
        } else if (colors.size() > 1) {
            if (linear) {
                QLinearGradient g(Alignment::pointIn(d.linearGradient.begin, box.width(), box.height()),
                                  Alignment::pointIn(d.linearGradient.end, box.width(), box.height()));
                g.setStops(evenStops(colors));
                g.setSpread(QGradient::PadSpread);
                p.fillPath(shape, g);
            } else if (const double r = d.radialGradient.radius * std::min(box.width(), box.height());
                       r > 0) {
                QRadialGradient g(Alignment::pointIn(d.radialGradient.center, box.width(), box.height()), r);
                g.setStops(evenStops(colors));
                g.setSpread(QGradient::PadSpread);
                p.fillPath(shape, g);
            } else {
                // A radius of 0 (the radius slider's low end): everything lies beyond the gradient and
                // takes its last colour, where QRadialGradient would paint nothing at all.
                p.fillPath(shape, colors.back());
            }
        }
    } else if (!d.pictures.background.isNull()) {
        // Cover: scaled to cover the box, centred, the overflow cut by the shape.
        const QSizeF picture = d.pictures.background.size();
        const double k = std::max(box.width() / picture.width(), box.height() / picture.height());
        const QPointF offset((box.width() - picture.width() * k) / 2,
                             (box.height() - picture.height() * k) / 2);
        const qint64 key = d.pictures.background.cacheKey();
        const QImage *padded = m_paddedBackgrounds.find(key);
        if (!padded)
            padded = &m_paddedBackgrounds.insert(key, paddedTexture(d.pictures.background));
        p.fillPath(shape, textureBrush(*padded, QTransform::fromScale(k, k) *
                                                    QTransform::fromTranslate(offset.x(), offset.y())));
    }

    if (d.backgroundBorderWidth > 0) {
        const double w = d.backgroundBorderWidth;
        QPainterPath ring = shape;
        ring.addPath(roundedRectPath(box.adjusted(w, w, -w, -w), std::max(0.0, radius - w)));
        ring.setFillRule(Qt::OddEvenFill);
        p.fillPath(ring, d.backgroundBorderColor);
    }
}

void DesignRenderer::paintImageGroup(QPainter &painter, const Design &d, const ImageGroupLayout &layout,
                                     double scale)
{
    if (!layout.present)
        return;
    const double opacity = std::clamp(d.mediaOpacity / 100.0, 0.0, 1.0);
    if (opacity <= 0)
        return;
    const double localScale = scale * d.mediaScale / 100.0;

    if (opacity >= 1.0) {
        painter.save();
        painter.setTransform(layout.transform, true);
        paintGroupContent(painter, d, layout, localScale);
        painter.restore();
        return;
    }
    // Opacity applies to the group as one layer: the shadow must not show through the image box. The
    // layer covers only the device pixels the group can reach.
    const QTransform toDevice = layout.transform * painter.transform();
    const auto *device = static_cast<const QImage *>(painter.device());
    const QRect area =
        toDevice.mapRect(groupContentBounds(d, layout)).toAlignedRect().intersected(device->rect());
    if (area.isEmpty())
        return;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHints(painter.renderHints());
        p.setTransform(toDevice * QTransform::fromTranslate(-area.left(), -area.top()));
        paintGroupContent(p, d, layout, localScale);
    }
    painter.save();
    painter.resetTransform();
    painter.setOpacity(opacity);
    painter.drawImage(area.topLeft(), layer);
    painter.restore();
}

void DesignRenderer::paintGroupPart(QPainter &painter, const Design &d, const ImageGroupLayout &layout,
                                    double localScale, GroupPart part)
{
    if (!layout.present)
        return;
    if (part == GroupPart::Shadow) {
        if (!d.deviceFrameEnabled)
            paintShadow(painter, d, layout, localScale);
        return;
    }
    if (d.deviceFrameEnabled) {
        paintDeviceMockup(painter, d, layout, localScale);
    } else {
        if (d.mediaBorderWidth != 0)
            painter.fillPath(roundedRectPath(layout.boxRect, layout.radius), d.mediaBorderColor);
        paintImage(painter, d, layout, localScale);
    }
    paintWatermark(painter, d, layout, localScale);
}

double DesignRenderer::quantizedScale(double scale, int stepsPerOctave)
{
    if (scale <= 0)
        return 1.0;
    return std::pow(2.0, std::ceil(std::log2(scale) * stepsPerOctave - 1e-9) / stepsPerOctave);
}

QRectF DesignRenderer::groupPartBounds(const Design &d, const ImageGroupLayout &layout, GroupPart part)
{
    if (part == GroupPart::Shadow) {
        const double reach = 3 * BoxBlur::sigmaForRadius(d.shadowBlur) + 1;
        return layout.boxRect.adjusted(-d.shadowSpread, -d.shadowSpread, d.shadowSpread, d.shadowSpread)
            .translated(0, d.shadowDistance)
            .adjusted(-reach, -reach, reach, reach);
    }
    QRectF bounds = layout.boxRect;
    if (layout.device) {
        // The mockup's shadow reaches out some three blurs from the box.
        const double reach = 0.05 * std::max(bounds.width(), bounds.height()) + 1;
        bounds.adjust(-reach, -reach, reach, reach);
    }
    if (!layout.labelRect.isNull()) {
        const double bleed = WatermarkLabel::bleed();
        bounds |= layout.labelRect.adjusted(-bleed, -bleed, bleed, bleed);
    }
    return bounds;
}

QRectF DesignRenderer::groupContentBounds(const Design &d, const ImageGroupLayout &layout)
{
    return groupPartBounds(d, layout, GroupPart::Box) | groupPartBounds(d, layout, GroupPart::Shadow);
}

QRectF DesignRenderer::opaqueBoxInterior(const Design &d, const ImageGroupLayout &layout)
{
    if (!layout.present || d.deviceFrameEnabled)
        return {};
    // An opaque frame fills the whole box under the image; without one, an opaque picture fills its own
    // rectangle.
    QRectF covered;
    if (d.mediaBorderWidth != 0 && d.mediaBorderColor.alpha() == 255)
        covered = layout.boxRect;
    else if (!d.pictures.media.isNull() && !layout.imageRect.isEmpty() && mediaIsOpaque(d.pictures.media))
        covered = layout.imageRect;
    else
        return {};
    // Each rounded corner stays within 0.3 of its radius of the corner point along the diagonal.
    const double radius = std::clamp(layout.radius, 0.0, std::min(covered.width(), covered.height()) / 2);
    const double inset = 0.3 * radius;
    const QRectF inside = covered.adjusted(inset, inset, -inset, -inset);
    return inside.isValid() ? inside : QRectF();
}

void DesignRenderer::paintGroupContent(QPainter &painter, const Design &d, const ImageGroupLayout &layout,
                                       double localScale)
{
    paintGroupPart(painter, d, layout, localScale, GroupPart::Shadow);
    paintGroupPart(painter, d, layout, localScale, GroupPart::Box);
}

void DesignRenderer::paintShadow(QPainter &painter, const Design &d, const ImageGroupLayout &layout,
                                 double localScale)
{
    const QColor color = withOpacity(d.shadowColor, d.shadowOpacity);
    if (color.alpha() == 0)
        return;
    const QRectF shape =
        layout.boxRect.adjusted(-d.shadowSpread, -d.shadowSpread, d.shadowSpread, d.shadowSpread);
    if (shape.width() <= 0 || shape.height() <= 0)
        return;
    const double sigma = BoxBlur::sigmaForRadius(d.shadowBlur);
    if (sigma <= 0) {
        painter.fillPath(roundedRectPath(shape.translated(0, d.shadowDistance), layout.radius), color);
        return;
    }

    double maskScale = std::min(quantizedScale(localScale), pixelsPerSigma / sigma);
    const double maskArea = (shape.width() + 6 * sigma) * (shape.height() + 6 * sigma);
    if (maskArea * maskScale * maskScale > maxShadowMaskPixels)
        maskScale = std::sqrt(maxShadowMaskPixels / maskArea);
    const ShadowKey key{layout.boxRect.size(), layout.radius, d.shadowBlur, d.shadowSpread, maskScale};
    const ShadowMask &mask = shadowMask(key);
    if (mask.mask.isNull())
        return;
    const TintKey tintKey{key, color.rgba()};
    const QImage *tinted = m_tintedShadows.find(tintKey);
    if (!tinted) {
        QImage image(mask.mask.size(), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return;
        image.fill(color);
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask.mask);
        p.end();
        tinted = &m_tintedShadows.insert(tintKey, std::move(image));
    }
    painter.drawImage(mask.local.translated(0, d.shadowDistance), *tinted);
}

const DesignRenderer::ShadowMask &DesignRenderer::shadowMask(const ShadowKey &key)
{
    if (const ShadowMask *cached = m_shadowMasks.find(key))
        return *cached;

    const double s = key.maskScale;
    const double sigma = BoxBlur::sigmaForRadius(key.blur);
    const QRectF shape =
        QRectF(QPointF(0, 0), key.box).adjusted(-key.spread, -key.spread, key.spread, key.spread);
    const int pad = int(std::ceil(3 * sigma * s)) + 1;
    const QSize size(int(std::ceil(shape.width() * s)) + 2 * pad,
                     int(std::ceil(shape.height() * s)) + 2 * pad);

    ShadowMask result;
    // Within the budget the caller chose the scale for; a size Qt cannot make gives a null image, and
    // no shadow rather than an abort.
    if (size.isEmpty() || double(size.width()) * size.height() > 2 * maxShadowMaskPixels)
        return m_shadowMasks.insert(key, std::move(result));
    result.mask = QImage(size, QImage::Format_Alpha8);
    if (result.mask.isNull())
        return m_shadowMasks.insert(key, std::move(result));
    result.mask.fill(0);
    {
        QPainter p(&result.mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(pad, pad);
        p.scale(s, s);
        p.translate(-shape.topLeft());
        p.fillPath(roundedRectPath(shape, key.radius), Qt::black);
    }
    BoxBlur::blurAlpha(result.mask, sigma * s);
    result.local = QRectF(shape.topLeft() - QPointF(pad / s, pad / s), QSizeF(size) / s);
    ++m_statistics.shadowBlurs;
    return m_shadowMasks.insert(key, std::move(result));
}

bool DesignRenderer::mediaIsOpaque(const QImage &media)
{
    if (media.cacheKey() != m_opaqueKey) {
        m_opaqueKey = media.cacheKey();
        // Once per picture: a screenshot decoded with an alpha channel is usually opaque all the same.
        // Premultiplied pixels keep their alpha as it is, so they are read without a copy.
        const bool direct =
            media.format() == QImage::Format_ARGB32_Premultiplied || media.format() == QImage::Format_ARGB32;
        const QImage argb = !media.hasAlphaChannel() ? QImage()
                            : direct                 ? media
                                                     : media.convertToFormat(QImage::Format_ARGB32);
        m_opaque = true;
        for (int y = 0; m_opaque && y < argb.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            m_opaque = std::all_of(line, line + argb.width(), [](QRgb p) { return qAlpha(p) == 255; });
        }
    }
    return m_opaque;
}

DesignRenderer::MediaTexture DesignRenderer::mediaLevel(const QImage &media, double wantedScale)
{
    if (m_mediaKey != media.cacheKey() || m_mediaLevels.empty()) {
        m_mediaLevels.clear();
        m_mediaKey = media.cacheKey();
        const QImage::Format format = media.format();
        m_mediaLevels.push_back(format == QImage::Format_ARGB32_Premultiplied ||
                                        format == QImage::Format_RGB32
                                    ? media
                                    : media.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        m_mediaTextures.clear();
        m_mediaTextures.push_back(paddedTexture(m_mediaLevels.back()));
    }
    // The smallest halving that still has at least as many pixels as are drawn.
    size_t level = 0;
    while (wantedScale > 0 && wantedScale <= std::pow(0.5, double(level + 1)) && level < 12)
        ++level;
    while (m_mediaLevels.size() <= level) {
        const QImage &last = m_mediaLevels.back();
        if (last.width() < 2 || last.height() < 2)
            break;
        m_mediaLevels.push_back(last.scaled(last.width() / 2, last.height() / 2, Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation));
        m_mediaTextures.push_back(paddedTexture(m_mediaLevels.back()));
        ++m_statistics.mediaLevels;
    }
    level = std::min(level, m_mediaLevels.size() - 1);
    return {m_mediaLevels[level].size(), m_mediaTextures[level]};
}

void DesignRenderer::paintImage(QPainter &painter, const Design &d, const ImageGroupLayout &layout,
                                double localScale)
{
    if (d.pictures.media.isNull() || layout.imageRect.isEmpty())
        return;
    const QSizeF turned = layout.quarterTurns % 2 == 1 ? layout.pictureSize.transposed() : layout.pictureSize;
    const double fx = layout.imageRect.width() / turned.width();
    const double fy = layout.imageRect.height() / turned.height();
    const MediaTexture level = mediaLevel(d.pictures.media, std::max(fx, fy) * localScale);
    // Level pixels -> the layout's picture units -> the image rectangle.
    const QTransform toLocal = QTransform::fromScale(layout.pictureSize.width() / level.size.width(),
                                                     layout.pictureSize.height() / level.size.height()) *
                               layout.pictureTransform;
    const QPainterPath shape = roundedRectPath(layout.imageRect, layout.radius);
    const QBrush brush = textureBrush(level.texture, toLocal);
    const QTransform device = painter.transform();
    if (m_imageInteriorDrawn && device.type() <= QTransform::TxScale && device.m11() > 0 &&
        device.m22() > 0) {
        // Within the rounded corners the shape is a rectangle of whole device pixels: the picture is
        // drawn there as an image, which samples it the same way without wrapping around its edges the
        // way a texture brush must (several times slower); the brush fills the rest of the shape.
        const double radius =
            std::clamp(layout.radius, 0.0, std::min(layout.imageRect.width(), layout.imageRect.height()) / 2);
        const double inset = 0.3 * radius;
        const QRectF inside = device.mapRect(layout.imageRect.adjusted(inset, inset, -inset, -inset));
        const QRect pixels(QPoint(int(std::ceil(inside.left())), int(std::ceil(inside.top()))),
                           QPoint(int(std::floor(inside.right())) - 1, int(std::floor(inside.bottom())) - 1));
        if (pixels.width() > 2 && pixels.height() > 2) {
            painter.save();
            painter.resetTransform();
            painter.setClipRect(pixels, Qt::IntersectClip);
            painter.setTransform(QTransform::fromTranslate(-texturePad, -texturePad) * toLocal * device);
            painter.drawImage(0, 0, level.texture);
            painter.restore();
            QPainterPath rest = shape;
            rest.addRect(device.inverted().mapRect(QRectF(pixels)));
            rest.setFillRule(Qt::OddEvenFill);
            painter.fillPath(rest, brush);
            return;
        }
    }
    painter.fillPath(shape, brush);
}

void DesignRenderer::paintDeviceMockup(QPainter &painter, const Design &d, const ImageGroupLayout &layout,
                                       double localScale)
{
    if (!layout.device) {
        paintImage(painter, d, layout, localScale);
        return;
    }
    const Device &device = *layout.device;
    const QTransform &toBox = layout.deviceTransform;
    const double f = std::sqrt(std::abs(toBox.determinant()));

    // The shadow falls downwards on the canvas whichever way the device is turned.
    const QTransform outer = painter.transform();
    painter.setTransform(toBox * QTransform::fromTranslate(0, deviceShadowDrop * layout.boxRect.height()) *
                         outer);
    paintDeviceShadow(painter, device, localScale * f);
    painter.setTransform(toBox * outer);

    // A fitted picture leaves part of the screen to the screen's own black.
    DeviceMockup::paintBody(painter, device,
                            d.pictures.media.isNull() || d.deviceFit == DeviceFit::Fit ||
                                !mediaIsOpaque(d.pictures.media));
    if (!d.pictures.media.isNull()) {
        // The image covers (or fits into) the screen, centred, upright on the device.
        const QTransform &toFrame = layout.pictureToFrame;
        const double k = std::sqrt(std::abs(toFrame.determinant()));
        const MediaTexture level = mediaLevel(d.pictures.media, k * f * localScale);
        const QTransform fromLevel = QTransform::fromScale(layout.pictureSize.width() / level.size.width(),
                                                           layout.pictureSize.height() / level.size.height());
        // Fitted, the picture covers part of the screen only: the brush repeats beyond its edges.
        QPainterPath shape = DeviceMockup::screenShape(device);
        if (d.deviceFit == DeviceFit::Fit) {
            QPainterPath picture;
            picture.addPolygon(toFrame.map(QPolygonF(QRectF(QPointF(0, 0), layout.pictureSize))));
            picture.closeSubpath();
            shape = shape.intersected(picture);
        }
        painter.fillPath(shape, textureBrush(level.texture, fromLevel * toFrame));
    }
    DeviceMockup::paintFront(painter, device);
    painter.setTransform(outer);
}

void DesignRenderer::paintDeviceShadow(QPainter &painter, const Device &device, double frameScale)
{
    const double sigma = deviceShadowSigma * std::max(device.frameSize.width(), device.frameSize.height());
    DeviceShadowKey key{device.key, std::min(quantizedScale(frameScale), pixelsPerSigma / sigma)};
    const ShadowMask *mask = m_deviceShadows.find(key);
    if (!mask) {
        const double s = key.maskScale;
        const int pad = int(std::ceil(3 * sigma * s)) + 1;
        ShadowMask made;
        made.mask = QImage(int(std::ceil(device.frameSize.width() * s)) + 2 * pad,
                           int(std::ceil(device.frameSize.height() * s)) + 2 * pad, QImage::Format_Alpha8);
        made.mask.fill(0);
        {
            QPainter p(&made.mask);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(pad, pad);
            p.scale(s, s);
            p.fillPath(DeviceMockup::silhouette(device), QColor(0, 0, 0, deviceShadowAlpha));
        }
        BoxBlur::blurAlpha(made.mask, sigma * s);
        made.local = QRectF(QPointF(-pad / s, -pad / s), QSizeF(made.mask.size()) / s);
        ++m_statistics.deviceShadows;
        mask = &m_deviceShadows.insert(std::move(key), std::move(made));
    }
    // An alpha mask drawn as an image paints black with the mask's alpha.
    painter.drawImage(mask->local, mask->mask);
}

void DesignRenderer::paintWatermark(QPainter &painter, const Design &d, const ImageGroupLayout &layout,
                                    double localScale)
{
    if (layout.labelRect.isNull())
        return;
    const double longer = layout.labelLonger;
    LabelKey key{d.watermarkText, longer, quantizedScale(localScale)};
    const QImage *label = m_labels.find(key);
    if (!label) {
        ++m_statistics.labelRenders;
        QImage image = WatermarkLabel::render(d.watermarkText, longer, key.scale);
        label = &m_labels.insert(std::move(key), std::move(image));
    }
    const double bleed = WatermarkLabel::bleed();
    const double labelScale = quantizedScale(localScale);
    painter.drawImage(
        QRectF(layout.labelRect.topLeft() - QPointF(bleed, bleed), QSizeF(label->size()) / labelScale),
        *label);
}

void DesignRenderer::paintAnnotations(QPainter &painter, const Design &design)
{
    // In canvas coordinates: the painter's scale is the pixel ratio, so the strokes and letters are drawn
    // as vectors at the export's resolution, above the image group and under the filter.
    const AnnotationList &objects = design.annotations;
    if (objects.isEmpty())
        return;
    if (!(m_annotationKey == objects) || m_annotationBounds.size() != size_t(objects.size())) {
        // Measured once per list: a band of an export then skips the objects outside it without making
        // their outlines (a text's glyphs) again. The pen reaches half its width beyond the path.
        m_annotationBounds.clear();
        for (const Annotation &object : objects) {
            const QPainterPath path = AnnotationGeometry::shapePath(object);
            const double reach = object.kind == AnnotationKind::Text ? 1.0 : object.paint.width / 2 + 1.0;
            m_annotationBounds.push_back(
                path.isEmpty() ? QRectF()
                               : AnnotationGeometry::matrix(object).mapRect(
                                     path.controlPointRect().adjusted(-reach, -reach, reach, reach)));
        }
        m_annotationKey = objects;
    }
    const auto *device = painter.device();
    const QRectF visible =
        device ? painter.transform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()))
               : QRectF();
    AnnotationList reaching;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        if (!device || m_annotationBounds[size_t(i)].intersects(visible))
            reaching.append(objects[i]);
    }
    AnnotationPainter::paintAll(painter, reaching);
}

} // namespace vellumo
