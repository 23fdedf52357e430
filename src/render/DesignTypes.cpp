/*
 * Turns each design enumeration value into a fixed lower-case word through overloads chosen by
 * argument type, keeping no state.
 */
#include "DesignTypes.h"

namespace vellumo {

QString nameOf(MediaType type)
{
    // With no default label, a compiler can warn when a newly added enumerator has no case here.
    switch (type) {
    case MediaType::None:
        return QString();
    case MediaType::File:
        return QStringLiteral("file");
    }
    return QString();
}

QString nameOf(BackgroundType type)
{
    switch (type) {
    case BackgroundType::None:
        return QString();
    case BackgroundType::Solid:
        return QStringLiteral("solid");
    case BackgroundType::Gradient:
        return QStringLiteral("gradient");
    case BackgroundType::File:
        return QStringLiteral("file");
    case BackgroundType::Url:
        return QStringLiteral("url");
    }
    // Reached only by a value outside the enumeration, such as a cast integer; the result then
    // equals that of None.
    return QString();
}

QString nameOf(GradientType type)
{
    return type == GradientType::Radial ? QStringLiteral("radial") : QStringLiteral("linear");
}

QString nameOf(DeviceOrientation orientation)
{
    switch (orientation) {
    case DeviceOrientation::Auto:
        return QStringLiteral("auto");
    case DeviceOrientation::Portrait:
        return QStringLiteral("portrait");
    case DeviceOrientation::Landscape:
        return QStringLiteral("landscape");
    }
    return QString();
}

QString nameOf(DeviceFit fit)
{
    // Anything other than Fit reads as "cover", so a third enumerator would be misnamed without a
    // warning.
    return fit == DeviceFit::Fit ? QStringLiteral("fit") : QStringLiteral("cover");
}

} // namespace vellumo
