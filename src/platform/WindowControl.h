#pragma once

#include <QObject>

#include <memory>

namespace vellumo {

// What the application asks of the window manager for its main window: minimise it, restore it, show it
// (restoring it first when minimised) and give it the focus.
class WindowControl : public QObject {
    Q_OBJECT
public:
    explicit WindowControl(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The implementation for the running session; VELLUMO_WINDOW_CONTROL=null overrides it (tests).
    static std::unique_ptr<WindowControl> create();

    virtual void minimize() = 0;
    virtual void restore() = 0;
    // Restores the window when minimised, then shows it, raises it and gives it the focus.
    virtual void show() = 0;
    virtual void focus() = 0;
    virtual bool isMinimized() const = 0;
};

} // namespace vellumo
