#include "ScreenRenderer.h"

#include "BoxBlur.h"
#include "ColorMatrix.h"
#include "ImageGroupLayout.h"
#include "LayerCompositor.h"
#include "PhotoFilters.h"
#include "RoundedPath.h"

#include "annotations/AnnotationPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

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

// The frame pixels inside the background's frame and clear of its rounded corners: rows wholly inside
// need nothing put back.
QRectF innerSafeRect(const Design &d, const QRectF &region, double scale)
{
    const QRectF inner = DesignRenderer::frameClear(d);
    if (inner.isEmpty())
        return {};
    return QRectF((inner.topLeft() - region.topLeft()) * scale, inner.size() * scale);
}

bool isWhole(double v)
{
    return std::abs(v - std::round(v)) < 1e-6;
}

// `area` less `hole`: up to four rectangles (above, below, left, right).
std::vector<QRect> without(const QRect &area, const QRect &hole)
{
    if (area.isEmpty())
        return {};
    const QRect h = hole & area;
    if (h.isEmpty())
        return {area};
    std::vector<QRect> parts{
        QRect(area.topLeft(), QPoint(area.right(), h.top() - 1)),
        QRect(QPoint(area.left(), h.bottom() + 1), area.bottomRight()),
        QRect(QPoint(area.left(), h.top()), QPoint(h.left() - 1, h.bottom())),
        QRect(QPoint(h.right() + 1, h.top()), QPoint(area.right(), h.bottom())),
    };
    std::erase_if(parts, [](const QRect &r) { return r.isEmpty(); });
    return parts;
}

// Makes every pixel of `layer` outside `keep` transparent.
void clearAround(QImage &layer, const QRect &keep)
{
    const QRect inside = keep & layer.rect();
    for (int y = 0; y < layer.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(layer.scanLine(y));
        if (inside.isEmpty() || y < inside.top() || y > inside.bottom()) {
            std::fill(line, line + layer.width(), 0u);
        } else {
            std::fill(line, line + inside.left(), 0u);
            std::fill(line + inside.right() + 1, line + layer.width(), 0u);
        }
    }
}

// A picture over the pixels of `area` (inside `layer`), sharing them.
QImage pixelsOf(QImage &layer, const QRect &area)
{
    return QImage(layer.scanLine(area.top()) + qsizetype(area.left()) * 4, area.width(), area.height(),
                  layer.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
}

// Source-over of `box`, its pixel (0, 0) on `group`'s pixel `at`, within `area` of `group` only.
void drawOverIn(QImage &group, const QImage &box, QPoint at, const QRect &area)
{
    const QRect inside = area & group.rect();
    if (inside.isEmpty())
        return;
    QImage part = pixelsOf(group, inside);
    LayerCompositor::drawOverRows(part, 0, box, at - inside.topLeft());
}

// The box layer over the group layer with the box's pixel (0, 0) at `at`; inside `opaque` (group layer
// pixels, within the box's opaque interior) the box's pixels are taken as they are, whatever lies
// beneath.
void placeBox(QImage &group, const QImage &box, QPoint at, const QRect &opaque)
{
    const QRect inside = opaque & QRect(at, box.size()) & group.rect();
    if (inside.isEmpty()) {
        LayerCompositor::drawOverRows(group, 0, box, at);
        return;
    }
    for (const QRect &part : without(group.rect(), inside))
        drawOverIn(group, box, at, part);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto *src =
            reinterpret_cast<const quint32 *>(box.constScanLine(y - at.y())) + (inside.left() - at.x());
        auto *dst = reinterpret_cast<quint32 *>(group.scanLine(y)) + inside.left();
        std::copy(src, src + inside.width(), dst);
    }
}

} // namespace

