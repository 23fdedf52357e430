#pragma once

#include "platform/X11Connection.h"

#include <QImage>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QRegion>
#include <QString>

namespace vellumo {

// The top-level windows on an X11 screen that a window capture can pick, top-most first, with the
// rectangles a capture needs, all in native pixels of the root window.
class X11WindowList {
public:
    struct Window {
        quint32 id = 0;      // the client window
        QRect frame;         // everything the window manager draws for it, decorations and any shadow
        QRect withoutShadow; // the client with the visible decorations, without client-side shadow
        QString title;
        QRect client;  // the client window itself
        int depth = 0; // the client's depth: 32 for a window with its own alpha channel
        // The outline the window manager's frame (or, without one, the client) is cut to with the SHAPE
        // extension, such as rounded corners; empty for a plain rectangle.
        QRegion shape;
    };

    // The viewable, managed top-level windows, top-most first (override-redirect ones, such as menus
    // and our own overlays, are left out).
    static QList<Window> query(const X11Connection &x11);

    // The client rectangle grown by the window manager's visible decorations (_NET_FRAME_EXTENTS) and
    // shrunk by the shadow a client draws around itself (_GTK_FRAME_EXTENTS). Both margins are given as
    // QMargins(left, top, right, bottom).
    static QRect withoutShadowRect(const QRect &client, const QMargins &decorations,
                                   const QMargins &clientShadow);
    // A four-value extents property (left, right, top, bottom) as margins; zero margins when absent.
    static QMargins extents(const QList<quint32> &values);

    // The client's own pixels with their alpha, as the window drew them (premultiplied), for a window of
    // depth 32; a null image for any other window or when the server does not answer.
    static QImage ownPixels(const X11Connection &x11, const Window &window);

    // The index of the top-most window whose rectangle (frame or without shadow) holds `point`; -1 if none.
    static int topmostAt(const QList<Window> &windows, const QPoint &point, bool withShadow);
};

} // namespace vellumo
