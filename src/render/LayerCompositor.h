#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTransform>

#include <functional>

class QPainter;

namespace vellumo {

// Puts finished layers (Format_ARGB32_Premultiplied) together into an on-screen frame, on the calling
// thread alone. QPainter hands every large fill to the global thread pool and waits for it, which on a
// busy machine costs more than the fill itself; so copies and untransformed blends are plain loops here,
// and a transformed layer is painted through QPainter in bands of rows short enough to stay on this
// thread.
namespace LayerCompositor {

// Copies the pixels of `source` starting at `sourceOffset` over the whole of `target` (no blending);
// target pixels that fall outside `source` become transparent.
void copy(QImage &target, const QImage &source, QPoint sourceOffset);

// Source-over of `layer` drawn untransformed with its pixel (0, 0) on target pixel `at`.
void drawOver(QImage &target, const QImage &layer, QPoint at);

// Source-over of `layer` through a projective map from layer pixel coordinates to target pixel
// coordinates, sampled bilinearly (QPainter's smooth transformation), times `opacity` (0..1). A map that
// is a whole-pixel translation blends the pixels without resampling.
void drawTransformed(QImage &target, const QImage &layer, const QTransform &layerToTarget, double opacity);

// Calls `paint` once for each band of rows of `target`, with a painter on that band whose coordinates are
// the target's, so that what it paints stays on the calling thread. For layers painted from a few large
// shapes; many small shapes are cheaper painted once.
void paintInBands(QImage &target, const std::function<void(QPainter &)> &paint);

} // namespace LayerCompositor

} // namespace vellumo
