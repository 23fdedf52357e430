#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

class QScreen;

namespace vellumo {

// The screens of an X11 desktop as a capture sees them: each screen's rectangle in native pixels of the
// root window, with the pixel ratio the interface draws it at. Qt's own screen geometry is in logical
// pixels per screen, which on screens of different ratios overlap or leave gaps and round the sizes, so
// the native rectangles come from RandR's monitor list (matched by name) wherever the server has one.
class CaptureScreens {
public:
    struct Screen {
        QScreen *screen = nullptr;
        QString name;
        QRect native;    // native pixels of the root window
        qreal ratio = 1; // the interface's device pixel ratio on this screen
    };

    // The application's screens; empty when the interface does not run on X11.
    static QList<Screen> query();

    // The native rectangle of a screen whose logical geometry and ratio are known, when the server has no
    // monitor of that name: Qt keeps a screen's top-left corner in native pixels and divides its size.
    static QRect nativeFromLogical(const QRect &logical, qreal ratio);
    // The rectangle every screen lies in.
    static QRect bounds(const QList<Screen> &screens);
    // The index of the screen holding the native point (the first one if several do, for mirrored
    // screens), or of the screen nearest to it; -1 for an empty list.
    static int indexAt(const QList<Screen> &screens, const QPoint &native);

    // Where the pointer is, in native pixels; nothing when it cannot be asked.
    static std::optional<QPoint> pointer();
    // The root window's pixels inside `native` (clipped to the root), as opaque RGB32; a null image if
    // the server does not answer or uses a pixel layout other than 32-bit true colour.
    static QImage grab(const QRect &native);
};

} // namespace vellumo
