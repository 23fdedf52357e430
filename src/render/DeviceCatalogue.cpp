/*
 * Builds the fixed list of phones, tablets, laptops and monitors that mockups are drawn from, and
 * looks entries up by group, by stored key or by typed name. Each entry starts as millimetre
 * figures that a chain of Builder steps turns into rectangles in screen pixels; body has to come
 * before the steps that place parts, and build comes last because it shifts the finished drawing.
 * makeCatalogue collects the entries and then gives them keys, once, on the first call of devices.
 * The lookups hand out pointers into that one static list, which stays unchanged afterwards.
 */
#include "DeviceCatalogue.h"

#include <QHash>

#include <algorithm>

namespace vellumo {

namespace {

enum class Side { Left, Right, Top };

// Builds one device from its published measurements in millimetres (body outline, the screen's active
// width, bezels, buttons), converted to frame units at the screen's own pixels per millimetre. Lengths
// given to the steps are millimetres from the body's top-left corner.
class Builder {
public:
    // The screen's width in millimetres alone sets the scale, so it must not be zero.
    Builder(DeviceGroup group, DeviceKind kind, const char *identifier, const char *name, QSizeF logical,
            double pixelRatio, double screenWidthMm)
    {
        m_d.group = group;
        m_d.kind = kind;
        m_d.identifier = QString::fromUtf8(identifier);
        m_d.name = QString::fromUtf8(name);
        m_d.logicalSize = logical;
        m_d.pixelRatio = pixelRatio;
        // For 390 logical pixels at ratio 3 on a 64.60 mm screen this is 1170 / 64.60, about 18.11
        // units per millimetre.
        m_k = logical.width() * pixelRatio / screenWidthMm;
        // The height follows from the pixel count at the same scale, which keeps the pixels
        // square: 844 x 3 / 18.11 is about 139.8 mm.
        m_screenMm = QSizeF(screenWidthMm, logical.height() * pixelRatio / m_k);
        m_d.unitsPerMm = m_k;
    }

