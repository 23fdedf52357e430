#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

namespace vellumo {

// What a drawn object is. Strokes and shapes are made of points; text has one point, its top-left
// corner before the transform.
enum class AnnotationKind { Freehand, Line, Arrow, DoubleArrow, Rectangle, Oval, Text };

// The paint of strokes and shapes: colour, stroke width in logical pixels of the canvas, and whether
// closed shapes are filled instead of outlined. Strokes always end and join round.
struct AnnotationPaint {
    QColor color = QColor::fromRgba(0xFFFFC107);
    double width = 10;
    bool fill = false;
    bool operator==(const AnnotationPaint &) const = default;
};

// The style of text objects. `weight` is 100 to 900 as in "w100" ... "w900".
struct AnnotationTextStyle {
    QString family = QStringLiteral("Actor");
    double size = 20;
    int weight = 700;
    bool italic = false;
    QColor color = QColor::fromRgba(0xFFFFCA28);
    bool operator==(const AnnotationTextStyle &) const = default;
};

// How an object has been moved, scaled and rotated since it was drawn: scaled by `scale` and rotated by
// `rotation` radians about the centre of its drawn geometry, then moved by `translation`. Keeping the
// drawn points untouched makes repeated edits lossless.
struct AnnotationTransform {
    QPointF translation{0, 0};
    double rotation = 0;
    double scale = 1;
    bool operator==(const AnnotationTransform &) const = default;
};

// One drawn object, as a value. All coordinates are logical pixels of the design's canvas, so the same
// object is drawn at any pixel ratio. `id` gives an object its identity across edits (undo, selection);
// it is not part of what is drawn.
struct Annotation {
    quint64 id = 0;
    AnnotationKind kind = AnnotationKind::Freehand;
    QList<QPointF> points;
    AnnotationPaint paint;
    QString text;
    AnnotationTextStyle textStyle;
    AnnotationTransform transform;
    bool operator==(const Annotation &) const = default;

    bool isShape() const { return kind != AnnotationKind::Freehand && kind != AnnotationKind::Text; }
    // Rectangles and ovals can be filled; the other kinds are always stroked.
    bool isClosedShape() const { return kind == AnnotationKind::Rectangle || kind == AnnotationKind::Oval; }
};

using AnnotationList = QList<Annotation>;

// How much a drawing may hold. Far beyond what a hand draws (a minute of freehand drawing is some
// 7,000 points, a note a few lines), and small enough that painting and hit testing stay quick and
// bounded in memory whatever a file asks for: text is laid out line by line and stroked point by point.
namespace AnnotationLimits {
inline constexpr qsizetype maxObjects = 10000;
inline constexpr qsizetype maxPointsPerObject = 20000;
inline constexpr qsizetype maxPoints = 100000; // of all objects together
inline constexpr qsizetype maxTextLength = 10000;
inline constexpr qsizetype maxTextLines = 1000;
inline constexpr qsizetype maxTextLengthInAll = 200000; // of all texts together
// The ranges of the options' sliders: stroke width and text size; the layer's own scale handles.
inline constexpr double maxStrokeWidth = 100;
inline constexpr double maxTextSize = 100;
inline constexpr double minScale = 0.05;
inline constexpr double maxScale = 50;
// Whether more text can be typed into `text`: its length and its lines stay within the limits.
bool textFits(const QString &text);
} // namespace AnnotationLimits

// Geometry of an object, shared by drawing, hit testing and the selection frame.
namespace AnnotationGeometry {
// The text's font at its style; the size is in logical pixels of the canvas.
QFont font(const AnnotationTextStyle &style);
// The box of the drawn geometry before the transform (for text: the box of its lines).
QRectF localBounds(const Annotation &object);
// Local coordinates -> canvas coordinates.
QTransform matrix(const Annotation &object);
// The object's centre on the canvas.
QPointF center(const Annotation &object);
// The path that is stroked (or filled) for strokes and shapes, in local coordinates; arrow heads
// included.
QPainterPath shapePath(const Annotation &object);
// The area that answers a pointer, in local coordinates: the stroke widened to at least `tolerance`
// logical pixels on each side, the filled area of filled shapes, the box of text.
QPainterPath hitArea(const Annotation &object, double tolerance);
// Whether a canvas point touches the object.
bool hits(const Annotation &object, QPointF canvasPoint, double tolerance);
// The selection frame: the local bounds, padded, mapped to the canvas (a rotated rectangle).
QPolygonF frame(const Annotation &object, double padding);
// The canvas rectangle the object's painting can reach: its stroke, arrow heads and caps included.
QRectF paintedBounds(const Annotation &object);
// The same for the object's shape path already built (shapePath), seen through `view` (a painter's
// transform): the rectangle on the painter's device.
QRectF paintedBounds(const Annotation &object, const QPainterPath &shape, const QTransform &view);
// The object as it lies after the canvas is carried by `move`, a similarity (turn, uniform scale and
// shift, no mirroring): its drawn points stay, its transform takes up the move, so that it is drawn where
// `move` carries it, at the same size relative to what lies under it.
Annotation moved(const Annotation &object, const QTransform &move);
// The two lines of an arrow head at `tip`, coming from `from`.
QPainterPath arrowHead(QPointF from, QPointF tip, double strokeWidth);
} // namespace AnnotationGeometry

} // namespace vellumo
