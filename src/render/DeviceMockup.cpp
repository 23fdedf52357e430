/*
 * Draws a device from filled vector paths and gradients, taking all geometry from the `Device`
 * rectangles and most colours from its body and bezel colours. `paintBody` works from back to
 * front: buttons, laptop base or stand, metal body, chin, glass ring and optionally a dark screen.
 * The caller then paints the content, and `paintFront` lays cut-outs, speakers, lens and home
 * button over it. Optional parts are switched on by non-empty rectangles. Nothing is remembered
 * between calls, so only the order of painting matters.
 */
#include "DeviceMockup.h"

#include "RoundedPath.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace vellumo::DeviceMockup {

namespace {

QColor mix(QColor a, QColor b, double t)
{
    // Interpolates linearly and rounds: from 100 to 255 at t = 0.5 gives 177.5, stored as 178. `t`
    // has to stay within 0..1 to keep channels in range. Alpha is mixed too, so `light` and `dark`
    // also move a translucent colour towards opaque.
    const auto ch = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()),
                  ch(a.alpha(), b.alpha()));
}
QColor light(QColor c, double t)
{
    return mix(c, Qt::white, t);
}
QColor dark(QColor c, double t)
{
    return mix(c, Qt::black, t);
}

QPainterPath rounded(const QRectF &r, double radius)
{
    return roundedRectPath(r, radius);
}