    // The body (lid, panel) and where the screen sits in it: centred across, `screenTop` below the
    // body's top edge, or centred both ways when it is negative.
    Builder &body(double width, double height, double radius, double screenTop, double screenRadius)
    {
        // The body's corner is put at the origin, and the later steps rely on that: they read the
        // body's size and the screen's position back from m_d, so parts land in the wrong place if
        // body has not run.
        m_d.body = QRectF(0, 0, width * m_k, height * m_k);
        m_d.bodyRadius = radius * m_k;
        // Centring a 139.8 mm screen in a 146.7 mm body leaves 3.45 mm above and below. A given
        // screenTop lets the two differ: 3.4 mm above a 147.4 mm screen in a 158.5 mm body leaves
        // about 7.7 mm below.
        const double top = screenTop < 0 ? (height - m_screenMm.height()) / 2 : screenTop;
        m_d.screen =
            QRectF(((width - m_screenMm.width()) / 2) * m_k, top * m_k,
                   m_d.logicalSize.width() * m_d.pixelRatio, m_d.logicalSize.height() * m_d.pixelRatio);
        m_d.screenRadius = screenRadius * m_k;
        return *this;
    }
    Builder &look(QRgb body, QRgb bezel, DeviceFinish finish, double rim)
    {
        m_d.bodyColor = body;
        m_d.bezelColor = bezel;
        m_d.finish = finish;
        m_d.rim = rim * m_k;
        return *this;
    }
    // A notch or teardrop hanging from the screen's top edge, centred.
    Builder &hanging(DeviceCutout kind, double width, double height, double cameraDiameter)
    {
        m_d.cutout = kind;
        m_d.cutoutRect =
            QRectF(m_d.screen.center().x() - width * m_k / 2, m_d.screen.top(), width * m_k, height * m_k);
        // The lens sits right of centre in a notch (beside the speaker), centred in a drop.
        const double dx = kind == DeviceCutout::Notch ? width * 0.22 : 0.0;
        const double cy = kind == DeviceCutout::Notch ? height * 0.45 : height * 0.55;
        // The screen is already in frame units while circle takes millimetres, hence the division
        // by m_k before the offsets are added.
        m_d.camera = circle(m_d.screen.center().x() / m_k + dx, m_d.screen.top() / m_k + cy, cameraDiameter);
        // The slit is centred and 28 % of the notch wide. In a 34.8 mm notch it ends 4.9 mm right
        // of centre, while the lens centre lies at 7.7 mm and so clears it.
        if (kind == DeviceCutout::Notch)
            m_d.speakers << QRectF(m_d.screen.center().x() - width * 0.14 * m_k,
                                   m_d.screen.top() + 0.55 * m_k, width * 0.28 * m_k, 0.7 * m_k);
        return *this;
    }
    // A camera hole `dx` right of the screen's centre and `dy` below its top edge (centre of the hole).
    Builder &punchHole(double diameter, double dx, double dy)
    {
        m_d.cutout = DeviceCutout::PunchHole;
        m_d.cutoutRect = circle(m_d.screen.center().x() / m_k + dx, m_d.screen.top() / m_k + dy, diameter);
        // The lens shares the hole's centre at 62 % of its diameter: a 3.3 mm hole gets a lens of
        // about 2.05 mm.
        m_d.camera = circle(m_d.screen.center().x() / m_k + dx, m_d.screen.top() / m_k + dy, diameter * 0.62);
        return *this;
    }
    // A lens in the bezel, `dx` right of the body's centre, its centre `y` below the body's top.
    Builder &bezelCamera(double diameter, double dx, double y)
    {
        // Sets the same field as hanging and punchHole, so the last of these steps to run decides
        // the lens. The cutout stays as it was.
        m_d.camera = circle(m_d.body.width() / m_k / 2 + dx, y, diameter);
        return *this;
    }
    // Here `dx` and `y` locate the slit's centre. Slits add up, so a device can have one above and
    // one below the screen.
    Builder &speaker(double width, double height, double dx, double y)
    {
        m_d.speakers << QRectF((m_d.body.width() / m_k / 2 + dx - width / 2) * m_k, (y - height / 2) * m_k,
                               width * m_k, height * m_k);
        return *this;
    }
    // A round home button centred in the bezel under the screen.
    Builder &homeButton(double diameter)
    {
        // Halfway between the screen's bottom and the body's: a 103.9 mm screen centred in a 138.4
        // mm body puts the button's centre about 129.8 mm down.
        const double below = (m_d.body.bottom() + m_d.screen.bottom()) / 2 / m_k;
        m_d.homeButton = circle(m_d.body.width() / m_k / 2, below, diameter);
        return *this;
    }
    // A side button `from` millimetres along its edge (from the top, or from the left for the top edge),
    // `length` long, standing `standOut` out of the body.
    Builder &button(Side side, double from, double length, double standOut = 0.6)
    {
        const double depth = standOut + 1.5; // reaches under the body's edge
        QRectF r;
        switch (side) {
        // Left and top buttons start at a negative coordinate, -0.6 mm by default, and end 1.5 mm
        // inside the body. build later shifts the drawing so that nothing stays negative.
        case Side::Left:
            r = QRectF(-standOut, from, depth, length);
            break;
        case Side::Right:
            r = QRectF(m_d.body.width() / m_k - 1.5, from, depth, length);
            break;
        case Side::Top:
            r = QRectF(from, -standOut, length, depth);
            break;
        }
        m_d.buttons << QRectF(r.topLeft() * m_k, r.size() * m_k);
        return *this;
    }
    // Laptop base: a dark hinge strip under the lid and the deck below it, wider than the lid.
    Builder &laptopBase(double hingeWidth, double hingeHeight, double deckWidth, double deckHeight,
                        double deckRadius, bool scoop)
    {
        const double cx = m_d.body.width() / m_k / 2, lid = m_d.body.height() / m_k;
        m_d.hinge = mm(QRectF(cx - hingeWidth / 2, lid, hingeWidth, hingeHeight));
        // The deck overlaps the lower 40 % of the hinge: with a 4 mm hinge it starts 2.4 mm below
        // the lid. A deck wider than the lid gets a negative left edge, which build corrects.
        m_d.deck = mm(QRectF(cx - deckWidth / 2, lid + hingeHeight * 0.6, deckWidth, deckHeight));
        m_d.deckRadius = deckRadius * m_k;
        m_d.thumbScoop = scoop;
        return *this;
    }
    // Monitor: a metal chin of `chin` millimetres at the panel's bottom (0: none), the stand's neck and
    // foot below the panel.
    Builder &stand(double chin, double neckWidth, double neckHeight, double footWidth, double footHeight)
    {
        const double cx = m_d.body.width() / m_k / 2, panel = m_d.body.height() / m_k;
        // The chin lies inside the panel, so the height given to body must already include it.
        // With 0 the rectangle stays null, which marks the part as absent.
        if (chin > 0)
            m_d.chin = mm(QRectF(0, panel - chin, m_d.body.width() / m_k, chin));
        // The neck starts 2 mm above the panel's bottom edge so the two overlap, and the extra 2
        // mm of height keep its lower end where the foot begins.
        m_d.neck = mm(QRectF(cx - neckWidth / 2, panel - 2, neckWidth, neckHeight + 2));
        m_d.foot = mm(QRectF(cx - footWidth / 2, panel + neckHeight, footWidth, footHeight));
        return *this;
    }

