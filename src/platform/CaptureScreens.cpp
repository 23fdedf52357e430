/*
 * Finds the rectangles of an X11 desktop's screens in root-window pixels and copies pixels out of
 * the root window. query() pairs each Qt screen with the RandR monitor of the same name and falls
 * back to scaling Qt's logical size; bounds() and indexAt() then work on that list without asking
 * the server. query(), pointer() and grab() each get the connection anew and return an empty
 * result when there is none. No list is kept between calls, so one from query() describes the
 * screens only as they were then.
 */
#include "CaptureScreens.h"

#include "X11Connection.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/randr.h>

#include <cstring>
#include <limits>

namespace vellumo {

namespace {

QString atomName(const X11Connection &x11, xcb_atom_t atom)
{
    xcb_connection_t *c = x11.connection();
    const X11Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr));
    if (!reply)
        return {};
    // The name in the reply has no terminating zero, so its length must go with it.
    return QString::fromUtf8(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

// RandR's active monitors by name, in native pixels; empty without RandR 1.5.
QList<QPair<QString, QRect>> randrMonitors(const X11Connection &x11)
{
    QList<QPair<QString, QRect>> monitors;
    xcb_connection_t *c = x11.connection();
    // xcb shuts down a connection on which a request of an absent extension is sent, so presence
    // is checked before the first RandR request.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_randr_id);
    if (!extension || !extension->present)
        return monitors;
    const X11Reply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    // A server answering 1.4 stops here; 1.5 and any 2.x go on.
    if (!version || (version->major_version == 1 && version->minor_version < 5))
        return monitors;
    const X11Reply<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, x11.root(), 1), nullptr));
    if (!reply)
        return monitors;
    for (xcb_randr_monitor_info_iterator_t it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t *info = it.data;
        monitors.append({atomName(x11, info->name), QRect(info->x, info->y, info->width, info->height)});
    }
    return monitors;
}

// Whether the root's pixels are 32-bit words of 8-bit red, green and blue in the host's order, which is
// QImage::Format_RGB32's layout.
bool isPlainTrueColour(const X11Connection &x11)
{
    const xcb_setup_t *setup = xcb_get_setup(x11.connection());
    // grab() copies rows without swapping bytes, so the server's byte order has to fit as it is.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    for (xcb_screen_iterator_t s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s)) {
        if (s.data->root != x11.root())
            continue;
        for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
            for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem;
                 xcb_visualtype_next(&v)) {
                if (v.data->visual_id == s.data->root_visual)
                    return v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 &&
                           v.data->blue_mask == 0xff;
            }
        }
    }
    return false;
}

// Asked of the server each time, because the root can be resized after the connection's setup data
// was sent. Without an answer the rectangle is empty, which makes grab() return a null image.
QRect rootRect(const X11Connection &x11)
{
    xcb_connection_t *c = x11.connection();
    const X11Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, x11.root()), nullptr));
    return geometry ? QRect(0, 0, geometry->width, geometry->height) : QRect();
}

} // namespace

QRect CaptureScreens::nativeFromLogical(const QRect &logical, qreal ratio)
{
    // The rounding can add a pixel: a 2560 pixel wide screen at ratio 1.5 is 1707 logical pixels
    // wide, and 1707 * 1.5 = 2560.5 becomes 2561.
    return QRect(logical.topLeft(), (QSizeF(logical.size()) * ratio).toSize());
}

QList<CaptureScreens::Screen> CaptureScreens::query()
{
    QList<Screen> screens;
    const std::optional<X11Connection> x11 = X11Connection::fromApplication();
    if (!x11)
        return screens;
    const QList<QPair<QString, QRect>> monitors = randrMonitors(*x11);
    for (QScreen *screen : QGuiApplication::screens()) {
        Screen s{screen, screen->name(), {}, screen->devicePixelRatio()};
        for (const auto &[name, rect] : monitors) {
            if (name == s.name)
                s.native = rect;
        }
        // Covers both a screen without a monitor of its name and a monitor of zero size.
        if (s.native.isEmpty())
            s.native = nativeFromLogical(screen->geometry(), s.ratio);
        screens.append(s);
    }
    return screens;
}

QRect CaptureScreens::bounds(const QList<Screen> &screens)
{
    // Uniting with a null rectangle yields the other one, so an empty list gives a null result.
    // Screens of 1920x1080 at (0, 0) and 2560x1440 at (1920, 0) give 4480x1440, including a strip
    // below the first that no screen shows.
    QRect all;
    for (const Screen &screen : screens)
        all = all.united(screen.native);
    return all;
}

int CaptureScreens::indexAt(const QList<Screen> &screens, const QPoint &native)
{
    int nearest = -1;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (int i = 0; i < screens.size(); ++i) {
        const QRect &r = screens[i].native;
        if (r.contains(native))
            return i;
        // right() is the last column inside, so for a screen of columns 0 to 1919 a point at 1925
        // is 6 away. Within the screen's span the distance on that axis is 0.
        const qint64 dx = native.x() < r.left() ? r.left() - native.x() : std::max(0, native.x() - r.right());
        const qint64 dy = native.y() < r.top() ? r.top() - native.y() : std::max(0, native.y() - r.bottom());
        // Squared distances order the screens as well as real ones would, and the strict
        // comparison keeps the earlier screen on a tie.
        if (dx * dx + dy * dy < nearestDistance) {
            nearestDistance = dx * dx + dy * dy;
            nearest = i;
        }
    }
    return nearest;
}

std::optional<QPoint> CaptureScreens::pointer()
{
    const std::optional<X11Connection> x11 = X11Connection::fromApplication();
    if (!x11)
        return std::nullopt;
    xcb_connection_t *c = x11->connection();
    const X11Reply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, x11->root()), nullptr));
    // With the pointer on another X screen, the coordinates would belong to that screen's root.
    if (!reply || !reply->same_screen)
        return std::nullopt;
    return QPoint(reply->root_x, reply->root_y);
}

QImage CaptureScreens::grab(const QRect &native)
{
    const std::optional<X11Connection> x11 = X11Connection::fromApplication();
    if (!x11 || !isPlainTrueColour(*x11))
        return {};
    // The server refuses an image request that reaches outside the root. Clipping means the result
    // can be smaller than asked: x = -10 with width 100 yields 90 columns starting at 0.
    const QRect rect = native.intersected(rootRect(*x11));
    if (rect.isEmpty())
        return {};
    xcb_connection_t *c = x11->connection();
    const X11Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, x11->root(), int16_t(rect.x()), int16_t(rect.y()),
                      uint16_t(rect.width()), uint16_t(rect.height()), std::numeric_limits<uint32_t>::max()),
        nullptr));
    if (!reply)
        return {};
    const qsizetype rowBytes = qsizetype(rect.width()) * 4;
    // Guards the copy below against reading past the reply: 100x50 pixels need 400 * 50 = 20000
    // bytes.
    if (xcb_get_image_data_length(reply.get()) < rowBytes * rect.height())
        return {};
    QImage image(rect.size(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const uint8_t *data = xcb_get_image_data(reply.get());
    for (int y = 0; y < rect.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        std::memcpy(line, data + y * rowBytes, size_t(rowBytes));
        // The server leaves the unused top byte as it likes; RGB32 wants it full.
        for (int x = 0; x < rect.width(); ++x)
            line[x] |= 0xff000000u;
    }
    return image;
}

} // namespace vellumo
