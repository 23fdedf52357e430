#include "AnnotationPainter.h"

#include <QPaintDevice>
#include <QPainter>

namespace vellumo::AnnotationPainter {

void paint(QPainter &painter, const Annotation &object)
{
    const QPainterPath path = AnnotationGeometry::shapePath(object);
    if (path.isEmpty())
        return;
    // An export renders in bands, each painting every object: an object that cannot reach this band's
    // pixels is not stroked at all. The pen reaches half its width beyond the path (round caps and joins).
    if (const QPaintDevice *device = painter.device()) {
        const QRectF reached = painter.transform().mapRect(AnnotationGeometry::paintedBounds(object));
        if (!reached.intersects(QRectF(0, 0, device->width(), device->height())))
            return;
    }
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
