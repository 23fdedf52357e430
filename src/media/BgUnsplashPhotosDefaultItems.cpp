/*
 * Supplies the fixed addresses of the pictures bundled with the application, and the two helpers
 * that recognise such an address and turn it into a path Qt can open as a resource.
 */
#include "BgUnsplashPhotosDefaultItems.h"

#include <QVariantMap>

namespace vellumo {

namespace {
const QString base = QStringLiteral("qrc:/vellumo/media/backgrounds/");

QVariantMap item(const char *file, const char *name)
{
    const QString f = QString::fromLatin1(file);
    return {{QStringLiteral("thumb"), base + f + QStringLiteral("-thumb.jpg")},
            {QStringLiteral("regular"), base + f + QStringLiteral(".jpg")},
            {QStringLiteral("name"), QString::fromLatin1(name)}};
}
} // namespace

const QVariantList &BgUnsplashPhotosDefaultItems::items()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const QVariantList list{
        item("aurora", "Aurora"),
        item("dunes", "Dunes"),
        item("peach-haze", "Peach Haze"),
        item("ocean", "Ocean"),
        item("forest-mist", "Forest Mist"),
        item("midnight", "Midnight"),
        item("mint", "Mint"),
        item("coral", "Coral"),
        item("graphite", "Graphite"),
    };
    return list;
}

QString BgUnsplashPhotosDefaultItems::firstRegular()
{
    // Depends on the order in items(): whichever entry stands first there is the answer, and the
    // list must not be empty.
    return items().first().toMap().value(QStringLiteral("regular")).toString();
}

QString BgUnsplashPhotosDefaultItems::unsplashButtonPicture()
{
    return QStringLiteral("qrc:/vellumo/media/buttons/unsplash.jpg");
}

QString BgUnsplashPhotosDefaultItems::uploadButtonPicture()
{
    return QStringLiteral("qrc:/vellumo/media/buttons/upload.jpg");
}

QString BgUnsplashPhotosDefaultItems::demoBackground()
{
    return QStringLiteral("qrc:/vellumo/media/demo/demo-background.jpg");
}

QString BgUnsplashPhotosDefaultItems::demoImagePath()
{
    return QStringLiteral(":/vellumo/media/demo/demo.png");
}

bool BgUnsplashPhotosDefaultItems::isBuiltIn(const QString &url)
{
    return url.startsWith(QLatin1String("qrc:/")) || url.startsWith(QLatin1String(":/"));
}

QString BgUnsplashPhotosDefaultItems::resourcePath(const QString &url)
{
    // Drops "qrc" but keeps the colon: qrc:/vellumo/a.jpg becomes :/vellumo/a.jpg. Other strings
    // come back unchanged.
    if (url.startsWith(QLatin1String("qrc:/")))
        return url.mid(3);
    return url;
}

} // namespace vellumo
