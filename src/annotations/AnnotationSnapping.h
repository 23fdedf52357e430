#pragma once

#include <numbers>

namespace vellumo {

// Layout assistance while an object is moved or rotated: a value is caught by a target when it comes
// closer than `catchWithin` and held there until the value it would have without the help is farther
// than `letGoBeyond`. The distance between the two thresholds keeps the object from flickering at the
// edge.
class SnapAxis {
public:
    SnapAxis(double catchWithin, double letGoBeyond)
        : m_catch(catchWithin)
        , m_letGo(letGoBeyond)
    {
    }
    // The value to use for `free`, the value without help, near `target`.
    double apply(double free, double target);
    bool engaged() const { return m_engaged; }
    void reset() { m_engaged = false; }

private:
    double m_catch;
    double m_letGo;
    bool m_engaged = false;
};

// Rotation caught at the nearest multiple of `step` (0, step, ... a full turn), in radians.
class SnapAngle {
public:
    SnapAngle(double step, double catchWithin, double letGoBeyond)
        : m_step(step)
        , m_axis(catchWithin, letGoBeyond)
    {
    }
    double apply(double freeAngle);
    bool engaged() const { return m_axis.engaged(); }
    void reset()
    {
        m_axis.reset();
        m_target = 0;
    }

private:
    double m_step;
    SnapAxis m_axis;
    double m_target = 0;
};

struct SnapSettings {
    bool enabled = true;
    double positionCatch = 1.0;
    double positionLetGo = 10.0;
    double angleStep = std::numbers::pi / 4;
    double angleCatch = std::numbers::pi / 80;
    double angleLetGo = std::numbers::pi / 16;
    bool operator==(const SnapSettings &) const = default;
};

} // namespace vellumo
