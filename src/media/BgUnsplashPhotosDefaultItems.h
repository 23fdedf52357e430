#pragma once

#include <QString>
#include <QVariantList>

namespace vellumo {

// The nine built-in background photos, shown first in the images strip and used by an import when the
// design has no background yet. They ship inside the application (drawn by the project itself), so the
// editor works offline. Each item is a map with "thumb" (a small picture for the tile), "regular" (the
// picture used as background) and "name".
class BgUnsplashPhotosDefaultItems {
public:
    static const QVariantList &items();
    // The "regular" address of the first item: the background of a fresh design.
    static QString firstRegular();

    // The pictures of the strip's Unsplash and Upload buttons.
    static QString unsplashButtonPicture();
    static QString uploadButtonPicture();

    // The demo design's background photo and its thumbnail.
    static QString demoBackground();
    // The demo screenshot, an application resource.
    static QString demoImagePath();

    // Whether an address names a picture inside the application (qrc:/ or :/), which is read directly
    // instead of through the network image cache.
    static bool isBuiltIn(const QString &url);
    // The resource path (":/...") of such an address.
    static QString resourcePath(const QString &url);
};

} // namespace vellumo
