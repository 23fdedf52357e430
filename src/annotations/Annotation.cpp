/*
 * Turns an annotation's points, text and transform into bounds, outlines and hit tests. Bounds and
 * paths are built in the object's own coordinates, before its transform; matrix() then carries
 * them to the canvas, and hits() takes a canvas point back through the inverse. The pivot is the
 * centre of localBounds(), so a change to the points or the text can shift the whole drawn object.
 */
#include "Annotation.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace vellumo::AnnotationGeometry {

namespace {
// Text is measured at a fixed pixel size and scaled: QFont takes whole pixel sizes only, and a scaled
// outline keeps fractional sizes exact.
constexpr int referencePixelSize = 100;

// An empty text yields one empty line and a trailing newline adds another, so the list is never
// empty.
QStringList textLines(const Annotation &object)
{
    return object.text.split(QLatin1Char('\n'));
}

QRectF pointBounds(const QList<QPointF> &points)
{
    if (points.isEmpty())
        return {};
    double left = points.front().x(), right = left, top = points.front().y(), bottom = top;
    for (const QPointF &p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The first point is the top left corner. At size 24 the factor is 0.24, so an advance of 50
// becomes 12 wide.
QRectF textBounds(const Annotation &object)
{
    const QFont f = font(object.textStyle);
    const QFontMetricsF metrics(f);
    const double factor = object.textStyle.size / referencePixelSize;
    double width = 0;
    const QStringList lines = textLines(object);
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const QPointF origin = object.points.isEmpty() ? QPointF() : object.points.front();
    // An empty text still has the height of one line and a caret's width, so it can be seen and hit.
    return QRectF(origin, QSizeF(std::max(width * factor, object.textStyle.size * 0.1),
                                 metrics.lineSpacing() * factor * lines.size()));
}
} // namespace

// Leaves out the style's size: callers must scale what they measure or outline by size /
// referencePixelSize.
QFont font(const AnnotationTextStyle &style)
{
    QFont f(style.family);
    f.setPixelSize(referencePixelSize);
    f.setWeight(QFont::Weight(std::clamp(style.weight, 100, 900)));
    f.setItalic(style.italic);
    return f;
}

QRectF localBounds(const Annotation &object)
{
    if (object.kind == AnnotationKind::Text)
        return textBounds(object);
    return pointBounds(object.points);
}

// With points (0,0) and (10,0) and scale 2 alone, c is (5,0), so the ends land on (-5,0) and
// (15,0).
QTransform matrix(const Annotation &object)
{
    const QPointF c = localBounds(object).center();
    const AnnotationTransform &t = object.transform;
    // Row vectors: the first step stands first.
    return QTransform::fromTranslate(-c.x(), -c.y()) * QTransform::fromScale(t.scale, t.scale) *
           QTransform().rotateRadians(t.rotation) *
           QTransform::fromTranslate(c.x() + t.translation.x(), c.y() + t.translation.y());
}

// Scale and turn leave the pivot in place, so the translation alone moves it.
QPointF center(const Annotation &object)
{
    return localBounds(object).center() + object.transform.translation;
}

QPainterPath arrowHead(QPointF from, QPointF tip, double strokeWidth)
{
    QPainterPath head;
    const QLineF shaft(tip, from);
    // Without a length the shaft has no direction to turn the barbs from.
    if (shaft.length() <= 0)
        return head;
    // Width 6 gives barbs of 18; below width 4 they stay at 12, so thin arrows keep a visible
    // head.
    const double length = std::max(12.0, strokeWidth * 3);
    for (const double turn : {-28.0, 28.0}) {
        QLineF side = QLineF::fromPolar(length, shaft.angle() + turn).translated(tip);
        head.moveTo(tip);
        head.lineTo(side.p2());
    }
    return head;
}

QPainterPath shapePath(const Annotation &object)
{
    QPainterPath path;
    const QList<QPointF> &p = object.points;
    if (p.isEmpty())
        return path;
    const QPointF first = p.front(), last = p.back();
    switch (object.kind) {
    case AnnotationKind::Freehand:
        path.moveTo(first);
        if (p.size() == 1) {
            // A single press leaves a dot: a zero-length segment drawn with round caps.
            path.lineTo(first);
            break;
        }
        for (qsizetype i = 1; i < p.size(); ++i)
            path.lineTo(p.at(i));
        break;
    case AnnotationKind::Line:
        path.moveTo(first);
        path.lineTo(last);
        break;
    case AnnotationKind::Arrow:
        path.moveTo(first);
        path.lineTo(last);
        path.addPath(arrowHead(first, last, object.paint.width));
        break;
    case AnnotationKind::DoubleArrow:
        path.moveTo(first);
        path.lineTo(last);
        path.addPath(arrowHead(first, last, object.paint.width));
        path.addPath(arrowHead(last, first, object.paint.width));
        break;
    case AnnotationKind::Rectangle:
        // The last point may lie left of or above the first, which would give a negative width or
        // height.
        path.addRect(QRectF(first, last).normalized());
        break;
    case AnnotationKind::Oval:
        path.addEllipse(QRectF(first, last).normalized());
        break;
    case AnnotationKind::Text: {
        const QFont f = font(object.textStyle);
        const QFontMetricsF metrics(f);
        const QStringList lines = textLines(object);
        QPainterPath text;
        // addText() takes the baseline, so the ascent puts the top of the first line at the
        // anchor, in line with textBounds().
        for (qsizetype i = 0; i < lines.size(); ++i)
            text.addText(QPointF(0, metrics.ascent() + i * metrics.lineSpacing()), f, lines.at(i));
        const double factor = object.textStyle.size / referencePixelSize;
        // Scaling comes first. The other way round the anchor would shrink too: at size 50,
        // (10,20) would become (5,10).
        path = (QTransform::fromScale(factor, factor) * QTransform::fromTranslate(first.x(), first.y()))
                   .map(text);
        break;
    }
    }
    return path;
}

QPainterPath hitArea(const Annotation &object, double tolerance)
{
    if (object.kind == AnnotationKind::Text) {
        QPainterPath box;
        box.addRect(localBounds(object).adjusted(-tolerance, -tolerance, tolerance, tolerance));
        return box;
    }
    QPainterPathStroker stroker;
    // The stroke reaches half its width to each side: width 6 with tolerance 4 gives 8, so 4 each
    // way.
    stroker.setWidth(std::max(object.paint.width, 2 * tolerance));
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath path = shapePath(object);
    QPainterPath area = stroker.createStroke(path);
    // An unfilled shape is hit on its outline only.
    if (object.isClosedShape() && object.paint.fill)
        area = area.united(path);
    return area;
}

bool hits(const Annotation &object, QPointF canvasPoint, double tolerance)
{
    bool invertible = false;
    const QTransform toLocal = matrix(object).inverted(&invertible);
    if (!invertible)
        return false;
    // The test runs in local units, so a canvas tolerance of 4 becomes 2 at scale 2. The floor
    // keeps the division finite.
    const double scale = std::max(object.transform.scale, 1e-6);
    return hitArea(object, tolerance / scale).contains(toLocal.map(canvasPoint));
}

QPolygonF frame(const Annotation &object, double padding)
{
    const double scale = std::max(object.transform.scale, 1e-6);
    const double stroke = object.kind == AnnotationKind::Text ? 0 : object.paint.width / 2;
    // The padding is in canvas units, while the stroke grows with the object: width 6, padding 4
    // and scale 2 give 3 + 2 = 5 local, 10 on the canvas.
    const double pad = stroke + padding / scale;
    return matrix(object).map(QPolygonF(localBounds(object).adjusted(-pad, -pad, pad, pad)));
}

QRectF paintedBounds(const Annotation &object)
{
    const QPainterPath path = shapePath(object);
    if (path.isEmpty())
        return {};
    return paintedBounds(object, path, QTransform());
}

QRectF paintedBounds(const Annotation &object, const QPainterPath &shape, const QTransform &view)
{
    // The pen reaches half its width beyond the path (round caps and joins); a pixel for antialiasing.
    const double reach = object.kind == AnnotationKind::Text ? 1.0 : object.paint.width / 2 + 1.0;
    // The control points enclose the curves, so this rectangle may be too large for an oval but
    // does not cut it.
    return (matrix(object) * view).mapRect(shape.controlPointRect().adjusted(-reach, -reach, reach, reach));
}

Annotation moved(const Annotation &object, const QTransform &move)
{
    // matrix() is: about the centre c, scale s and turn r, then to c + t. Followed by the move (k, q, b):
    // about c, scale s k and turn r + q, then to move(c + t). The drawn points, and with them c, stay.
    const double k = std::hypot(move.m11(), move.m12());
    // Written as a negation so that NaN is refused too; the object then comes back unchanged.
    if (!(k > 0) || !std::isfinite(k))
        return object;
    const double q = std::atan2(move.m12(), move.m11());
    Annotation out = object;
    const QPointF c = localBounds(object).center();
    out.transform.scale = object.transform.scale * k;
    // Keeps the angle within half a turn either way: 3 + 1 radians becomes about -2.28.
    out.transform.rotation = std::remainder(object.transform.rotation + q, 2 * M_PI);
    // Solves c + t' = move(c + t). With c at (10,10), no translation and a doubling about the
    // origin, the centre goes to (20,20), so t' is (10,10).
    out.transform.translation = move.map(c + object.transform.translation) - c;
    return out;
}

} // namespace vellumo::AnnotationGeometry

namespace vellumo {

bool AnnotationLimits::textFits(const QString &text)
{
    // Lines are one more than newlines, hence the strict comparison: a limit of 3 lines admits 2
    // newlines. The length counts UTF-16 units.
    return text.size() <= maxTextLength && text.count(QLatin1Char('\n')) < maxTextLines;
}

} // namespace vellumo
