#include "ScreenRenderer.h"

#include "ColorMatrix.h"
#include "ImageGroupLayout.h"
#include "LayerCompositor.h"
#include "PhotoFilters.h"

#include "annotations/AnnotationPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vellumo {

namespace {

// What the group layer is painted from: the design less the values that only place, turn, tilt, scale
// or fade the whole group, and less the background, the filter and the drawn objects, which are layers
// of their own.
Design groupPart(Design d)
{
    const Design defaults;
    d.mediaBytes = {};
    d.mediaAlignment = defaults.mediaAlignment;
    d.mediaScale = defaults.mediaScale;
    d.mediaOpacity = defaults.mediaOpacity;
    d.mediaRotation = defaults.mediaRotation;
    d.mediaTilt = defaults.mediaTilt;
    d.backgroundType = defaults.backgroundType;
    d.backgroundVisible = defaults.backgroundVisible;
    d.backgroundUrl = {};
    d.backgroundBytes = {};
    d.backgroundFit = defaults.backgroundFit;
    d.backgroundRadius = defaults.backgroundRadius;
    d.backgroundBorderWidth = defaults.backgroundBorderWidth;
    d.backgroundBorderColor = defaults.backgroundBorderColor;
    d.solidColor = defaults.solidColor;
    d.gradientType = defaults.gradientType;
    d.gradientColors = {};
    d.autoGradient = defaults.autoGradient;
    d.linearAlignment = defaults.linearAlignment;
    d.radialCenter = defaults.radialCenter;
    d.radialRadius = defaults.radialRadius;
    d.linearGradient = defaults.linearGradient;
    d.radialGradient = defaults.radialGradient;
    d.pictures.background = {};
    d.filter = {};
    d.annotations = {};
    return d;
}

bool isWhole(double v)
{
    return std::abs(v - std::round(v)) < 1e-6;
}

// A transparent layer of `size`, in the buffer the layer had if it fits: fresh pages cost more than
// clearing used ones while a slider repaints the layer at every frame.
void reuseOrMake(QImage &layer, QSize size)
{
    if (layer.size() != size || !layer.isDetached()) {
        layer = QImage(size, QImage::Format_ARGB32_Premultiplied);
    }
    for (int y = 0; y < layer.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(layer.scanLine(y));
        std::fill(line, line + layer.width(), 0u);
    }
}

} // namespace

const QImage &ScreenRenderer::render(const Design &design, const QRectF &region, double scale)
{
    const QSize size = DesignRenderer::pixelSize(region.size(), scale);
    const QRectF canvas(QPointF(0, 0), design.canvasSize);
    bool tooLarge = false;
    const QImage *background = design.backgroundVisible && !size.isEmpty() && scale > 0
                                   ? m_renderer.backgroundLayer(design, scale, &tooLarge)
                                   : nullptr;
    // Zoomed in so far that the layers would be larger than any screen, or asked for something outside
    // the canvas: painted directly, as an export would be.
    if (size.isEmpty() || scale <= 0 || tooLarge ||
        !canvas.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(region)) {
        ++m_statistics.directFrames;
        m_current = 0;
        m_bands[0].clear();
        m_frames[0] = m_renderer.renderCanvasRegion(design, region, scale);
        return m_frames[0];
    }

    // Writing into a buffer that is still shared (the last frame, held for its upload) would copy it
    // first; the other buffer is usually free.
    int slot = 1 - m_current;
    if (!m_frames[slot].isDetached() && m_frames[m_current].isDetached())
        slot = m_current;
    m_current = slot;
    QImage &frame = m_frames[slot];
    std::vector<QImage> &bands = m_bands[slot];
    if (frame.size() != size || frame.format() != QImage::Format_ARGB32_Premultiplied ||
        !frame.isDetached()) {
        frame = QImage(size, QImage::Format_ARGB32_Premultiplied);
        bands.clear();
        ++m_statistics.frameBuffers;
    }
    if (bands.empty()) {
        uchar *bits = frame.bits();
        for (int top = 0; top < size.height(); top += LayerCompositor::bandRows) {
            bands.emplace_back(bits + qsizetype(top) * frame.bytesPerLine(), size.width(),
                               std::min(LayerCompositor::bandRows, size.height() - top), frame.bytesPerLine(),
                               QImage::Format_ARGB32_Premultiplied);
        }
    }

    // The layers are made here, on this thread (the renderer's caches are not shared); the bands only
    // read them.
    QTransform groupToFrame;
    const bool group = prepareGroup(design, region, scale, &groupToFrame);
    const double opacity = std::clamp(design.mediaOpacity / 100.0, 0.0, 1.0);
    const QRect groupRows =
        group ? LayerCompositor::reachedRows(m_group, groupToFrame, frame.rect()) : QRect();
    const bool annotations = prepareAnnotations(design, region, scale, size);
    const ColorMatrix &matrix = PhotoFilters::byName(design.filter).matrix;
    const bool filtered = !ColorMatrices::isIdentity(matrix);
    const QPointF origin = region.topLeft() * scale;
    const bool wholeOrigin = isWhole(origin.x()) && isWhole(origin.y());
    const QPoint offset(int(std::lround(origin.x())), int(std::lround(origin.y())));

    LayerCompositor::forEachBand(int(bands.size()), [&](int index) {
        QImage &band = bands[size_t(index)];
        const int top = index * LayerCompositor::bandRows;
        const QRect rows(0, top, size.width(), band.height());
        const bool painted = (background && !wholeOrigin) || (group && rows.intersects(groupRows));
        std::optional<QPainter> painter;
        if (painted) {
            painter.emplace(&band);
            painter->translate(0, -top);
        }
        if (background && wholeOrigin) {
            LayerCompositor::copyRows(band, top, *background, offset);
        } else {
            LayerCompositor::copyRows(band, top, QImage(), QPoint());
            if (background)
                LayerCompositor::paintTransformed(*painter, *background,
                                                  QTransform::fromTranslate(-origin.x(), -origin.y()), 1.0);
        }
        if (group && rows.intersects(groupRows))
            LayerCompositor::paintTransformed(*painter, m_group, groupToFrame, opacity);
        painter.reset();
        if (annotations)
            LayerCompositor::drawOverRows(band, top, m_annotations, QPoint(0, 0));
        if (filtered)
            ColorMatrices::apply(band, matrix);
    });
    return frame;
}

