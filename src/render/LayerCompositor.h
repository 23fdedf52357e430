#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTransform>

#include <functional>

class QPainter;

namespace vellumo {

// Puts finished layers (Format_ARGB32_Premultiplied) together into an on-screen frame, band of rows by
// band of rows. QPainter hands every fill of more than about a hundred spans to the global thread pool
// and waits for it, which on a busy machine costs more than the fill itself; a band of a few rows keeps
// each fill on the thread that paints the band, and running the whole frame band by band keeps its rows
// in the cache from the first layer to the filter.
namespace LayerCompositor {

// Rows per band: few enough that a transformed or antialiased fill of a band stays under QPainter's
// threshold for handing it to the pool.
inline constexpr int bandRows = 16;

// The functions below work on one band: `band` is a picture over rows `top` .. `top` + height - 1 of the
// frame, and positions are the frame's.

// Copies `source`, shifted by `sourceOffset` (frame pixel (x, y) takes source pixel (x, y) +
// `sourceOffset`), into the band without blending; pixels outside `source` become transparent.
void copyRows(QImage &band, int top, const QImage &source, QPoint sourceOffset);

// Source-over of `layer`, untransformed, with its pixel (0, 0) on frame pixel `at`, times `opacity`.
void drawOverRows(QImage &band, int top, const QImage &layer, QPoint at, double opacity = 1.0);

// Source-over of `layer` through a projective map from layer pixel coordinates to frame pixel
// coordinates, times `opacity`. Each frame pixel's centre is mapped back into the layer and sampled
// bilinearly in 256ths of a pixel, pixels outside the layer counting as transparent; frame pixels that
// would see the layer from behind are left alone. For tilted layers: QPainter's projective path (a
// generic fetch per pixel) takes about twice as long; its affine paths are faster than this one.
void drawTransformedRows(QImage &band, int top, const QImage &layer, const QTransform &layerToTarget,
                         double opacity = 1.0);

// Source-over of `layer` through an affine map from layer pixel coordinates to target pixel coordinates,
// sampled bilinearly (QPainter's smooth transformation), times `opacity`, by a painter on a band whose
// coordinates are the frame's.
void paintTransformed(QPainter &painter, const QImage &layer, const QTransform &layerToTarget,
                      double opacity);

// The target rows `layer` can reach through `layerToTarget` (all of them when part of it would lie
// behind the viewer).
QRect reachedRows(const QImage &layer, const QTransform &layerToTarget, const QRect &targetRect);

// Calls `work(band)` for bands 0 .. count - 1, on the calling thread and, for `count` of `helpFrom` or
// more, on one thread of the global pool too, each band once. The calling thread never waits for a band
// nobody has started: it takes the next band itself, and waits at the end only for a band the helper is
// still painting.
void forEachBand(int count, const std::function<void(int)> &work, int helpFrom = 8);

// Calls `paint` once per band of `target`'s rows (of the rows of `area` only, when given) with a painter
// on that band whose coordinates are the target's, and the band's rectangle in them. For layers painted
// from a few large shapes; many small shapes are cheaper painted once.
void paintInBands(QImage &target, const std::function<void(QPainter &, const QRect &)> &paint,
                  const QRect &area = QRect());

// Points `layer` at a transparent-or-not (its pixels are left as they were) picture of `size` whose pixels
// live in `storage`, which only grows. A slider that repaints a layer at every frame, often at a slightly
// different size (a frame's width, a shadow's reach), then writes into pages already in use instead of
// faulting in fresh ones, which costs more than painting them. `layer` is valid until `storage` grows.
void reuseStorage(QImage &layer, QImage &storage, QSize size);

} // namespace LayerCompositor

} // namespace vellumo
