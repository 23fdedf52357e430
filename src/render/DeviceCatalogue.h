#pragma once

#include <QList>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace vellumo {

enum class DeviceGroup { Ios, Android, Mac, Windows, Linux };
enum class DeviceKind { Phone, Tablet, Laptop, Monitor };

// What sits in the top of the screen or the bezel above it.
enum class DeviceCutout {
    None,
    Notch,     // the wide notch of Face ID phones
    Teardrop,  // a small drop hanging from the top edge
    PunchHole, // a round camera hole inside the screen
};

// How the body's surface catches the light: the gradient across the sides differs.
enum class DeviceFinish { Aluminium, Polished, Plastic };

// One device a mockup can be drawn of: its names, its screen, and its drawing in frame units, which are
// the device's own screen pixels (logical size x pixel ratio). A mockup's natural size is therefore the
// size of the real device's screen in pixels plus its bezels and body, at the same pixels per millimetre
// as its screen; the renderer scales the whole to the space it has, so nothing here depends on the
// canvas or the output resolution.
struct Device {
    DeviceGroup group = DeviceGroup::Ios;
    DeviceKind kind = DeviceKind::Phone;
    QString identifier; // unique within group and kind only ("small" is a phone and a tablet)
    QString name;       // shown in the picker
    QString key;        // unique in the catalogue; what the design stores
    QSizeF logicalSize; // portrait, logical pixels
    double pixelRatio = 1;
    double unitsPerMm = 1; // frame units per millimetre of the real device

    // Geometry in frame units; the frame's bounding box starts at (0, 0).
    QSizeF frameSize;
    QRectF body; // phone or tablet body, laptop lid, monitor panel
    double bodyRadius = 0;
    QRectF screen; // the screen's pixels: logicalSize x pixelRatio
    double screenRadius = 0;
    double rim = 0; // width of the metal edge seen around the front glass
    DeviceCutout cutout = DeviceCutout::None;
    QRectF cutoutRect;      // notch or teardrop outline box, or the punch hole's circle box
    QRectF camera;          // the front camera lens (inside the cutout, or in the bezel)
    QList<QRectF> speakers; // slits in the bezel
    QRectF homeButton;      // round button under the screen; empty when there is none
    QList<QRectF> buttons;  // side buttons, standing out of the body's edges
    QRectF chin;            // metal part of a monitor's panel under the bezel; empty otherwise
    QRectF hinge;           // laptop: the dark strip under the lid
    QRectF deck;            // laptop: the base seen from the front
    double deckRadius = 0;
    bool thumbScoop = false; // laptop: the opening notch in the deck's front edge
    QRectF neck;             // monitor stand
    QRectF foot;

    QRgb bodyColor = 0;
    QRgb bezelColor = 0;
    DeviceFinish finish = DeviceFinish::Aluminium;

    bool operator==(const Device &) const = default;
};

// The devices offered for mockups, in the order the picker shows them, grouped by platform.
class DeviceCatalogue {
public:
    static const QList<Device> &devices();
    static QList<DeviceGroup> groups();
    static QList<const Device *> devicesOf(DeviceGroup group);
    // "iOS", "Android", "Mac", "Windows", "Linux".
    static QString groupName(DeviceGroup group);
    // "ios", "android", ... as written in keys and on the command line.
    static QString groupWord(DeviceGroup group);
    static QString kindWord(DeviceKind kind);

    // The entry a design's `device` names; null for a key the catalogue does not have.
    static const Device *find(const QString &key);
    // The entry a typed name means: its key, its identifier, or group/identifier, in any case. Null
    // with `error` set when nothing or more than one entry fits.
    static const Device *resolve(const QString &text, QString *error);
};

} // namespace vellumo