// A rectangle with one radius for the top corners and another for the bottom ones.
QPainterPath rounded(const QRectF &r, double top, double bottom)
{
    // Half the shorter side is the largest radius at which two arcs on one side still fit: a 100 x
    // 20 rectangle asked for 30 gets 10.
    const double limit = std::min(r.width(), r.height()) / 2;
    top = std::clamp(top, 0.0, limit);
    bottom = std::clamp(bottom, 0.0, limit);
    QPainterPath p;
    p.moveTo(r.left() + top, r.top());
    p.lineTo(r.right() - top, r.top());
    // Qt measures angles anticlockwise from three o'clock, so the negative sweeps trace the
    // outline clockwise. With a zero radius the line before the arc already ends in the corner,
    // which stays square.
    p.arcTo(QRectF(r.right() - 2 * top, r.top(), 2 * top, 2 * top), 90, -90);
    p.lineTo(r.right(), r.bottom() - bottom);
    p.arcTo(QRectF(r.right() - 2 * bottom, r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 0, -90);
    p.lineTo(r.left() + bottom, r.bottom());
    p.arcTo(QRectF(r.left(), r.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, -90);
    p.lineTo(r.left(), r.top() + top);
    p.arcTo(QRectF(r.left(), r.top(), 2 * top, 2 * top), 180, -90);
    p.closeSubpath();
    return p;
}

// Light along a metal edge: the body seen from the front shows its sides as thin bands whose brightness
// depends on the finish. `edge` is how wide a band is, as a fraction of the width.
QLinearGradient sideGradient(const QRectF &r, QColor c, DeviceFinish finish, double edge)
{
    QLinearGradient g(r.topLeft(), r.topRight());
    // Keeps the stops in ascending order: `e` stays above 0, and at most 0.2 leaves the two bands
    // clear of the middle. An edge of 0.03 puts the polished stops at 0.0105 and 0.03, mirrored at
    // 0.97 and 0.9895.
    const double e = std::clamp(edge, 0.001, 0.2);
    // Polished and aluminium have a narrow highlight inside each band, a little stronger on the
    // left; plastic has none and only darkens towards the sides.
    switch (finish) {
    case DeviceFinish::Polished:
        g.setColorAt(0, dark(c, 0.45));
        g.setColorAt(e * 0.35, light(c, 0.55));
        g.setColorAt(e, dark(c, 0.1));
        g.setColorAt(0.5, c);
        g.setColorAt(1 - e, dark(c, 0.1));
        g.setColorAt(1 - e * 0.35, light(c, 0.45));
        g.setColorAt(1, dark(c, 0.45));
        break;
    case DeviceFinish::Aluminium:
        g.setColorAt(0, dark(c, 0.35));
        g.setColorAt(e * 0.4, light(c, 0.3));
        g.setColorAt(e, c);
        g.setColorAt(1 - e, c);
        g.setColorAt(1 - e * 0.4, light(c, 0.22));
        g.setColorAt(1, dark(c, 0.35));
        break;
    case DeviceFinish::Plastic:
        g.setColorAt(0, dark(c, 0.3));
        g.setColorAt(e, light(c, 0.08));
        g.setColorAt(1 - e, c);
        g.setColorAt(1, dark(c, 0.3));
        break;
    }
    return g;
}

QLinearGradient verticalGradient(const QRectF &r, const QGradientStops &stops)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setStops(stops);
    return g;
}

void paintButtons(QPainter &p, const Device &d)
{
    const QColor c = dark(QColor::fromRgba(d.bodyColor), 0.08);
    for (const QRectF &b : d.buttons) {
        // The shading runs across the button's thin dimension, so the longer side decides the
        // gradient's direction.
        const bool vertical = b.height() > b.width();
        QLinearGradient g = vertical ? QLinearGradient(b.topLeft(), b.topRight())
                                     : QLinearGradient(b.topLeft(), b.bottomLeft());
        // The dark stop belongs on the edge facing away from the body. That is the left edge for a
        // button left of the body's centre and the right edge otherwise; a horizontal button takes
        // its top edge.
        const bool outwardFirst = vertical ? b.center().x() < d.body.center().x() : true;
        g.setColorAt(outwardFirst ? 0 : 1, dark(c, 0.35));
        g.setColorAt(0.45, light(c, 0.25));
        g.setColorAt(outwardFirst ? 1 : 0, c);
        p.fillPath(rounded(b, std::min(b.width(), b.height()) * 0.4), g);
    }
}

void paintLaptopBase(QPainter &p, const Device &d)
{
    const QColor c = QColor::fromRgba(d.bodyColor);
    p.fillRect(d.hinge, verticalGradient(d.hinge, {{0, QColor(0x0E, 0x0E, 0x10)},
                                                   {0.6, QColor(0x2A, 0x2A, 0x2D)},
                                                   {1, QColor(0x16, 0x16, 0x18)}}));
    const QRectF deck = d.deck;
    p.fillPath(rounded(deck, deck.height() * 0.08, d.deckRadius),
               verticalGradient(deck, {{0, light(c, 0.5)},
                                       {0.14, light(c, 0.18)},
                                       {0.2, c},
                                       {0.75, dark(c, 0.12)},
                                       {1, dark(c, 0.45)}}));
    // The deck's sides catch the light as the lid's do.
    p.fillPath(rounded(deck, deck.height() * 0.08, d.deckRadius), [&] {
        // A linear gradient varies along one axis only, so the side shading is a second,
        // translucent fill over the vertical one. It fades out within 2% of the width at each end.
        QLinearGradient g(deck.topLeft(), deck.topRight());
        g.setColorAt(0, QColor(0, 0, 0, 70));
        g.setColorAt(0.02, QColor(0, 0, 0, 0));
        g.setColorAt(0.98, QColor(0, 0, 0, 0));
        g.setColorAt(1, QColor(0, 0, 0, 70));
        return g;
    }());
    if (d.thumbScoop) {
        const QRectF scoop(deck.center().x() - deck.width() * 0.07, deck.top(), deck.width() * 0.14,
                           deck.height() * 0.36);
        // The requested 0.9 of the height always exceeds the limit in `rounded`, so the bottom
        // corners get half the scoop's shorter side.
        p.fillPath(rounded(scoop, 0, scoop.height() * 0.9),
                   verticalGradient(scoop, {{0, dark(c, 0.32)}, {1, dark(c, 0.08)}}));
    }
}

void paintStand(QPainter &p, const Device &d)
{
    const QColor c = QColor::fromRgba(d.bodyColor);
    // Half the height turns the foot into a pill; other groups get gently rounded corners. A foot
    // 10 high has radius 5 or 3.
    const bool round = d.group == DeviceGroup::Linux;
    const QRectF foot = d.foot;
    p.fillPath(
        rounded(foot, round ? foot.height() / 2 : foot.height() * 0.3, foot.height() * (round ? 0.5 : 0.3)),
        verticalGradient(foot, {{0, light(c, 0.35)}, {0.3, c}, {1, dark(c, 0.4)}}));
    // Painted after the foot so that it stands in front where they overlap.
    const QRectF neck = d.neck;
    QLinearGradient g(neck.topLeft(), neck.topRight());
    g.setColorAt(0, dark(c, 0.3));
    g.setColorAt(0.5, light(c, 0.12));
    g.setColorAt(1, dark(c, 0.3));
    p.fillRect(neck, g);
    // The panel's shade on the top of the stand.
    const QRectF shade(neck.left(), neck.top(), neck.width(), neck.height() * 0.3);
    p.fillRect(shade, verticalGradient(shade, {{0, QColor(0, 0, 0, 110)}, {1, QColor(0, 0, 0, 0)}}));
}

QPainterPath bodyPath(const Device &d)
{
    // A lid is nearly square at the hinge: a body radius of 12 gives 12 at the top and 3 at the
    // bottom.
    if (d.kind == DeviceKind::Laptop)
        return rounded(d.body, d.bodyRadius, d.bodyRadius * 0.25);
    return rounded(d.body, d.bodyRadius);
}

QPainterPath glassPath(const Device &d)
{
    // With a chin, the glass spans the full body width and ends square at the chin's top edge.
    if (!d.chin.isEmpty())
        return rounded(QRectF(d.body.left(), d.body.top(), d.body.width(), d.chin.top() - d.body.top()),
                       d.bodyRadius, 0);
    // Taking the rim off the radius as well keeps the glass corners concentric with the body's:
    // radius 12 and rim 1 give 11.
    const QRectF inner = d.body.adjusted(d.rim, d.rim, -d.rim, -d.rim);
    if (d.kind == DeviceKind::Laptop)
        return rounded(inner, d.bodyRadius - d.rim, std::max(0.0, d.bodyRadius * 0.25 - d.rim));
    return rounded(inner, std::max(0.0, d.bodyRadius - d.rim));
}

// The lid's and the panel's sides are narrower than a phone's, relative to their width.
double edgeFraction(const Device &d)
{
    // Stands for a band 1.2 mm wide: on a body 300 mm wide that is 0.004. The limits take effect
    // below 15 mm and above 600 mm.
    return std::clamp(1.2 * d.unitsPerMm / d.body.width(), 0.002, 0.08);
}

QPainterPath notchPath(const QRectF &r, double ear, double corner)
{
    // The ears flare outwards beyond `r` to blend into the top edge, and the outline starts one
    // unit higher so that it overlaps the bezel without a seam. Radii are not clamped here: `r`
    // must be at least `ear + corner` high and twice `corner` wide.
    const double x0 = r.left(), x1 = r.right(), y0 = r.top(), y1 = r.bottom();
    QPainterPath p;
    p.moveTo(x0 - ear, y0 - 1);
    p.lineTo(x0 - ear, y0);
    p.quadTo(x0, y0, x0, y0 + ear);
    p.lineTo(x0, y1 - corner);
    p.quadTo(x0, y1, x0 + corner, y1);
    p.lineTo(x1 - corner, y1);
    p.quadTo(x1, y1, x1, y1 - corner);
    p.lineTo(x1, y0 + ear);
    p.quadTo(x1, y0, x1 + ear, y0);
    p.lineTo(x1 + ear, y0 - 1);
    p.closeSubpath();
    return p;
}

QPainterPath teardropPath(const QRectF &r)
{
    const double cx = r.center().x(), w = r.width(), y0 = r.top(), h = r.height();
    QPainterPath p;
    p.moveTo(cx - w / 2, y0 - 1);
    p.lineTo(cx - w / 2, y0);
    // The control points lie level with the ends of each curve, so the drop leaves the top edge
    // smoothly and both halves meet at the bottom without a kink.
    p.cubicTo(cx - w * 0.26, y0, cx - w * 0.3, y0 + h, cx, y0 + h);
    p.cubicTo(cx + w * 0.3, y0 + h, cx + w * 0.26, y0, cx + w / 2, y0);
    p.lineTo(cx + w / 2, y0 - 1);
    p.closeSubpath();
    return p;
}

void paintLens(QPainter &p, const QRectF &r)
{
    // An empty rectangle means no camera, which lets `paintFront` call this unconditionally.
    if (r.isEmpty())
        return;
    QRadialGradient g(r.center(), r.width() / 2);
    g.setColorAt(0, QColor(0x1B, 0x24, 0x3A));
    g.setColorAt(0.55, QColor(0x0B, 0x0E, 0x18));
    g.setColorAt(0.8, QColor(0x05, 0x05, 0x07));
    g.setColorAt(1, QColor(0x1A, 0x1A, 0x1E));
    QPainterPath lens;
    lens.addEllipse(r);
    p.fillPath(lens, g);
    // The glint that makes a dot read as glass.
    const QRectF glint(r.left() + r.width() * 0.28, r.top() + r.height() * 0.24, r.width() * 0.2,
                       r.height() * 0.2);
    QPainterPath dot;
    dot.addEllipse(glint);
    p.fillPath(dot, QColor(120, 140, 190, 110));
}

} // namespace

