#pragma once

#include "platform/WindowControl.h"

namespace vellumo {

// For sessions without windows: every request is ignored.
class NullWindowControl final : public WindowControl {
    Q_OBJECT
public:
    using WindowControl::WindowControl;
    void minimize() override {}
    void restore() override {}
    void show() override {}
    void focus() override {}
    bool isMinimized() const override { return false; }
};

} // namespace vellumo
