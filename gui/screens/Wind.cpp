/*
 * Moves a front at constant speed from start to end and pushes the points it has passed. init()
 * must come first, since every field starts at zero.
 */
#include "gui/screens/Wind.h"

#include <algorithm>
#include <cmath>

namespace tovak::brakken::gui {

void Wind::init(float start, float end, float y, float width, float time, float impulse)
{
    m_front = start;
    m_start = start;
    m_end = end;
    m_y = y;
    m_width = width;
    m_time = time;
    m_impulse = sign_of(end - start) * impulse;
}

void Wind::update(float dt)
{
    // A wind without time ends at once rather than dividing by zero.
    if (m_time > 0.0f)
        m_front += (m_end - m_start) / m_time * dt;
    // The front has to pass the end: from 0 to 10, a front at 11 gives 1 == 1 and stops, while
    // exactly 10 gives 0 and runs on until the next update.
    if (m_time <= 0.0f || sign_of(m_front - m_end) == sign_of(m_end - m_start)) {
        m_front = m_end;
        m_impulse = 0.0f;
    }
}

math::Vector2<float> Wind::force(const math::Point2<float>& point) const
{
    if (std::fabs(point.y - m_y) > m_width * 0.5f)
        return {};
    const bool swept
        = m_start <= m_end ? (m_start <= point.x && point.x <= m_front) : (m_front <= point.x && point.x <= m_start);
    return swept ? math::Vector2<float>(m_impulse, 0.0f) : math::Vector2<float>();
}

BoundsF Wind::bounds() const
{
    return {std::min(m_start, m_end), m_y - m_width * 0.5f, std::max(m_start, m_end), m_y + m_width * 0.5f};
}

} // namespace tovak::brakken::gui
