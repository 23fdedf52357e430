#pragma once

class QWindow;

namespace vellumo {

// How the desktop draws the frame of the application's window.
class WindowAppearance {
public:
    // Asks for a dark or a light title bar. On X11 this is the _GTK_THEME_VARIANT property that GNOME's
    // and other window managers read; elsewhere nothing is asked yet (Windows' DWM dark-mode attribute
    // and macOS's window appearance belong here). Returns whether the request could be made.
    static bool setDarkTitleBar(QWindow *window, bool dark);
};

} // namespace vellumo
