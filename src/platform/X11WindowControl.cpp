/*
 * Reports iconifying as possible unless an X11 connection shows no window manager.
 */
#include "X11WindowControl.h"

#include "X11Connection.h"

namespace vellumo {

bool X11WindowControl::canIconify() const
{
    const std::optional<X11Connection> x11 = X11Connection::fromApplication();
    return !x11 || x11->hasWindowManager();
}

} // namespace vellumo
