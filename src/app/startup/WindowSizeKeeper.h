#pragma once

#include <QSize>

class QWindow;

namespace vellumo {

class Persistence;

// Keeps the persisted window size equal to the main window's: every resize is written to "window-width"
// and "window-height", so the next start opens the window at the size it had.
class WindowSizeKeeper {
public:
    // Follows the window's resizes for as long as it exists. Uses the registry's Persistence when none is
    // given.
    static void attach(QWindow *window, Persistence *persistence = nullptr);

    // The size the window opens at from the stored width and height: rounded to whole pixels and never
    // below the minimum; a stored value that is no usable size gives the default.
    static QSize openingSize(double width, double height, QSize defaultSize, QSize minimumSize);
};

} // namespace vellumo
