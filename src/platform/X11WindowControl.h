#pragma once

#include "platform/QtWindowControl.h"

namespace vellumo {

// Window control on X11. Iconifying is the window manager's job (a client only asks for it), so on a
// display without one (a bare X server, a kiosk) the window is unmapped instead: the ICCCM's iconic
// state is an unmapped window as well.
class X11WindowControl final : public QtWindowControl {
    Q_OBJECT
public:
    using QtWindowControl::QtWindowControl;

protected:
    bool canIconify() const override;
};

} // namespace vellumo
