/*
 * Borrows the xcb connection Qt opened and asks the X server short questions over it. Each
 * question waits for its reply, so it costs a round trip. Error details are not requested: a
 * failed request shows as a null reply and becomes no atom, an empty list or false.
 */
#include "X11Connection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <memory>

namespace vellumo {

namespace {
template <class T> using Reply = X11Reply<T>;
} // namespace

std::optional<X11Connection> X11Connection::fromApplication()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // The cast fails for a plain QCoreApplication, which has no windowing platform.
    if (!app)
        return std::nullopt;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t *connection = x11->connection();
    // Qt opens the display's default screen; the first root is that one for every ordinary display
    // name (":0", ":0.0"), and multi-head setups are one root spanning the monitors nowadays.
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem)
        return std::nullopt;
    return X11Connection(connection, screens.data->root);
}

xcb_atom_t X11Connection::atom(const QByteArray &name) const
{
    // The 0 lets the server create an atom it does not know yet, so XCB_ATOM_NONE means the
    // request failed.
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QList<quint32> X11Connection::cardinals(xcb_window_t window, xcb_atom_t property) const
{
    QList<quint32> values;
    if (property == XCB_ATOM_NONE)
        return values;
    // Reads at most 64 units of four bytes; further values are left out.
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr));
    // A property the window lacks comes back with format 0.
    if (!reply || reply->format != 32)
        return values;
    const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make 3 values.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
}

bool X11Connection::hasWindowManager() const
{
    const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, m_root), nullptr));
    // all_event_masks joins the selections of all clients, not just this connection's.
    return attributes && (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
}

} // namespace vellumo
