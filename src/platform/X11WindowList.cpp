/*
 * Asks the X server, one blocking round trip at a time, for the root window's children and turns
 * the usable ones into a list of records. query drives the other helpers: it goes from a root
 * child to the client inside it, then gathers the rectangles, title and outline. The list is a
 * snapshot: topmostAt and ownPixels work on its records later, when the windows may have moved or
 * closed. A window can also vanish between two requests, so a reply is tested for null before its
 * fields are read.
 */
#include "X11WindowList.h"

#include <xcb/shape.h>

#include <cstring>
#include <limits>

#include <cstdlib>
#include <memory>

namespace vellumo {

namespace {

// xcb hands out replies as malloc'ed blocks the caller has to free, so plain delete would be wrong
// here.
struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

// How deep below a root child the client window is looked for: reparenting window managers put it one
// or two levels down (frame, sometimes a wrapper).
constexpr int kClientSearchDepth = 3;

bool hasProperty(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property)
{
    // Asks for zero bytes of the value: the reply's type alone tells, being None when the window
    // lacks the property.
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
    return reply && reply->type != XCB_ATOM_NONE;
}

// Depth-first search for the window carrying WM_STATE. The window itself is tested before its
// children, so a client that was never reparented is found without a tree query.
xcb_window_t findClient(xcb_connection_t *c, xcb_window_t window, xcb_atom_t wmState, int depth)
{
    if (hasProperty(c, window, wmState))
        return window;
    if (depth == 0)
        return XCB_WINDOW_NONE;
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree)
        return XCB_WINDOW_NONE;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    // Children are listed bottom to top, so walking backwards prefers the upper one of two
    // matching siblings.
    for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i) {
        if (const xcb_window_t found = findClient(c, children[i], wmState, depth - 1))
            return found;
    }
    return XCB_WINDOW_NONE;
}

// The window's bounding shape in root coordinates (`origin` is the window's inner top-left corner on the
// root); empty when the window is not shaped or the server has no SHAPE.
QRegion boundingShape(xcb_connection_t *c, xcb_window_t window, const QPoint &origin)
{
    // This block belongs to the connection and must not be freed, hence no Reply around it.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_shape_id);
    if (!extension || !extension->present)
        return {};
    const Reply<xcb_shape_query_extents_reply_t> extents(
        xcb_shape_query_extents_reply(c, xcb_shape_query_extents(c, window), nullptr));
    // An unshaped window would still report its full rectangle, so it has to be told apart here
    // for the result to stay empty.
    if (!extents || !extents->bounding_shaped)
        return {};
    const Reply<xcb_shape_get_rectangles_reply_t> reply(xcb_shape_get_rectangles_reply(
        c, xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_BOUNDING), nullptr));
    if (!reply)
        return {};
    QRegion shape;
    const xcb_rectangle_t *rects = xcb_shape_get_rectangles_rectangles(reply.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
        shape += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height).translated(origin);
    return shape;
}

QString windowTitle(const X11Connection &x11, xcb_window_t window)
{
    xcb_connection_t *c = x11.connection();
    // The UTF-8 title is tried first, the older WM_NAME only when that one is absent, empty or of
    // another type.
    for (const auto &[property, type] :
         {std::pair{x11.atom("_NET_WM_NAME"), x11.atom("UTF8_STRING")},
          std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}}) {
        // The length counts 32-bit units, so at most 1024 bytes of a title are read.
        const Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 256), nullptr));
        if (reply && reply->format == 8 && xcb_get_property_value_length(reply.get()) > 0) {
            return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                     xcb_get_property_value_length(reply.get()));
        }
    }
    return {};
}

} // namespace

QMargins X11WindowList::extents(const QList<quint32> &values)
{
    if (values.size() < 4)
        return {};
    // The property orders its values left, right, top, bottom, QMargins left, top, right, bottom,
    // so the middle two swap: {1, 2, 30, 4} becomes QMargins(1, 30, 2, 4).
    return QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
}

QRect X11WindowList::withoutShadowRect(const QRect &client, const QMargins &decorations,
                                       const QMargins &clientShadow)
{
    // A client of 800x600 at (100, 100) with a 30 pixel title bar gives 800x630 at (100, 70); one
    // with a 20 pixel shadow on each side and no decorations gives 760x560 at (120, 120).
    return client.marginsAdded(decorations).marginsRemoved(clientShadow);
}

