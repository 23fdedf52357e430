#pragma once

#include "platform/WindowControl.h"

#include <QPointer>
#include <QWindow>

namespace vellumo {

// Window control through Qt's own window calls, for any desktop whose window manager honours them. The
// main window is the one set with setWindow(), or else the first ordinary top-level window of the
// application (not a dialog, a popup or a capture overlay).
class QtWindowControl : public WindowControl {
    Q_OBJECT
public:
    // Windows carrying this property set to true are never taken for the main window.
    static constexpr const char *notMainWindowProperty = "vellumoNotMainWindow";

    using WindowControl::WindowControl;

    void setWindow(QWindow *window) { m_window = window; }
    QWindow *window() const;

    void minimize() override;
    void restore() override;
    void show() override;
    void focus() override;
    bool isMinimized() const override;

protected:
    // Whether a minimise request can take effect. Where nothing can iconify the window, minimise hides
    // it instead and restore shows it again, so that it is out of the way all the same.
    virtual bool canIconify() const { return true; }

private:
    QPointer<QWindow> m_window;
    QPointer<QWindow> m_hidden;
};

} // namespace vellumo
