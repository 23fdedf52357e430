#include "AnnotationEraser.h"

#include <algorithm>
#include <cmath>

namespace vellumo::AnnotationEraser {

namespace {
double pointSegmentDistance(QPointF p, const QLineF &s)
{
    const QPointF d = s.p2() - s.p1();
    const double length2 = QPointF::dotProduct(d, d);
    double t = length2 > 0 ? QPointF::dotProduct(p - s.p1(), d) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = s.p1() + t * d;
    return QLineF(p, nearest).length();
}

// The stroke's points on the canvas, with points added along long segments so that no stretch of the
// stroke can pass under the brush between two points.
QList<QPointF> densePoints(const Annotation &stroke, double spacing)
{
    const QTransform m = AnnotationGeometry::matrix(stroke);
    QList<QPointF> out;
    out.reserve(stroke.points.size());
    for (qsizetype i = 0; i < stroke.points.size(); ++i) {
        const QPointF p = m.map(stroke.points.at(i));
        if (i > 0) {
            const QPointF from = out.back();
            const int steps = int(std::ceil(QLineF(from, p).length() / spacing));
            for (int s = 1; s < steps; ++s)
                out.append(from + (p - from) * (double(s) / steps));
        }
        out.append(p);
    }
    return out;
}
} // namespace

double segmentDistance(const QLineF &a, const QLineF &b)
{
    if (a.intersects(b, nullptr) == QLineF::BoundedIntersection)
        return 0;
    return std::min({pointSegmentDistance(a.p1(), b), pointSegmentDistance(a.p2(), b),
                     pointSegmentDistance(b.p1(), a), pointSegmentDistance(b.p2(), a)});
}

AnnotationList erase(const AnnotationList &objects, const QLineF &path, double radius,
                     const std::function<quint64()> &newId, bool *changed)
{
    if (changed)
        *changed = false;
    AnnotationList result;
    bool touchedAny = false;
    for (qsizetype index = 0; index < objects.size(); ++index) {
        const Annotation &stroke = objects.at(index);
        if (stroke.kind != AnnotationKind::Freehand || stroke.points.isEmpty()) {
            if (touchedAny)
                result.append(stroke);
            continue;
        }
        const double scale = std::max(stroke.transform.scale, 1e-6);
        const double width = stroke.paint.width * scale;
        const double reach = radius + width / 2;
        // Cheap test first: does the brush come near the stroke's box at all?
        const QRectF box = AnnotationGeometry::matrix(stroke)
                               .mapRect(AnnotationGeometry::localBounds(stroke))
                               .adjusted(-reach, -reach, reach, reach);
        // Widened a little: a straight vertical or horizontal pass has an empty box, which meets nothing.
        const QRectF brush = QRectF(path.p1(), path.p2()).normalized().adjusted(-1, -1, 1, 1);
        bool touched = box.intersects(brush);
        QList<QPointF> dense;
        if (touched) {
            dense = densePoints(stroke, std::max(0.5, reach / 2));
            touched = std::any_of(dense.cbegin(), dense.cend(),
                                  [&](QPointF p) { return pointSegmentDistance(p, path) < reach; });
        }
        if (!touched) {
            if (touchedAny)
                result.append(stroke);
            continue;
        }
        if (!touchedAny) {
            touchedAny = true;
            result = objects.mid(0, index);
        }
        // Split into the runs of points the brush did not reach; each run becomes a stroke of its own.
        Annotation piece;
        piece.kind = AnnotationKind::Freehand;
        piece.paint = stroke.paint;
        piece.paint.width = width;
        auto flush = [&] {
            if (!piece.points.isEmpty()) {
                piece.id = newId();
                result.append(piece);
            }
            piece.points.clear();
        };
        for (const QPointF &p : std::as_const(dense)) {
            if (pointSegmentDistance(p, path) < reach)
                flush();
            else
                piece.points.append(p);
        }
        flush();
    }
    if (!touchedAny)
        return objects;
    if (changed)
        *changed = true;
    return result;
}

} // namespace vellumo::AnnotationEraser
