#pragma once

#include "Annotation.h"

#include <QLineF>

#include <functional>

namespace vellumo {

// The eraser: it takes away the parts of freehand strokes that a round brush of `radius` passes over on
// its way along `path` (canvas coordinates), and leaves everything else alone. What is left of a stroke
// stays a vector stroke: its points are split into the pieces outside the brush, each a new stroke with
// the old paint (the old transform is applied to the points of the pieces, so they stay where they were
// seen).
namespace AnnotationEraser {
// `newId` numbers the pieces. Returns the list unchanged (sharing its data) when nothing was touched.
AnnotationList erase(const AnnotationList &objects, const QLineF &path, double radius,
                     const std::function<quint64()> &newId, bool *changed = nullptr);
// The nearest distance between two segments.
double segmentDistance(const QLineF &a, const QLineF &b);
} // namespace AnnotationEraser

} // namespace vellumo