    // Run this after all the other steps: they measure from a body at the origin, which may no
    // longer hold once the parts have moved.
    Device build()
    {
        // Everything moves so that the bounding box of all parts starts at the origin.
        QRectF bounds = m_d.body;
        // Only parts that can reach past the body count towards the bounds; screen, cutout,
        // camera, speakers, home button and chin are taken to lie within it.
        for (const QRectF &r : std::as_const(m_d.buttons))
            bounds |= r;
        for (const QRectF &r : {m_d.hinge, m_d.deck, m_d.neck, m_d.foot})
            if (!r.isEmpty())
                bounds |= r;
        // A left button standing out 0.6 mm moves everything right by that much; a 340.6 mm deck
        // under a 304.1 mm lid moves it by about 18.2 mm.
        const QPointF shift = -bounds.topLeft();
        const auto move = [&](QRectF &r) {
            if (!r.isNull())
                r.translate(shift);
        };
        // Each single rectangle of Device has to be listed here, beside the two lists below; one
        // left out would stay behind while the rest of the drawing moves.
        for (QRectF *r : {&m_d.body, &m_d.screen, &m_d.cutoutRect, &m_d.camera, &m_d.homeButton, &m_d.chin,
                          &m_d.hinge, &m_d.deck, &m_d.neck, &m_d.foot})
            move(*r);
        for (QRectF &r : m_d.buttons)
            move(r);
        for (QRectF &r : m_d.speakers)
            move(r);
        m_d.frameSize = bounds.size();
        return m_d;
    }

private:
    // The box around a circle given by centre and diameter in millimetres, converted to frame
    // units.
    QRectF circle(double cx, double cy, double diameter) const
    {
        return QRectF((cx - diameter / 2) * m_k, (cy - diameter / 2) * m_k, diameter * m_k, diameter * m_k);
    }
    QRectF mm(const QRectF &r) const { return QRectF(r.topLeft() * m_k, r.size() * m_k); }

