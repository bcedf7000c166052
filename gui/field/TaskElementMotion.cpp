#include "gui/field/TaskElementMotion.h"

#include <algorithm>
#include <cmath>

namespace tovak::brakken::gui {

void join_step(TaskElementState& element, float target, const JoiningMotion& motion, float dt)
{
    const float d = element.y - target;
    if (d == 0.0f) {
        // A step can land exactly on the place without reaching the branch that stops the line;
        // a line on its place is at rest, or the list would never take new lines.
        element.speed = 0.0f;
        return;
    }
    if (d < 0.0f || motion.back_acceleration <= 0.0f) {
        element.y = target;
        element.speed = 0.0f;
        return;
    }
    const float b = motion.back_acceleration;
    float& v = element.speed;
    const float t_stop = v / b;
    const float s_stop = v * t_stop - 0.5f * b * t_stop * t_stop;
    if (std::fabs(d) <= s_stop) {
        v -= dt * b;
        if (v <= 0.0f)
            v = s_stop / t_stop;
    } else {
        v = std::min(v + dt * motion.acceleration, motion.speed_max);
    }
    const float step = dt * v;
    if (step < d) {
        element.y -= step;
    } else {
        element.y = target;
        v = 0.0f;
    }
}

bool fade_step(TaskElementState& element, bool finished, float speed, float gone_value, float dt)
{
    if (finished) {
        element.alpha -= dt * speed;
        return element.alpha > gone_value;
    }
    if (element.alpha < 255.0f)
        element.alpha = std::min(element.alpha + dt * speed, 255.0f);
    return true;
}

} // namespace tovak::brakken::gui
