#include "AnnotationPainter.h"

#include <QPainter>

namespace vellumo::AnnotationPainter {

void paint(QPainter &painter, const Annotation &object)
{
    const QPainterPath path = AnnotationGeometry::shapePath(object);
    if (path.isEmpty())
        return;
    painter.save();
    painter.setTransform(AnnotationGeometry::matrix(object), true);
    if (object.kind == AnnotationKind::Text) {
        painter.fillPath(path, object.textStyle.color);
    } else {
        QPen pen(object.paint.color, object.paint.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(object.paint.width > 0 ? pen : QPen(Qt::NoPen));
        painter.setBrush(object.isClosedShape() && object.paint.fill ? QBrush(object.paint.color)
                                                                     : QBrush(Qt::NoBrush));
        painter.drawPath(path);
    }
    painter.restore();
}

void paintAll(QPainter &painter, const AnnotationList &objects)
{
    if (objects.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const Annotation &object : objects)
        paint(painter, object);
    painter.restore();
}

} // namespace vellumo::AnnotationPainter