bool ScreenRenderer::prepareGroup(const Design &design, const QRectF &region, double scale,
                                  QTransform *toFrame)
{
    const ImageGroupLayout layout = ImageGroupLayout::compute(design);
    const double opacity = std::clamp(design.mediaOpacity / 100.0, 0.0, 1.0);
    if (!layout.present || opacity <= 0)
        return false;
    // At least the resolution the group is shown at (more where the tilt brings a part closer), in steps
    // so that a scale slider does not repaint it at every frame.
    const double r = DesignRenderer::quantizedScale(scale * design.mediaScale / 100.0);
    const auto pixels = [r](const QRectF &local) {
        const QPoint topLeft(int(std::floor(local.left() * r)), int(std::floor(local.top() * r)));
        const QPoint bottomRight(int(std::ceil(local.right() * r)), int(std::ceil(local.bottom() * r)));
        return QRect(topLeft, bottomRight - QPoint(1, 1));
    };
    const auto paintPart = [&](QImage &layer, const QRect &at, DesignRenderer::GroupPart part) {
        LayerCompositor::paintInBands(layer, [&](QPainter &painter) {
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            painter.translate(-at.left(), -at.top());
            painter.scale(r, r);
            m_renderer.paintGroupPart(painter, design, layout, r, part);
        });
    };

    Design group = groupPart(design);
    Design box = group;
    box.shadowColor = {};
    box.shadowOpacity = box.shadowBlur = box.shadowSpread = box.shadowDistance = 0;
    const bool newResolution = r != m_groupResolution;
    bool boxChanged = false;
    if (m_box.isNull() || newResolution || !(box == m_boxDrawn)) {
        m_boxPixels = pixels(DesignRenderer::groupPartBounds(design, layout, DesignRenderer::GroupPart::Box));
        reuseOrMake(m_box, m_boxPixels.size());
        paintPart(m_box, m_boxPixels, DesignRenderer::GroupPart::Box);
        m_boxDrawn = std::move(box);
        boxChanged = true;
        ++m_statistics.boxLayers;
    }
    if (m_group.isNull() || newResolution || boxChanged || !(group == m_groupDrawn)) {
        m_groupPixels = pixels(DesignRenderer::groupContentBounds(design, layout));
        reuseOrMake(m_group, m_groupPixels.size());
        paintPart(m_group, m_groupPixels, DesignRenderer::GroupPart::Shadow);
        LayerCompositor::drawOverRows(m_group, 0, m_box, m_boxPixels.topLeft() - m_groupPixels.topLeft());
        m_groupDrawn = std::move(group);
        ++m_statistics.groupLayers;
    }
    m_groupResolution = r;
    if (m_group.isNull())
        return false;
    // Layer pixels -> local coordinates -> canvas -> frame pixels.
    *toFrame = QTransform::fromTranslate(m_groupPixels.left(), m_groupPixels.top()) *
               QTransform::fromScale(1.0 / r, 1.0 / r) * layout.transform *
               QTransform::fromScale(scale, scale) *
               QTransform::fromTranslate(-region.left() * scale, -region.top() * scale);
    return true;
}

bool ScreenRenderer::prepareAnnotations(const Design &design, const QRectF &region, double scale, QSize size)
{
    const AnnotationList &objects = design.annotations;
    if (objects.isEmpty()) {
        m_annotations = {};
        m_annotationsDrawn = {};
        return false;
    }
    // While drawing, each finished object is appended: only it is painted onto the kept layer. Anything
    // else (undo, an edit, another place or scale) paints the layer again.
    qsizetype from = 0;
    const bool samePlace =
        region == m_annotationRegion && scale == m_annotationScale && m_annotations.size() == size;
    if (samePlace && m_annotationsDrawn.size() <= objects.size() &&
        std::equal(m_annotationsDrawn.cbegin(), m_annotationsDrawn.cend(), objects.cbegin())) {
        from = m_annotationsDrawn.size();
    } else {
        m_annotations = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_annotations.fill(Qt::transparent);
        m_annotationRegion = region;
        m_annotationScale = scale;
        ++m_statistics.annotationLayers;
    }
    if (from < objects.size()) {
        QPainter painter(&m_annotations);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.scale(scale, scale);
        painter.translate(-region.topLeft());
        painter.setClipRect(QRectF(QPointF(0, 0), design.canvasSize));
        AnnotationPainter::paintAll(painter, from == 0 ? objects : objects.mid(from));
        if (from > 0)
            m_statistics.annotationsAdded += int(objects.size() - from);
        m_annotationsDrawn = objects;
    }
    return true;
}

} // namespace vellumo
