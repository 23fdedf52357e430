#include "AnnotationPainter.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace vellumo::AnnotationPainter {

namespace {

// Qt fills a wide stroke as one outline; where a freehand stroke crosses itself, the cost of that fill
// grows with every crossing, to seconds for a few thousand long segments (pieces of 16 points still
// cost milliseconds a point). Each segment drawn on its own costs what its pixels cost, and its round
// caps make the round joins. Segments that cannot reach the target's pixels (an export paints in bands)
// are passed over.
void drawSegments(QPainter &painter, const QList<QPointF> &points, double reach)
{
    const QTransform toDevice = painter.transform();
    const QPaintDevice *device = painter.device();
    const QRectF target = device ? QRectF(0, 0, device->width(), device->height()) : QRectF();
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        if (!target.isEmpty()) {
            // Built by hand: QRectF::united passes over rectangles of no size, which a segment's ends are.
            const QPointF &a = points.at(i), &b = points.at(i + 1);
            const QPointF low(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
            const QPointF high(std::max(a.x(), b.x()), std::max(a.y(), b.y()));
            const QRectF bounds(low - QPointF(reach, reach), high + QPointF(reach, reach));
            if (!toDevice.mapRect(bounds).intersects(target))
                continue;
        }
        painter.drawPolyline(points.constData() + i, 2);
    }
}

// A freehand stroke, segment by segment. An opaque colour covers the same pixels however the stroke is
// cut; a translucent one is drawn opaque into a layer over the part of the target the stroke reaches,
// then laid on once with the colour's alpha, so that where segments meet or cross nothing is painted
// twice.
void paintLongStroke(QPainter &painter, const Annotation &object, const QPen &pen, const QRect &reached)
{
    painter.save();
    if (pen.color().alpha() == 255) {
        painter.setTransform(AnnotationGeometry::matrix(object), true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        drawSegments(painter, object.points, pen.widthF() / 2 + 1);
        painter.restore();
        return;
    }
    QImage layer(reached.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) {
        painter.restore();
        return;
    }
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHints(painter.renderHints());
        p.setTransform(AnnotationGeometry::matrix(object) * painter.transform() *
                       QTransform::fromTranslate(-reached.x(), -reached.y()));
        QPen opaque = pen;
        QColor color = pen.color();
        color.setAlpha(255);
        opaque.setColor(color);
        p.setPen(opaque);
        drawSegments(p, object.points, pen.widthF() / 2 + 1);
    }
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * pen.color().alphaF());
    painter.drawImage(reached.topLeft(), layer);
    painter.restore();
}

} // namespace

void paint(QPainter &painter, const Annotation &object)
{
    const QPainterPath path = AnnotationGeometry::shapePath(object);
    if (path.isEmpty())
        return;
    // An export renders in bands, each painting every object: an object that cannot reach this band's
    // pixels is not stroked at all.
    QRect onDevice;
    if (const QPaintDevice *device = painter.device()) {
        const QRectF reached = AnnotationGeometry::paintedBounds(object, path, painter.transform());
        const QRectF deviceRect(0, 0, device->width(), device->height());
        if (!reached.intersects(deviceRect))
            return;
        onDevice = reached.intersected(deviceRect).toAlignedRect();
    }
    if (object.kind == AnnotationKind::Freehand && object.points.size() > 1 && object.paint.width > 0 &&
        !onDevice.isEmpty()) {
        paintLongStroke(
            painter, object,
            QPen(object.paint.color, object.paint.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
            onDevice);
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
