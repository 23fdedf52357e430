#pragma once

#include <QObject>
#include <QString>

namespace vellumo {

// The kinds a design's image, background and gradient can be. Each enumeration sits in a holder class of
// its own for the meta-object system, so that QML reads `MediaType.File`, `BackgroundType.Gradient` and
// `GradientType.Radial` without two enumerations' values colliding (None and File occur twice). The
// holders are never instantiated; C++ writes `BackgroundType::Gradient`.
class MediaTypes : public QObject {
    Q_OBJECT
public:
    enum class Type {
        None, // no image imported
        File, // an image decoded from its bytes
    };
    Q_ENUM(Type)

private:
    MediaTypes() = default;
};
using MediaType = MediaTypes::Type;

class BackgroundTypes : public QObject {
    Q_OBJECT
public:
    enum class Type {
        None,
        Solid,
        Gradient,
        File, // an uploaded picture, by its bytes
        Url,  // a stock photo, by its address
    };
    Q_ENUM(Type)

private:
    BackgroundTypes() = default;
};
using BackgroundType = BackgroundTypes::Type;

class GradientTypes : public QObject {
    Q_OBJECT
public:
    enum class Type { Linear, Radial };
    Q_ENUM(Type)

private:
    GradientTypes() = default;
};
using GradientType = GradientTypes::Type;

// Which way a device mockup stands. Auto stands it as the picture is shaped (before the quarter turns,
// which turn the device and the picture together): on its side for a picture wider than high.
class DeviceOrientations : public QObject {
    Q_OBJECT
public:
    enum class Type { Auto, Portrait, Landscape };
    Q_ENUM(Type)

private:
    DeviceOrientations() = default;
};
using DeviceOrientation = DeviceOrientations::Type;

// How the picture fills a device's screen: covering it (centred, the overflow cut) or fitted whole
// inside it (the screen's own black around it).
class DeviceFits : public QObject {
    Q_OBJECT
public:
    enum class Type { Cover, Fit };
    Q_ENUM(Type)

private:
    DeviceFits() = default;
};
using DeviceFit = DeviceFits::Type;

// The lower-case words the kinds are written as in logs ("apply: linear"): "", "file"; "", "solid",
// "gradient", "file", "url"; "linear", "radial"; "auto", "portrait", "landscape"; "cover", "fit".
QString nameOf(MediaType type);
QString nameOf(BackgroundType type);
QString nameOf(GradientType type);
QString nameOf(DeviceOrientation orientation);
QString nameOf(DeviceFit fit);

} // namespace vellumo