QPainterPath screenShape(const Device &d)
{
    return rounded(d.screen, d.screenRadius);
}

QPainterPath silhouette(const Device &d)
{
    QPainterPath path = bodyPath(d);
    // Merges overlapping parts into one area; under Qt's default odd-even rule, an overlap such as
    // a neck reaching behind the panel could become a hole in the shadow.
    path.setFillRule(Qt::WindingFill);
    // These parts join as plain rectangles, without their rounded corners, and the buttons are
    // left out.
    for (const QRectF &r : {d.deck, d.hinge, d.neck, d.foot})
        if (!r.isEmpty())
            path.addRect(r);
    return path;
}

void paintBody(QPainter &p, const Device &d, bool darkScreen)
{
    const QColor c = QColor::fromRgba(d.bodyColor);
    // Buttons and base or stand come before the body, which then hides whatever reaches behind it.
    paintButtons(p, d);
    if (!d.deck.isEmpty())
        paintLaptopBase(p, d);
    if (!d.foot.isEmpty())
        paintStand(p, d);

    const bool handheld = d.kind == DeviceKind::Phone || d.kind == DeviceKind::Tablet;
    const QPainterPath body = bodyPath(d);
    p.fillPath(body, sideGradient(d.body, c, d.finish, handheld ? 0.03 : edgeFraction(d)));
    if (!d.chin.isEmpty()) {
        // The metal chin under the glass: lighter where it meets the glass, darker at the bottom edge.
        p.fillPath(rounded(d.chin, 0, d.bodyRadius),
                   verticalGradient(
                       d.chin, {{0, light(c, 0.25)}, {0.15, c}, {0.85, dark(c, 0.06)}, {1, dark(c, 0.3)}}));
    }
    const QColor bezel = QColor::fromRgba(d.bezelColor);
    // The glass around the screen as a ring, so the large screen area is not painted twice more. Its
    // hole is a little smaller than the screen: the screen's edge then lies over glass, never over the
    // metal under it, and no seam of either shows where the two meet.
    const double overlap = 0.3 * d.unitsPerMm;
    QPainterPath ring = glassPath(d);
    ring.addPath(rounded(d.screen.adjusted(overlap, overlap, -overlap, -overlap),
                         std::max(0.0, d.screenRadius - overlap)));
    // Counting crossings cuts the hole whichever way the two outlines run.
    ring.setFillRule(Qt::OddEvenFill);
    p.fillPath(ring, bezel);
    // A faint reflection across the bezel.
    QLinearGradient sheen(d.body.topLeft(), d.body.center());
    // Fades to nothing at the body's centre and stays transparent beyond it, so only the upper
    // left part of the ring is brightened.
    sheen.setColorAt(0, QColor(255, 255, 255, 26));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(ring, sheen);
    // Content with transparent pixels shows a dark screen behind it.
    if (darkScreen)
        p.fillPath(screenShape(d), QColor(0x05, 0x05, 0x06));
}

