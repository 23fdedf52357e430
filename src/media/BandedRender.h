#pragma once

#include "render/Design.h"

#include <QImage>
#include <QList>

namespace vellumo {

// The whole canvas rendered as horizontal bands on several threads at once, each band by its own
// DesignRenderer: an export renders in about half the time on two cores. Stacked top to bottom the bands
// are the picture DesignRenderer::renderCanvas gives; PngWriter encodes them without joining them.
class BandedRender {
public:
    // Pictures of fewer device pixels render whole, on one thread.
    static constexpr double minimumPixels = 9.0e6;

    // `bands` threads (at least 1; one for small or short pictures). Empty when there is nothing to
    // render.
    static QList<QImage> renderCanvas(const Design &design, double pixelRatio, int bands);

    // One picture from the bands (tests and callers that need a QImage).
    static QImage join(const QList<QImage> &bands);
};

} // namespace vellumo
