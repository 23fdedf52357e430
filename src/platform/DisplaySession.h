#pragma once

#include <QByteArray>

namespace vellumo {

// Which display server the application talks to, as the factories of this folder need to know it. Each
// factory also reads its own environment override first, so a test can force one implementation.
class DisplaySession {
public:
    enum class Kind { X11, Wayland, Other };

    // From the running interface platform ("xcb", "wayland", ...); Other without an application object.
    static Kind current();

    // The value of the override variable `name` ("x11", "portal", "null", ...), lower case; empty if unset.
    static QByteArray override(const char *name);
};

} // namespace vellumo