void paintFront(QPainter &p, const Device &d)
{
    const QColor bezel = QColor::fromRgba(d.bezelColor);
    const double mm = d.unitsPerMm;
    switch (d.cutout) {
    case DeviceCutout::Notch:
        // Filled in the bezel colour, so the notch merges with the glass around it. Its radii are
        // given in millimetres and converted to frame units.
        p.fillPath(notchPath(d.cutoutRect, 0.9 * mm, 2.6 * mm), bezel);
        break;
    case DeviceCutout::Teardrop:
        p.fillPath(teardropPath(d.cutoutRect), bezel);
        break;
    case DeviceCutout::PunchHole: {
        QPainterPath hole;
        hole.addEllipse(d.cutoutRect);
        p.fillPath(hole, QColor(0x02, 0x02, 0x03));
        break;
    }
    case DeviceCutout::None:
        break;
    }
    for (const QRectF &s : d.speakers) {
        p.fillPath(rounded(s, s.height() / 2), QColor(0x22, 0x23, 0x27));
        // The darker fill starts 35% down, leaving a lighter strip along the top that makes the
        // slot look recessed.
        p.fillPath(rounded(s.adjusted(0, s.height() * 0.35, 0, 0), s.height() / 2), QColor(0x0A, 0x0A, 0x0C));
    }
    // Must follow the cut-outs, or a notch would cover the lens.
    paintLens(p, d.camera);
    if (!d.homeButton.isEmpty()) {
        QPainterPath ring;
        ring.addEllipse(d.homeButton);
        QLinearGradient g(d.homeButton.topLeft(), d.homeButton.bottomRight());
        g.setColorAt(0, QColor(0x55, 0x56, 0x5A));
        g.setColorAt(1, QColor(0x2A, 0x2A, 0x2E));
        p.fillPath(ring, g);
        // The bezel-coloured face is inset by 0.45 mm, so only a thin metal ring of the first disc
        // remains visible.
        const double w = 0.45 * mm;
        QPainterPath face;
        face.addEllipse(d.homeButton.adjusted(w, w, -w, -w));
        p.fillPath(face, bezel);
    }
}

} // namespace vellumo::DeviceMockup
