#pragma once

#include "Design.h"
#include "ImageGroupLayout.h"
#include "SmallCache.h"

#include "core/Console.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

#include <vector>

class QPainter;

namespace vellumo {

// Keys and entries of the renderer's caches: every input that changes the cached picture.
namespace RendererCache {
struct BackgroundKey {
    qint64 image = 0;
    QSizeF canvas;
    double scale = 0;
    BackgroundType type = BackgroundType::None;
    QRgb solid = 0;
    GradientType gradientType = GradientType::Linear;
    LinearGradientSpec linear;
    RadialGradientSpec radial;
    QString fit;
    double radius = 0;
    double borderWidth = 0;
    QRgb borderColor = 0;
    bool operator==(const BackgroundKey &) const = default;
};
struct ShadowKey {
    QSizeF box;
    double radius = 0;
    double blur = 0;
    double spread = 0;
    double maskScale = 0;
    bool operator==(const ShadowKey &) const = default;
};
struct ShadowMask {
    QImage mask;  // Format_Alpha8
    QRectF local; // where the mask lies in the box's local coordinates (before the offset)
};
struct TintKey {
    ShadowKey shadow;
    QRgb color = 0;
    bool operator==(const TintKey &) const = default;
};
struct DeviceShadowKey {
    QString device;
    double maskScale = 0;
    bool operator==(const DeviceShadowKey &) const = default;
};
struct LabelKey {
    QString text;
    double longer = 0;
    double scale = 0;
    bool operator==(const LabelKey &) const = default;
};
} // namespace RendererCache

// Paints a `Design` with QPainter: the background layer, the image group (framed, rounded and shadowed
// image box or device mockup, watermark label, rotation, opacity, perspective tilt, scale), the drawn
// annotations and the photo filter's colour matrix over the whole canvas. The output depends on the design
// alone; the instance only keeps caches of expensive intermediate pictures keyed by their inputs, so it is
// not shared between threads (each thread renders with its own instance). A copy shares the pictures
// its caches hold (decoded media levels, shadow masks, labels, padded photos), as QImage shares pixels:
// threads that render bands of one design each take a copy of a renderer that has drawn it once
// (`prepareBands`), so the band renderers own no more than their band's pixels.
class DesignRenderer {
public:
    DesignRenderer();

    // The whole canvas at `pixelRatio` device pixels per logical pixel, filter applied.
    QImage renderCanvas(const Design &design, double pixelRatio);

    // The part `region` (canvas logical coordinates) of the whole canvas at `scale`: what the on-screen
    // canvas shows when it is zoomed in.
    QImage renderCanvasRegion(const Design &design, const QRectF &region, double scale);
    // The same into `target`, whose pixels are all painted: as many rows and columns as it has, from
    // the region's top left corner on. Bands reuse one picture this way instead of allocating their own.
    void renderCanvasRegion(const Design &design, const QRectF &region, double scale, QImage &target);

    // Makes what every band of the whole canvas at `scale` draws from (media levels, shadow masks,
    // label, padded background picture, the drawn objects' bounds, the image group's layout) by
    // rendering one row of it, so that copies of this renderer share them. The layout is kept for this
    // very `design` object, which must not change while the bands render: the layout measures the
    // watermark's text, and fonts loaded again on every band's thread cost time and memory.
    void prepareBands(const Design &design, double scale);

    // The part of the canvas an export renders (logical coordinates): the whole canvas; with the
    // background hidden, the image group with its margin and every drawn object that reaches beyond it,
    // within the canvas. Empty when a hidden background leaves nothing to show.
    static QRectF exportArea(const Design &design);

    // The image group alone (image box, shadow and watermark with their margin) on transparent pixels,
    // without the filter or the annotations. Null when there is no visible media.
    QImage renderImageGroup(const Design &design, double pixelRatio);

    // The image group's content in its local coordinates, before the group's rotation, opacity, tilt and
    // scale, in two parts the screen keeps as layers: the image box's drop shadow, and the box itself
    // (frame and rounded image, or the device mockup with its own shadow) with the watermark label.
    // Painted in that order they are what an export paints; `localScale` is the painter's device pixels
    // per local unit.
    enum class GroupPart { Shadow, Box };
    void paintGroupPart(QPainter &painter, const Design &design, const ImageGroupLayout &layout,
                        double localScale, GroupPart part);
    // The local rectangle a part can cover, and the whole content's: the box, its shadows and the label.
    static QRectF groupPartBounds(const Design &design, const ImageGroupLayout &layout, GroupPart part);
    static QRectF groupContentBounds(const Design &design, const ImageGroupLayout &layout);
    // A local rectangle the box part covers with opaque pixels whatever lies under it (empty when there
    // is none): the shadow beneath it never shows.
    QRectF opaqueBoxInterior(const Design &design, const ImageGroupLayout &layout);

    // The canvas outside the background's frame (the border, and the corners its rounding leaves out), in
    // canvas coordinates: where the image group is never seen. Empty when the background is hidden or
    // has neither a border nor rounded corners.
    static QPainterPath frameOutside(const Design &design);
    // A rectangle of the canvas that frameOutside does not reach, with a pixel to spare: what lies
    // wholly inside it needs nothing of the frame put back. Empty when the frame leaves no such room.
    static QRectF frameClear(const Design &design);

    // The background layer of the whole canvas at `scale`, painted once per set of inputs; null when the
    // design has no background to paint or when the layer would be larger than any screen
    // (`tooLarge` then tells which).
    const QImage *backgroundLayer(const Design &design, double scale, bool *tooLarge = nullptr);

