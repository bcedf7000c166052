#include "logic/Planes.h"

namespace tovak::brakken::logic {

float Planes::scroll_limit(float shift, float screen_width) const
{
    if (empty())
        return 0.0f;
    const Plane& first = *front();
    float target = first.m_position.x - shift;
    if (target > 0.0f)
        target = 0.0f;
    if (target + first.m_dimensions.x < screen_width)
        target = screen_width - first.m_dimensions.x;
    return first.m_position.x - target;
}

void Planes::scroll(float shift, float screen_width)
{
    if (empty())
        return;
    const float limited = scroll_limit(shift, screen_width);
    const float span = front()->m_dimensions.x - screen_width;
    // A first plane no wider than the screen has no room to scroll: the shares would divide by 0.
    if (span == 0.0f)
        return;
    for (size_t i = 0; i < size(); ++i) {
        Plane& plane = *(*this)[i];
        const float share = i == 0 ? 1.0f : (plane.m_dimensions.x - screen_width) / span;
        plane.m_position.x -= share * limited;
    }
}

} // namespace tovak::brakken::logic
