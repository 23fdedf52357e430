#pragma once

#include "Design.h"
#include "DesignRenderer.h"

#include <QImage>
#include <QRectF>
#include <QTransform>

#include <vector>

namespace vellumo {

// The on-screen canvas's frames. Each frame shows what DesignRenderer::renderCanvasRegion paints for the
// same design, but is put together from layers kept at display resolution: the background, the image
// group's content in its own coordinates (shadow, frame, rounded image or device mockup, watermark) and
// the drawn objects. A slider that only moves or turns the group (rotation, tilt, scale, opacity,
// alignment) re-composes the kept group layer under its new transform; the filter is one pass over the
// finished frame; drawing a new object paints only that object onto the kept layer. All painting is
// DesignRenderer's, so the screen cannot show anything an export would not contain; the layers only
// resample it once more (tests/render/tst_screenrender bounds the difference).
class ScreenRenderer {
public:
    // The part `region` (canvas logical coordinates, inside the canvas) of the canvas at `scale` device
    // pixels per logical pixel, photo filter applied. The returned image is the renderer's frame buffer,
    // reused by the next call: copy it (a shallow QImage copy is enough) to keep it.
    const QImage &render(const Design &design, const QRectF &region, double scale);

    // How many times each layer was made; lets tests and benchmarks see the layers kept.
    struct Statistics {
        int boxLayers = 0;
        int groupLayers = 0;
        int cornerRepaints = 0;   // of the above, layers whose corners alone were painted again
        int annotationLayers = 0; // painted from the first object
        int annotationsAdded = 0; // objects painted onto a kept layer
        int directFrames = 0;     // frames painted without layers (zoomed in beyond the kept layers)
        int frameBuffers = 0;     // frame buffers allocated
    };
    const Statistics &statistics() const { return m_statistics; }
    DesignRenderer &renderer() { return m_renderer; }

    ScreenRenderer();

private:
    // Brings the group's layers up to date; false when no group is drawn.
    bool prepareGroup(const Design &design, const QRectF &region, double scale, QTransform *toFrame);
    // Brings the layer of drawn objects up to date; false when there are none.
    bool prepareAnnotations(const Design &design, const QRectF &region, double scale, QSize size);

    DesignRenderer m_renderer;
    Statistics m_statistics;
    // Two frame buffers: the scene graph may still hold the last frame while the next one is drawn.
    QImage m_frames[2];
    int m_current = 0;
    // Pictures over each band of rows of a frame buffer, kept with it so that their paint engines are
    // made once.
    std::vector<QImage> m_bands[2];

    // The group's layers on one pixel grid of `resolution` pixels per local unit: the box (frame, image or
    // mockup, label) and the group (the shadow with the box over it), each with the local rectangle it
    // covers in whole pixels of that grid, and what it was painted from.
    double m_groupResolution = 0;
    Design m_boxDrawn;
    QImage m_box; // over m_boxStorage's pixels
    QImage m_boxStorage;
    QRectF m_boxLabel;      // the watermark label's local rectangle it holds
    double m_boxRadius = 0; // the corners' radius in local units
    QRect m_boxPixels;
    Design m_groupDrawn;
    QImage m_group; // over m_groupStorage's pixels
    QImage m_groupStorage;
    QRect m_groupPixels;

    // The drawn objects at the frame's resolution and placement.
    AnnotationList m_annotationsDrawn;
    QRectF m_annotationRegion;
    double m_annotationScale = 0;
    QImage m_annotations;
};

} // namespace vellumo