    // On, an image box drawn under a transformation that only scales and moves it (the screen's layers)
    // has the picture within its rounded corners drawn as an image rather than filled with a texture
    // brush: the same samples up to a level of rounding, several times faster. Off (the default), the
    // whole shape is filled with the brush, as an export does.
    void setImageInteriorDrawn(bool on) { m_imageInteriorDrawn = on; }

    // On, a background layer that differs from a kept one in the corners' radius alone, or in the
    // border's width alone, is painted again only at its corners or edges (the screen's sliders). A
    // gradient then may differ from a whole paint by a level here and there, where QPainter's spans begin
    // elsewhere; exports keep this off and are painted whole.
    void setBackgroundEdgesRepainted(bool on) { m_backgroundEdgesRepainted = on; }

    // Resolutions of intermediate pictures are rounded up to a power of two in `stepsPerOctave` steps
    // (quarter powers unless said otherwise), so that a slider moving a little does not make them again.
    // Not positive: 1.
    static double quantizedScale(double scale, int stepsPerOctave = 4);

    // Pixel size of a logical size at a pixel ratio. Rounds up, allowing for the binary fractions of
    // ratios such as 1.1.
    static QSize pixelSize(const QSizeF &logical, double pixelRatio);

    // How many times the expensive intermediates were made; lets tests and benchmarks see the caches
    // work.
    struct Statistics {
        int shadowBlurs = 0;
        int backgroundPaints = 0;
        int backgroundEdgeRepaints = 0; // background layers brought up to date at their corners or edges
        int labelRenders = 0;
        int mediaLevels = 0;
        int deviceShadows = 0;
    };
    const Statistics &statistics() const { return m_statistics; }

private:
    using BackgroundKey = RendererCache::BackgroundKey;
    using ShadowKey = RendererCache::ShadowKey;
    using ShadowMask = RendererCache::ShadowMask;
    using TintKey = RendererCache::TintKey;
    using LabelKey = RendererCache::LabelKey;
    using DeviceShadowKey = RendererCache::DeviceShadowKey;

    void paintCanvasContent(QPainter &painter, const Design &design, double scale);
    void paintBackground(QPainter &painter, const Design &design, double scale);
    void paintBackgroundLayer(QPainter &painter, const Design &design);
    // Paints the background again over the frame's area (frameOutside), over whatever the group put
    // there.
    void restoreFrame(QPainter &painter, const Design &design, double scale);
    const QImage *repaintBackgroundEdges(const BackgroundKey &key, const Design &design, double scale);
    void paintImageGroup(QPainter &painter, const Design &design, const ImageGroupLayout &layout,
                         double scale);
    void paintGroupContent(QPainter &painter, const Design &design, const ImageGroupLayout &layout,
                           double localScale);
    void paintShadow(QPainter &painter, const Design &design, const ImageGroupLayout &layout,
                     double localScale);
    void paintImage(QPainter &painter, const Design &design, const ImageGroupLayout &layout,
                    double localScale);
    // The device mockup with the image on its screen, in place of the plain image box.
    void paintDeviceMockup(QPainter &painter, const Design &design, const ImageGroupLayout &layout,
                           double localScale);
    void paintDeviceShadow(QPainter &painter, const Device &device, double frameScale);
    void paintWatermark(QPainter &painter, const Design &design, const ImageGroupLayout &layout,
                        double localScale);
    // The drawing layer's objects: over the image group, under the filter.
    void paintAnnotations(QPainter &painter, const Design &design);

    const ShadowMask &shadowMask(const ShadowKey &key);
    struct MediaTexture {
        QSize size;            // of the level, without the padding
        const QImage &texture; // the level with a border of repeated edge pixels
    };
    MediaTexture mediaLevel(const QImage &media, double wantedScale);
    // Whether every pixel of the picture is opaque; remembered for the last picture asked about.
    bool mediaIsOpaque(const QImage &media);

    Console m_console{QStringLiteral("DesignRenderer")};
    Statistics m_statistics;
    SmallCache<BackgroundKey, QImage> m_backgrounds;
    // The background picture with a border of repeated edge pixels, by the picture's cache key: a
    // background slider repaints the layer at every step, and copying a large photo each time would cost
    // more than the painting.
    SmallCache<qint64, QImage, 1> m_paddedBackgrounds;
    SmallCache<ShadowKey, ShadowMask> m_shadowMasks;
    SmallCache<TintKey, QImage> m_tintedShadows;
    SmallCache<LabelKey, QImage> m_labels;
    SmallCache<DeviceShadowKey, ShadowMask> m_deviceShadows;
    // Halved copies of the media (level 0 is the media itself, premultiplied) so that drawing it much
    // smaller samples a nearby level instead of skipping most source pixels.
    qint64 m_mediaKey = 0;
    std::vector<QImage> m_mediaLevels;
    std::vector<QImage> m_mediaTextures;
    bool m_imageInteriorDrawn = false;
    bool m_backgroundEdgesRepainted = false;
    qint64 m_opaqueKey = 0;
    bool m_opaque = false;
    // Where each drawn object can paint, in canvas coordinates, for the list they were measured for
    // (compared by value; a copy of the design's list compares in constant time): a band paints only
    // the objects that reach it.
    AnnotationList m_annotationKey;
    std::vector<QRectF> m_annotationBounds;
    const Design *m_preparedDesign = nullptr;
    ImageGroupLayout m_preparedLayout;
};

} // namespace vellumo
