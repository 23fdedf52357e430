#include "AnnotationSnapping.h"

#include <cmath>

namespace vellumo {

double SnapAxis::apply(double free, double target)
{
    const double distance = std::abs(free - target);
    if (m_engaged && distance > m_letGo)
        m_engaged = false;
    else if (!m_engaged && distance < m_catch)
        m_engaged = true;
    return m_engaged ? target : free;
}

double SnapAngle::apply(double freeAngle)
{
    // While caught, the angle stays with its target even where another multiple is nearer to the free
    // angle than the let-go distance (it is not: the step is far larger than twice the let-go).
    if (!m_axis.engaged())
        m_target = std::round(freeAngle / m_step) * m_step;
    return m_axis.apply(freeAngle, m_target);
}

} // namespace vellumo