    Device m_d;
    double m_k = 1;    // frame units (screen pixels) per millimetre
    QSizeF m_screenMm; // the screen's active area
};

// Opaque near-black in ARGB, the bezel colour shared by the phones and tablets.
constexpr QRgb glass = 0xFF0B0B0D;

// The iPhones of 2020 and 2021: flat sides, equal bezels, the screen's corners concentric with the
// body's. Buttons after the published drawings, scaled with the body's height.
Device iphone(const char *id, const char *name, QSizeF logical, double screenWidth, QSizeF bodyMm,
              double screenRadius, double notchWidth, double notchHeight, QRgb color, DeviceFinish finish)
{
    // The side bezel, 3.45 mm for a 64.60 mm screen in a 71.5 mm body. Adding it to the screen's
    // radius gives the body's, 7.84 + 3.45 = 11.29 mm, so both corners share a centre.
    const double bezel = (bodyMm.width() - screenWidth) / 2;
    // The button places below are written for a body 146.7 mm high; a 131.5 mm body scales them by
    // about 0.896, moving the first from 24 mm to 21.5 mm.
    const double h = bodyMm.height() / 146.7;
    return Builder(DeviceGroup::Ios, DeviceKind::Phone, id, name, logical, 3, screenWidth)
        .body(bodyMm.width(), bodyMm.height(), screenRadius + bezel, -1, screenRadius)
        .look(color, glass, finish, 0.65)
        .hanging(DeviceCutout::Notch, notchWidth, notchHeight, 2.3)
        .button(Side::Left, 24 * h, 6 * h)
        .button(Side::Left, 37 * h, 10.5 * h)
        .button(Side::Left, 51 * h, 10.5 * h)
        .button(Side::Right, 40 * h, 16 * h)
        .build();
}

// A plain phone of the sixteen-by-nine years: speaker and camera above the screen, no buttons in front.
Device genericPhone(const char *id, const char *name, QSizeF logical, double ratio, double ppi)
{
    // Pixels divided by pixels per inch give inches, and 25.4 turns these into millimetres: 360 x
    // 2 / 312 x 25.4 is about 58.6 mm.
    const double w = logical.width() * ratio / ppi * 25.4, h = logical.height() * ratio / ppi * 25.4;
    // This leaves 3.75 mm at each side and, with the screen centred, 14 mm above and below; the
    // speaker and camera at 7 mm sit in the middle of the upper strip.
    const QSizeF body(w + 7.5, h + 28);
    return Builder(DeviceGroup::Android, DeviceKind::Phone, id, name, logical, ratio, w)
        .body(body.width(), body.height(), 8, -1, 0)
        .look(0xFF2C2C2E, glass, DeviceFinish::Plastic, 0.5)
        .speaker(11, 1.1, 0, 7)
        .bezelCamera(2.4, 10, 7)
        .button(Side::Right, body.height() * 0.2, body.height() * 0.14)
        .button(Side::Right, body.height() * 0.4, body.height() * 0.07)
        .build();
}

// A plain tablet worked out from pixel count and density like genericPhone, with 10 mm beside the
// screen and 12 mm above and below.
Device genericTablet(const char *id, const char *name, QSizeF logical, double ratio, double ppi)
{
    const double w = logical.width() * ratio / ppi * 25.4, h = logical.height() * ratio / ppi * 25.4;
    return Builder(DeviceGroup::Android, DeviceKind::Tablet, id, name, logical, ratio, w)
        .body(w + 20, h + 24, 11, -1, 1.5)
        .look(0xFF3A3A3C, glass, DeviceFinish::Plastic, 0.8)
        .bezelCamera(3, 0, 6)
        .button(Side::Right, 20, 22)
        .button(Side::Right, 50, 11)
        .build();
}

// A monitor from its screen width and borders in millimetres. The group picks the stand, corner
// radius and rim. Each monitor gets the identifier "large", so the group in the key tells them
// apart.
Device monitor(DeviceGroup group, QSizeF logical, double ratio, double screenWidth, double side, double top,
               double bottom, double chin, QRgb color, QRgb bezel, DeviceFinish finish)
{
    const double h = logical.height() * ratio / (logical.width() * ratio / screenWidth);
    // The chin is part of the panel: 26 + 335.6 + 26 + 64 gives about 451.6 mm, of which stand
    // then marks the lowest 64 as chin.
    const QSizeF panel(screenWidth + 2 * side, top + h + bottom + chin);
    Builder b(group, DeviceKind::Monitor, "large", "Large", logical, ratio, screenWidth);
    b.body(panel.width(), panel.height(), group == DeviceGroup::Mac ? 4 : 2.5, top, 0)
        .look(color, bezel, finish, group == DeviceGroup::Mac ? 0 : 1.2);
    switch (group) {
    case DeviceGroup::Mac: // an aluminium plate bent into a foot
        b.stand(chin, panel.width() * 0.3, panel.height() * 0.14, panel.width() * 0.33, 7);
        break;
    case DeviceGroup::Windows: // a slim neck on a wide flat foot
        b.stand(chin, panel.width() * 0.1, panel.height() * 0.3, panel.width() * 0.44, 14);
        break;
    default: // a broad column on a round-ended foot
        b.stand(chin, panel.width() * 0.16, panel.height() * 0.26, panel.width() * 0.38, 20);
        break;
    }
    return b.build();
}

// The lid takes the role of the body, and laptopBase adds hinge and deck below it, both sized as
// fractions of the lid's width.
Device laptop(DeviceGroup group, const char *id, const char *name, QSizeF logical, double ratio,
              double screenWidth, double side, double top, double bottom, QRgb color, QRgb bezel, bool scoop)
{
    const double h = logical.height() * ratio / (logical.width() * ratio / screenWidth);
    const double lidWidth = screenWidth + 2 * side;
    return Builder(group, DeviceKind::Laptop, id, name, logical, ratio, screenWidth)
        .body(lidWidth, top + h + bottom, 7, top, 0)
        .look(color, bezel, DeviceFinish::Aluminium, 1.6)
        .bezelCamera(2.2, 0, top / 2)
        .laptopBase(lidWidth * 0.9, 4, lidWidth * 1.12, 11, 7, scoop)
        .build();
}

// Published sizes: body width x height in millimetres, the screen's active width from its pixel count
// and density, the logical resolution and pixel ratio the system reports.
QList<Device> makeCatalogue()
{
    using F = DeviceFinish;
    // devices and devicesOf return the entries in the order they are appended here. Identifiers
    // must be lower case, because resolve lowers the typed text before it compares.
    QList<Device> list;
    // iOS
    list << iphone("iphone-12-mini", "iPhone 12 Mini", {375, 812}, 57.63, {64.2, 131.5}, 7.04, 34.8, 5.0,
                   0xFF2B2B2D, F::Aluminium);
    list << iphone("iphone-12", "iPhone 12", {390, 844}, 64.60, {71.5, 146.7}, 7.84, 34.8, 5.0, 0xFF2F4A6B,
                   F::Aluminium);
    list << iphone("iphone-12-pro-max", "iPhone 12 Pro Max", {428, 926}, 71.21, {78.1, 160.8}, 8.87, 34.8,
                   5.0, 0xFF3B5668, F::Polished);
    list << iphone("iphone-13-mini", "iPhone 13 Mini", {375, 812}, 57.63, {64.2, 131.5}, 7.04, 27.8, 5.4,
                   0xFF1F252C, F::Aluminium);
    list << iphone("iphone-13", "iPhone 13", {390, 844}, 64.60, {71.5, 146.7}, 7.84, 27.8, 5.4, 0xFF315F86,
                   F::Aluminium);
    list << iphone("iphone-13-pro-max", "iPhone 13 Pro Max", {428, 926}, 71.21, {78.1, 160.8}, 8.87, 27.8,
                   5.4, 0xFF5A5856, F::Polished);
    // iphone always adds a notch, so a phone with a home button is built step by step.
    list << Builder(DeviceGroup::Ios, DeviceKind::Phone, "iphone-se", "iPhone SE", {375, 667}, 2, 58.44)
                .body(67.3, 138.4, 9.6, -1, 0)
                .look(0xFF1C1C1E, glass, F::Aluminium, 0.7)
                .bezelCamera(2.2, 0, 6.0)
                .speaker(10.5, 1.3, 0, 10.2)
                .homeButton(11)
                .button(Side::Left, 16, 5)
                .button(Side::Left, 28, 8)
                .button(Side::Left, 39.5, 8)
                .button(Side::Right, 30, 10)
                .build();
    list << Builder(DeviceGroup::Ios, DeviceKind::Tablet, "ipad-air-4", "iPad Air 4", {820, 1180}, 2, 157.79)
                .body(178.5, 247.6, 12.5, -1, 3.46)
                .look(0xFF8A8B8E, glass, F::Aluminium, 1.0)
                .bezelCamera(2.6, 0, 5.2)
                .button(Side::Top, 142, 22)
                .button(Side::Right, 17, 12)
                .button(Side::Right, 32, 12)
                .build();
    list << Builder(DeviceGroup::Ios, DeviceKind::Tablet, "ipad", "iPad", {810, 1080}, 2, 155.86)
                .body(174.1, 250.6, 11.5, -1, 0)
                .look(0xFF8A8B8E, glass, F::Aluminium, 1.0)
                .bezelCamera(2.6, 0, 10.5)
                .homeButton(11.5)
                .button(Side::Top, 140, 11)
                .button(Side::Right, 28, 10)
                .button(Side::Right, 41, 10)
                .build();
    list << Builder(DeviceGroup::Ios, DeviceKind::Tablet, "ipad-pad-pro-11inches", "iPad Pro (11\")",
                    {834, 1194}, 2, 160.48)
                .body(178.5, 247.6, 12.5, -1, 3.46)
                .look(0xFFD5D6D8, glass, F::Aluminium, 1.0)
                .bezelCamera(2.6, 0, 4.6)
                .button(Side::Top, 145, 20)
                .button(Side::Right, 17, 12)
                .button(Side::Right, 32, 12)
                .build();

    // Android
    list << Builder(DeviceGroup::Android, DeviceKind::Phone, "samsung-galaxy-a50", "Samsung Galaxy A50",
                    {412, 892}, 2.625, 68.07)
                .body(74.7, 158.5, 8.5, 3.4, 4.2)
                .look(0xFF1E1F24, glass, F::Plastic, 0.55)
                .hanging(DeviceCutout::Teardrop, 9.5, 3.4, 2.2)
                .button(Side::Right, 32, 19)
                .button(Side::Right, 57, 10)
                .build();
    list << Builder(DeviceGroup::Android, DeviceKind::Phone, "samsung-galaxy-s20", "Samsung Galaxy S20",
                    {360, 800}, 4, 64.97)
                .body(69.1, 151.7, 9.0, 3.3, 6.3)
                .look(0xFF5C5D60, glass, F::Polished, 0.5)
                .punchHole(3.3, 0, 2.9)
                .button(Side::Right, 29, 19)
                .button(Side::Right, 54, 10)
                .build();
    list << Builder(DeviceGroup::Android, DeviceKind::Phone, "samsung-galaxy-note20",
                    "Samsung Galaxy Note 20", {412, 915}, 2.625, 69.80)
                .body(75.2, 161.6, 5.2, 3.0, 2.6)
                .look(0xFFB39E8E, glass, F::Polished, 0.55)
                .punchHole(3.4, 0, 2.9)
                .button(Side::Right, 31, 20)
                .button(Side::Right, 57, 10)
                .build();
    list << Builder(DeviceGroup::Android, DeviceKind::Phone, "samsung-galaxy-note20-ultra",
                    "Samsung Galaxy Note 20 Ultra", {412, 883}, 3.5, 73.74)
                .body(77.2, 164.8, 3.6, 3.2, 1.8)
                .look(0xFF2A2A2D, glass, F::Polished, 0.45)
                .punchHole(3.4, 0, 3.0)
                .button(Side::Right, 31, 20)
                .button(Side::Right, 57, 10)
                .build();
    // The hole's offset counts from the screen's centre, so minus half the width plus 5.6 puts it
    // 5.6 mm from the left edge.
    list << Builder(DeviceGroup::Android, DeviceKind::Phone, "oneplus-8-pro", "OnePlus 8 Pro", {411, 905},
                    3.5, 71.30)
                .body(74.35, 165.3, 7.2, 4.0, 5.4)
                .look(0xFF24344E, glass, F::Polished, 0.45)
                .punchHole(3.6, -71.30 / 2 + 5.6, 3.6)
                .button(Side::Left, 38, 22)
                .button(Side::Right, 30, 9)
                .button(Side::Right, 47, 12)
                .build();
    // The second speaker, at 162.7 mm, lies below the screen, which ends near 159.1 mm.
    list << Builder(DeviceGroup::Android, DeviceKind::Phone, "sony-xperia-1-ii", "Sony Xperia 1 II",
                    {411, 960}, 4, 64.94)
                .body(72, 166, 4.2, 7.4, 1.0)
                .look(0xFF2B2A30, glass, F::Aluminium, 0.6)
                .speaker(12, 1.0, 0, 3.4)
                .bezelCamera(2.2, 9, 3.6)
                .speaker(12, 1.0, 0, 162.7)
                .button(Side::Right, 40, 16)
                .button(Side::Right, 64, 13)
                .button(Side::Right, 128, 8)
                .build();
    // Phones and tablets share "small" and "medium", so those keys include the kind, as in
    // "android/phone/small", while "big" stays as it is.
    list << genericPhone("small", "Small", {360, 640}, 2, 312);
    list << genericPhone("medium", "Medium", {412, 732}, 2.625, 420);
    list << genericPhone("big", "Big", {480, 853}, 3, 480);
    list << genericTablet("small", "Small", {800, 1280}, 1.5, 283);
    list << genericTablet("medium", "Medium", {1024, 1350}, 2, 264);
    list << genericTablet("large", "Large", {1280, 1880}, 2, 330);

    // Mac: a 13-inch MacBook Pro at its default "looks like 1440 x 900", and a 27-inch all-in-one.
    list << laptop(DeviceGroup::Mac, "macbook-pro", "MacBook Pro", {1440, 900}, 2, 286.5, 8.8, 10, 16,
                   0xFFD6D7D9, 0xFF0C0C0E, true);
    list << monitor(DeviceGroup::Mac, {2560, 1440}, 2, 596.7, 26.6, 26, 26, 64, 0xFFD3D4D6, 0xFF0C0C0E,
                    F::Aluminium);
    // Windows: a 24-inch full-HD monitor, a 15.6-inch laptop at 125 %.
    list << monitor(DeviceGroup::Windows, {1920, 1080}, 1, 527.0, 7.5, 7.5, 17, 0, 0xFF1D1E21, 0xFF101113,
                    F::Plastic);
    list << laptop(DeviceGroup::Windows, "laptop", "Laptop", {1536, 864}, 1.25, 344.2, 8, 9, 14, 0xFFC4C6CA,
                   0xFF0E0F11, false);
    // Linux: a 27-inch monitor at 100 %, a 14-inch laptop.
    list << monitor(DeviceGroup::Linux, {2560, 1440}, 1, 596.7, 10, 10, 20, 0, 0xFF2A2B2E, 0xFF111214,
                    F::Plastic);
    list << laptop(DeviceGroup::Linux, "laptop", "Laptop", {1920, 1080}, 1, 309.9, 9.5, 11, 16, 0xFF2D2E31,
                   0xFF0E0E10, false);

    // The shortest name that is unique: the identifier, else group/identifier, else
    // group/kind/identifier.
    QHash<QString, int> ids, groupIds;
    // Both counts have to be complete before any key is given. Adding a device can change an
    // existing key: a second "big" in another group would turn the first into "android/big", and
    // find would no longer know "big".
    for (const Device &d : std::as_const(list)) {
        ++ids[d.identifier];
        ++groupIds[DeviceCatalogue::groupWord(d.group) + u'/' + d.identifier];
    }
    // The longest form is not checked for duplicates, so group, kind and identifier together must
    // be unique in the list above; otherwise two entries share a key and find returns the first.
    for (Device &d : list) {
        const QString inGroup = DeviceCatalogue::groupWord(d.group) + u'/' + d.identifier;
        d.key = ids.value(d.identifier) == 1   ? d.identifier
                : groupIds.value(inGroup) == 1 ? inGroup
                                               : DeviceCatalogue::groupWord(d.group) + u'/' +
                                                     DeviceCatalogue::kindWord(d.kind) + u'/' + d.identifier;
    }
    return list;
}

} // namespace

const QList<Device> &DeviceCatalogue::devices()
{
    // C++ runs this initialiser once, even if several threads arrive together. makeCatalogue must
    // not call devices, directly or through groupWord or kindWord, as that would re-enter an
    // unfinished initialisation.
    static const QList<Device> list = makeCatalogue();
    return list;
}

QList<DeviceGroup> DeviceCatalogue::groups()
{
    return {DeviceGroup::Ios, DeviceGroup::Android, DeviceGroup::Mac, DeviceGroup::Windows,
            DeviceGroup::Linux};
}

// The pointers refer to entries of the static list, so callers must not delete them. A group
// without devices gives an empty list.
QList<const Device *> DeviceCatalogue::devicesOf(DeviceGroup group)
{
    QList<const Device *> out;
    for (const Device &d : devices())
        if (d.group == group)
            out << &d;
    return out;
}

QString DeviceCatalogue::groupName(DeviceGroup group)
{
    switch (group) {
    case DeviceGroup::Ios:
        return QStringLiteral("iOS");
    case DeviceGroup::Android:
        return QStringLiteral("Android");
    case DeviceGroup::Mac:
        return QStringLiteral("Mac");
    case DeviceGroup::Windows:
        return QStringLiteral("Windows");
    case DeviceGroup::Linux:
        return QStringLiteral("Linux");
    }
    return {};
}

// Derived from the display name, so renaming a group there also changes keys and the names resolve
// accepts.
QString DeviceCatalogue::groupWord(DeviceGroup group)
{
    return groupName(group).toLower();
}

QString DeviceCatalogue::kindWord(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::Phone:
        return QStringLiteral("phone");
    case DeviceKind::Tablet:
        return QStringLiteral("tablet");
    case DeviceKind::Laptop:
        return QStringLiteral("laptop");
    case DeviceKind::Monitor:
        // The word is "desktop", not "monitor", so a monitor's full form is for example
        // "mac/desktop/large".
        return QStringLiteral("desktop");
    }
    return {};
}