QImage X11WindowList::ownPixels(const X11Connection &x11, const Window &window)
{
    xcb_connection_t *c = x11.connection();
    // The rows are copied below without swapping bytes, so a server that sends the most
    // significant byte first is turned down.
    if (window.depth != 32 || window.client.isEmpty() ||
        xcb_get_setup(c)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return {};
    // The size comes from the snapshot. If the window has since shrunk or been unmapped, or lies
    // partly off the screen, the server answers with an error and the reply is null.
    const Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window.id, 0, 0, uint16_t(window.client.width()),
                      uint16_t(window.client.height()), std::numeric_limits<uint32_t>::max()),
        nullptr));
    const qsizetype rowBytes = qsizetype(window.client.width()) * 4;
    // The length test keeps the row copies inside the reply's data.
    if (!reply || reply->depth != 32 ||
        xcb_get_image_data_length(reply.get()) < rowBytes * window.client.height())
        return {};
    // A 32-bit window's pixels are premultiplied ARGB words, the layout of ARGB32_Premultiplied.
    QImage image(window.client.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    const uint8_t *data = xcb_get_image_data(reply.get());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), data + y * rowBytes, size_t(rowBytes));
    return image;
}

int X11WindowList::topmostAt(const QList<Window> &windows, const QPoint &point, bool withShadow)
{
    // Relies on the top-most first order of query, so the first hit wins. Only rectangles count: a
    // point in a cut-off rounded corner still hits.
    for (int i = 0; i < windows.size(); ++i) {
        if ((withShadow ? windows[i].frame : windows[i].withoutShadow).contains(point))
            return i;
    }
    return -1;
}

QList<X11WindowList::Window> X11WindowList::query(const X11Connection &x11)
{
    QList<Window> windows;
    xcb_connection_t *c = x11.connection();
    const xcb_atom_t wmState = x11.atom("WM_STATE");
    const xcb_atom_t netExtents = x11.atom("_NET_FRAME_EXTENTS");
    const xcb_atom_t gtkExtents = x11.atom("_GTK_FRAME_EXTENTS");

    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, x11.root()), nullptr));
    if (!tree)
        return windows;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    // The children come bottom-most first.
    for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i) {
        const xcb_window_t child = children[i];
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, child), nullptr));
        // Input-only windows have no pixels to capture. Testing this first also spares skipped
        // windows the requests below.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->override_redirect ||
            attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        const Reply<xcb_get_geometry_reply_t> frame(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, child), nullptr));
        if (!frame)
            continue;
        // Without a window manager nobody sets WM_STATE, and the root child is the client itself.
        xcb_window_t client = findClient(c, child, wmState, kClientSearchDepth);
        if (client == XCB_WINDOW_NONE)
            client = child;
        // Only size and depth are used from this reply: its position is relative to the parent,
        // which may be a frame, so the root position is translated separately.
        const Reply<xcb_get_geometry_reply_t> clientGeometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr));
        const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, client, x11.root(), 0, 0), nullptr));
        if (!clientGeometry || !origin)
            continue;

        Window window;
        window.id = client;
        const int border = frame->border_width;
        // X gives the outer corner but a size without the border: 800 wide with a border of 2
        // covers 804.
        window.frame = QRect(frame->x, frame->y, frame->width + 2 * border, frame->height + 2 * border);
        const QRect clientRect(origin->dst_x, origin->dst_y, clientGeometry->width, clientGeometry->height);
        window.withoutShadow = withoutShadowRect(clientRect, extents(x11.cardinals(client, netExtents)),
                                                 extents(x11.cardinals(client, gtkExtents)));
        window.title = windowTitle(x11, client);
        window.client = clientRect;
        window.depth = clientGeometry->depth;
        // The shape is read from the root child, not the client, and its rectangles count from
        // inside the border, so the border is added to the origin.
        window.shape = boundingShape(c, child, QPoint(frame->x + border, frame->y + border));
        // Shadow margins larger than the client can leave nothing of the rectangle; such a window
        // is dropped.
        if (window.frame.isEmpty() || window.withoutShadow.isEmpty())
            continue;
        windows.append(window);
    }
    return windows;
}

} // namespace vellumo
