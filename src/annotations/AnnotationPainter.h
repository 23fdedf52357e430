#pragma once

#include "Annotation.h"

class QPainter;

namespace vellumo {

// Draws drawn objects as vectors with QPainter, in canvas coordinates: the caller's transform decides the
// pixel ratio, so an export at any quality gets sharp edges. The one drawing of annotations for the
// screen, the export and the command line.
namespace AnnotationPainter {
void paint(QPainter &painter, const Annotation &object);
// In list order: later objects lie on top.
void paintAll(QPainter &painter, const AnnotationList &objects);
} // namespace AnnotationPainter

} // namespace vellumo
