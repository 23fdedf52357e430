/*
 * Writes the wanted title bar variant as a text property on the window, and returns false when
 * there is no window or no X11 connection.
 */
#include "WindowAppearance.h"

#include "X11Connection.h"

#include <QWindow>

namespace vellumo {

bool WindowAppearance::setDarkTitleBar(QWindow *window, bool dark)
{
    if (!window)
        return false;
    const std::optional<X11Connection> x11 = X11Connection::fromApplication();
    if (!x11)
        return false;
    const QByteArray variant = dark ? QByteArrayLiteral("dark") : QByteArrayLiteral("light");
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        x11->atom("_GTK_THEME_VARIANT"), x11->atom("UTF8_STRING"), 8,
                        uint32_t(variant.size()), variant.constData());
    // xcb only buffers the request, so without the flush it could sit unsent.
    xcb_flush(x11->connection());
    return true;
}

} // namespace vellumo
