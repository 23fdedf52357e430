#pragma once

#include <QByteArray>
#include <QList>

#include <cstdlib>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

namespace vellumo {

// An xcb reply, freed with free() as xcb asks.
struct X11ReplyDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <class T> using X11Reply = std::unique_ptr<T, X11ReplyDeleter>;

// The application's own connection to the X server (the one Qt's xcb platform opened) and small helpers
// around it, so every X11 class asks the same server the windows live on.
class X11Connection {
public:
    // The connection of the running application; nothing when the interface does not run on X11.
    static std::optional<X11Connection> fromApplication();

    xcb_connection_t *connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    xcb_atom_t atom(const QByteArray &name) const;
    // The 32-bit values of a window property of any type; empty when the window does not have it.
    QList<quint32> cardinals(xcb_window_t window, xcb_atom_t property) const;
    // Whether some client manages the top-level windows (it selected substructure redirection on the
    // root, which is what makes a client the window manager).
    bool hasWindowManager() const;

private:
    X11Connection(xcb_connection_t *connection, xcb_window_t root)
        : m_connection(connection)
        , m_root(root)
    {
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
};

} // namespace vellumo