// An exact, case-sensitive comparison with the key; the other spellings that resolve takes are not
// accepted here.
const Device *DeviceCatalogue::find(const QString &key)
{
    for (const Device &d : devices())
        if (d.key == key)
            return &d;
    return nullptr;
}

const Device *DeviceCatalogue::resolve(const QString &text, QString *error)
{
    // Case and surrounding spaces are ignored, so " Laptop " is compared as "laptop".
    const QString wanted = text.trimmed().toLower();
    QList<const Device *> matches;
    for (const Device &d : devices()) {
        const QString group = groupWord(d.group);
        if (d.key == wanted || d.identifier == wanted || group + u'/' + d.identifier == wanted ||
            group + u'/' + kindWord(d.kind) + u'/' + d.identifier == wanted)
            matches << &d;
    }
    // A full key always names one entry, even where the identifier alone is shared.
    for (const Device *d : std::as_const(matches))
        if (d->key == wanted)
            return d;
    // A spelling that is not a key still works if it fits one entry: "android/phone/big" leads to
    // the device whose key is "big".
    if (matches.size() == 1)
        return matches.front();
    // `error` may be null and is written only on failure, so a caller should go by the returned
    // pointer.
    if (error) {
        if (matches.isEmpty()) {
            *error = QStringLiteral("unknown device '%1' (see --list-devices)").arg(text);
        } else {
            // The message offers the keys to choose from: "small" lists android/phone/small and
            // android/tablet/small.
            QStringList keys;
            for (const Device *d : std::as_const(matches))
                keys << d->key;
            *error =
                QStringLiteral("device '%1' is ambiguous: %2").arg(text, keys.join(QStringLiteral(", ")));
        }
    }
    return nullptr;
}

} // namespace vellumo
