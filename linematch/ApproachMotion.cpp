#include "linematch/ApproachMotion.h"

#include <cmath>

namespace tovak::linematch {

namespace {

float sign_of(float value)
{
    if (value > 0.0f)
        return 1.0f;
    if (value < 0.0f)
        return -1.0f;
    return 0.0f;
}

} // namespace

void ApproachMotion::start(float velocity, float speed_max, float acceleration, float brake_path)
{
    m_velocity = velocity;
    m_speed_max = speed_max;
    m_acceleration = acceleration;
    // Without a brake path the deceleration would be infinite, and the braking distance of an
    // infinite deceleration is undefined: such a motion never brakes.
    m_deceleration = brake_path != 0.0f ? speed_max * speed_max * sign_of(acceleration) / (2.0f * brake_path) : 0.0f;
}

float ApproachMotion::step(float dt, float position, float target)
{
    // The distance braking takes from here: r steps of dt until the velocity is gone. Only a
    // deceleration against the motion (same sign as the velocity, or no velocity) can brake.
    bool braking = false;
    if (m_deceleration != 0.0f && std::isfinite(m_deceleration) && dt > 0.0f) {
        const float steps_to_stop = m_velocity / m_deceleration;
        if (steps_to_stop >= 0.0f) {
            const float r = steps_to_stop / dt;
            const float distance = std::fabs(dt * m_velocity * r - dt * dt * m_deceleration * r * (r + 1.0f) * 0.5f);
            braking = std::fabs(position - target) <= distance;
        }
    }
    if (braking) {
        const float before = sign_of(m_velocity);
        m_velocity -= dt * m_deceleration;
        if (sign_of(m_velocity) != before)
            m_velocity = 0.0f;
    } else {
        m_velocity += dt * m_acceleration;
        if (std::fabs(m_velocity) > m_speed_max)
            m_velocity = m_speed_max * sign_of(m_velocity);
    }
    const float next = position + dt * m_velocity;
    if (sign_of(position - target) != sign_of(next - target) || m_velocity == 0.0f)
        return target;
    return next;
}

} // namespace tovak::linematch
