/*
 * Turns the image, background and gradient kinds into the lower-case words used in logs, one
 * overload per enumeration, with None giving a null string.
 */
#include "DesignTypes.h"

namespace vellumo {

QString nameOf(MediaType type)
{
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
    // Without a default label, compilers that check switches can point out a missing kind.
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
    return QString();
}

QString nameOf(GradientType type)
{
    return type == GradientType::Radial ? QStringLiteral("radial") : QStringLiteral("linear");
}

} // namespace vellumo
