#pragma once

#include "render/Design.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace vellumo {

// The whole canvas rendered as horizontal bands on several threads at once. Every band renderer is a
// copy of one that drew the design once, so they share the decoded media, the shadow masks and the
// label, and each owns only its band's pixels. Stacked top to bottom the bands are the picture
// DesignRenderer::renderCanvas gives.
//
// An export (`encodePng`) streams: each thread renders a band into a picture it keeps from band to band,
// the filter is applied, the band's rows are filtered and compressed (PngWriter::BandEncoder), and the
// compressed stream is joined to the file in order, so the output's pixels are never in memory at once.
// The bands have a fixed height for a given width, whatever the number of threads: a picture's bytes do
// not depend on the processors it was made on.
class BandedRender {
public:
    // Pictures of fewer device pixels are painted whole, on one thread (then compressed in bands): below
    // this size the renderer draws the background from a cached picture whose interpolated bottom row
    // differs by one level when a band is offset.
    static constexpr double minimumPixels = 9.0e6;
    // About this many bytes of pixels in a band: small enough that bands in flight on every processor
    // cost little memory, large enough that painting a band costs more than setting it up.
    static constexpr qint64 bandBytes = qint64(512) << 10;
    // Rows of a band of a picture this wide (the last band may have fewer).
    static int bandRows(int width);

    struct Options {
        int threads = 0; // 0: every processor
        // Bytes the threads' band buffers may take together; fewer threads run when it holds fewer. -1:
        // a quarter of what MemoryBudget::available() reports, at most 256 MiB.
        qint64 bandMemory = -1;
        // Bytes the whole render may take; -1: what MemoryBudget::available() reports.
        qint64 memoryLimit = -1;
    };
    struct Encoded {
        QByteArray png; // empty on failure
        QString error;
        bool outOfMemory = false; // the error is that memory ran out, or would have
        int threads = 0;          // threads that rendered bands
    };
    // Renders and encodes what an export shows as PNG: the whole canvas, in bands. The memory the render
    // needs beyond what is already allocated (the band buffers of one thread, the padded media and
    // background picture) is checked against the limit before any band starts. With the background
    // hidden, DesignRenderer::exportArea alone, rendered whole and then encoded on `threads` threads.
    static Encoded encodePng(const Design &design, double pixelRatio, const Options &options);

    // The memory a render of `design` at `pixelRatio` needs beyond its inputs with one thread, in bytes.
    static qint64 memoryNeeded(const Design &design, double pixelRatio);

    // The bands as pictures, `bands` of them (at least 1; one for small or short pictures). Empty when
    // there is nothing to render. For tests and benchmarks that look at the bands.
    static QList<QImage> renderCanvas(const Design &design, double pixelRatio, int bands);

    // One picture from the bands (tests and callers that need a QImage).
    static QImage join(const QList<QImage> &bands);
};

} // namespace vellumo