ScreenRenderer::ScreenRenderer()
{
    m_renderer.setImageInteriorDrawn(true);
    m_renderer.setBackgroundEdgesRepainted(true);
}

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
    // QPainter's affine paths are the fastest; a tilted group has a sampler of its own.
    const bool tilted = group && groupToFrame.type() == QTransform::TxProject;
    const bool annotations = prepareAnnotations(design, region, scale, size);
    const ColorMatrix &matrix = PhotoFilters::byName(design.filter).matrix;
    const bool filtered = !ColorMatrices::isIdentity(matrix);
    const QPointF origin = region.topLeft() * scale;
    const bool wholeOrigin = isWhole(origin.x()) && isWhole(origin.y());
    const QPoint offset(int(std::lround(origin.x())), int(std::lround(origin.y())));
    // Where the group meets the background's frame, the background is put back over it, as an export
    // paints it.
    const QPainterPath frameOutside = group ? QTransform::fromScale(scale, scale)
                                                  .translate(-region.left(), -region.top())
                                                  .map(DesignRenderer::frameOutside(design))
                                            : QPainterPath();
    const QRectF frameInner = frameOutside.isEmpty() ? QRectF() : innerSafeRect(design, region, scale);
    const QRectF groupReach =
        frameOutside.isEmpty() ? QRectF() : groupToFrame.mapRect(QRectF(m_group.rect()));

    LayerCompositor::forEachBand(int(bands.size()), [&](int index) {
        QImage &band = bands[size_t(index)];
        const int top = index * LayerCompositor::bandRows;
        const QRect rows(0, top, size.width(), band.height());
        const bool groupRow = group && rows.intersects(groupRows);
        std::optional<QPainter> painter;
        if ((background && !wholeOrigin) || (groupRow && !tilted)) {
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
        if (groupRow && tilted)
            LayerCompositor::drawTransformedRows(band, top, m_group, groupToFrame, opacity);
        else if (groupRow)
            LayerCompositor::paintTransformed(*painter, m_group, groupToFrame, opacity);
        if (groupRow && !frameOutside.isEmpty() && !frameInner.contains(groupReach & QRectF(rows))) {
            if (!painter) {
                painter.emplace(&band);
                painter->translate(0, -top);
            }
            painter->save();
            painter->setClipPath(frameOutside);
            painter->setCompositionMode(QPainter::CompositionMode_Source);
            painter->fillRect(rows, Qt::transparent);
            painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
            if (background && wholeOrigin)
                painter->drawImage(-offset, *background);
            else if (background)
                LayerCompositor::paintTransformed(*painter, *background,
                                                  QTransform::fromTranslate(-origin.x(), -origin.y()), 1.0);
            painter->restore();
        }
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
    Design group = groupPart(design);
    Design box = group;
    box.shadowColor = {};
    box.shadowOpacity = box.shadowBlur = box.shadowSpread = box.shadowDistance = 0;
    // The layers' resolution. When they are painted anyway (what they show changed), the resolution the
    // group is shown at: the frame then only moves them, and they hold no more pixels than it shows.
    // While only the transform changes, the kept one, as long as it is at least the shown one and at
    // most an eighth power of two above it; else that next eighth power of two up, so that a scale slider
    // does not repaint them at every frame.
    const double shown = scale * design.mediaScale / 100.0;
    const double stepUp = DesignRenderer::quantizedScale(shown, 8);
    // The watermark label is sized by where the scale and the alignment put the group on a thin canvas:
    // those do not make the layer stale by themselves, but a label of another size does.
    const bool boxStale = m_box.isNull() || !(box == m_boxDrawn) || layout.labelRect != m_boxLabel;
    const bool groupStale = m_group.isNull() || !(group == m_groupDrawn);
    double r = stepUp;
    if ((boxStale || groupStale) && shown > 0)
        r = shown;
    else if (!boxStale && !groupStale && m_groupResolution >= shown && m_groupResolution <= stepUp)
        r = m_groupResolution;
    const auto pixels = [r](const QRectF &local) {
        const QPoint topLeft(int(std::floor(local.left() * r)), int(std::floor(local.top() * r)));
        const QPoint bottomRight(int(std::ceil(local.right() * r)), int(std::ceil(local.bottom() * r)));
        return QRect(topLeft, bottomRight - QPoint(1, 1));
    };
    // Paints `part` into `layer`, whose pixel (0, 0) is pixel `at` of the grid, inside `only` and outside
    // `skip` (layer pixels). Under `skip` the caller puts something opaque.
    const auto paintPart = [&](QImage &layer, QPoint at, DesignRenderer::GroupPart part, const QRect &only,
                               const QRect &skip) {
        LayerCompositor::paintInBands(
            layer,
            [&](QPainter &painter, const QRect &band) {
                for (const QRect &clip : without(band & only, skip)) {
                    painter.save();
                    if (clip != band)
                        painter.setClipRect(clip);
                    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
                    painter.translate(-at.x(), -at.y());
                    painter.scale(r, r);
                    m_renderer.paintGroupPart(painter, design, layout, r, part);
                    painter.restore();
                }
            },
            only);
    };
    // Local rectangles in layer pixels, rounded outwards, within the layer whose pixel (0, 0) is `at`.
    const auto pixelsIn = [&](const std::vector<QRectF> &local, QPoint at, const QRect &layer) {
        std::vector<QRect> out;
        for (const QRectF &rect : local) {
            const QRect p = pixels(rect).translated(-at) & layer;
            if (!p.isEmpty())
                out.push_back(p);
        }
        return out;
    };

    const bool newResolution = r != m_groupResolution;
    // The rounding alone changes only the corners: of the box, and of the shadow as far as it is blurred.
    const auto onlyRadius = [](const Design &was, Design &now) {
        const double radius = std::exchange(now.mediaRadius, was.mediaRadius);
        const bool same = was == now;
        now.mediaRadius = radius;
        return same;
    };
    // The corners' reach from the box's corner points: the rounding (before it is limited to half a
    // side, so that the shadow's shape, which may be larger, is covered too), the frame inside which the
    // image is rounded as well, and a pixel of antialiasing.
    const double radius = std::max(layout.radius, 0.0);
    const double rounding = std::max(radius, m_boxRadius);
    const double corner = rounding + std::abs(layout.borderWidth) + 2.0 / r;
    const auto corners = [](const QRectF &rect, double side) {
        const auto squares = cornerSquares(rect, side);
        return std::vector<QRectF>(squares.begin(), squares.end());
    };

    bool boxChanged = false;
    std::vector<QRect> boxCorners; // the only parts repainted, when not all of it
    if (boxStale || newResolution) {
        const QRect boxPixels =
            pixels(DesignRenderer::groupPartBounds(design, layout, DesignRenderer::GroupPart::Box));
        if (!m_box.isNull() && !newResolution && boxPixels == m_boxPixels && onlyRadius(m_boxDrawn, box)) {
            boxCorners = pixelsIn(corners(layout.boxRect, corner), m_boxPixels.topLeft(), m_box.rect());
            for (const QRect &area : boxCorners) {
                pixelsOf(m_box, area).fill(Qt::transparent);
                paintPart(m_box, m_boxPixels.topLeft(), DesignRenderer::GroupPart::Box, area, QRect());
            }
            ++m_statistics.cornerRepaints;
        } else {
            m_boxPixels = boxPixels;
            LayerCompositor::reuseStorage(m_box, m_boxStorage, m_boxPixels.size());
            m_box.fill(Qt::transparent);
            paintPart(m_box, m_boxPixels.topLeft(), DesignRenderer::GroupPart::Box, m_box.rect(), QRect());
        }
        m_boxDrawn = std::move(box);
        m_boxLabel = layout.labelRect;
        m_boxRadius = radius;
        boxChanged = true;
        ++m_statistics.boxLayers;
    }
    if (groupStale || newResolution || boxChanged) {
        const QRect groupPixels = pixels(DesignRenderer::groupContentBounds(design, layout));
        const QPoint boxAt = m_boxPixels.topLeft() - groupPixels.topLeft();
        if (!boxCorners.empty() && groupPixels == m_groupPixels && onlyRadius(m_groupDrawn, group)) {
            // The shadow's corners reach as far as its blur (three boxes of up to a sigma and a mask pixel
            // each), and a few pixels of the mask's antialiasing and resampling.
            const double sigma = BoxBlur::sigmaForRadius(design.shadowBlur);
            const double maskScale = sigma > 0 ? std::min(r, 4.0 / sigma) : r;
            const double reach = sigma > 0 ? 3 * sigma + 6.0 / maskScale : 0.0;
            const double spread = design.shadowSpread;
            const QRectF shape = layout.boxRect.adjusted(-spread, -spread, spread, spread)
                                     .translated(0, design.shadowDistance);
            std::vector<QRectF> local =
                corners(shape.adjusted(-reach, -reach, reach, reach), rounding + 2 * reach + 2.0 / r);
            for (const QRect &area : boxCorners)
                local.push_back(QRectF(QRectF(area.translated(m_boxPixels.topLeft())).topLeft() / r,
                                       QSizeF(area.size()) / r));
            for (const QRect &area : pixelsIn(local, m_groupPixels.topLeft(), m_group.rect())) {
                pixelsOf(m_group, area).fill(Qt::transparent);
                paintPart(m_group, m_groupPixels.topLeft(), DesignRenderer::GroupPart::Shadow, area, QRect());
                drawOverIn(m_group, m_box, boxAt, area);
            }
            ++m_statistics.cornerRepaints;
        } else {
            m_groupPixels = groupPixels;
            LayerCompositor::reuseStorage(m_group, m_groupStorage, m_groupPixels.size());
            // Under the box's opaque interior nothing of the shadow shows: it is neither cleared nor
            // painted there, the box's pixels are copied in.
            const QRectF interior = m_renderer.opaqueBoxInterior(design, layout);
            QRect opaque;
            if (!interior.isEmpty()) {
                opaque = QRect(QPoint(int(std::ceil(interior.left() * r)) + 1,
                                      int(std::ceil(interior.top() * r)) + 1),
                               QPoint(int(std::floor(interior.right() * r)) - 2,
                                      int(std::floor(interior.bottom() * r)) - 2))
                             .translated(-m_groupPixels.topLeft()) &
                         m_group.rect();
            }
            clearAround(m_group, opaque);
            paintPart(m_group, m_groupPixels.topLeft(), DesignRenderer::GroupPart::Shadow, m_group.rect(),
                      opaque);
            placeBox(m_group, m_box, boxAt, opaque);
        }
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
