#include "gears/Angles.h"
#include "gears/Gear.h"
#include "gears/Gears.h"
#include "gears/GearsSettings.h"
#include "gears/GearsSounds.h"
#include "minigames/HostServices.h"

#include <cmath>

namespace tovak::gears {

namespace {

math::Point2f mouse_of(const Gears& game)
{
    const math::Point2i mouse = game.mouse_position();
    return {static_cast<float>(mouse.x), static_cast<float>(mouse.y)};
}

bool is_end_axis(const Gears& game, int axis)
{
    const GearsSettings& s = game.settings();
    return axis == static_cast<int>(s.m_start_point) || axis == static_cast<int>(s.m_finish_point);
}

} // namespace

void Gear::pick()
{
    if (m_state == State::attached) {
        if (!is_end_axis(*m_owner, m_owner->axis_of(*this)))
            m_owner->detach(*this);
        minigames::play_sound(sounds::kCatchAttached);
    }
    if (m_state == State::free) {
        m_held = true;
        m_grab_offset = m_position - mouse_of(*m_owner);
        minigames::play_sound(sounds::kCatchFree);
    }
}

void Gear::release()
{
    if (!m_held)
        return;
    m_held = false;
    if (m_state == State::free && m_owner->can_attach(*this))
        m_owner->attach(*this);
    minigames::play_sound(m_state == State::attaching ? sounds::kReleaseAttaching : sounds::kReleaseFree);
}

void Gear::start_attach(math::Point2f point)
{
    m_from = m_position;
    m_to = point;
    m_state = State::attaching;
    m_progress = 0.0f;
    m_speed = m_owner->settings().m_initial_speed;
}

void Gear::start_detach()
{
    const GearsSettings& s = m_owner->settings();
    m_from = m_position;
    m_to = m_position - s.m_shadow_shift_free;
    m_held = true;
    m_grab_offset = m_position - mouse_of(*m_owner);
    m_state = State::detaching;
    m_progress = 0.0f;
    m_speed = s.m_initial_speed;
    m_connections.clear();
}

void Gear::update(float dt)
{
    m_angle = wrap(m_angle, 0.0f, kTwoPi);
    if (m_held) {
        const math::Point2f mouse = mouse_of(*m_owner);
        if (m_state == State::free) {
            m_position = mouse + m_grab_offset;
        } else {
            m_from = mouse + m_grab_offset;
            m_to = m_from - m_owner->settings().m_shadow_shift_free;
        }
    }
    if (m_state == State::attaching || m_state == State::detaching)
        step_motion(dt);
    prune_connections();

    if (m_held) {
        m_owner->set_cursor_kind(2);
    } else if ((m_state == State::attached || m_state == State::free) && hit_test(mouse_of(*m_owner))
        && m_owner->gear_at_mouse() == this && !is_end_axis(*m_owner, m_owner->axis_of(*this))) {
        m_owner->set_cursor_kind(1);
    }
    update_alpha();
}

void Gear::step_motion(float dt)
{
    const GearsSettings& s = m_owner->settings();
    const float b = s.m_back_acceleration;
    float v = m_speed;
    // Without a positive back acceleration there is no braking.
    bool braking = false;
    if (b > 0.0f) {
        const float brake_distance = v * (v / b) - 0.5f * b * (v / b) * (v / b);
        braking = m_progress + brake_distance >= 1.0f;
    }
    if (braking) {
        v = v - dt * b;
    } else {
        v = v + dt * s.m_acceleration;
        if (v >= s.m_speed_max)
            v = s.m_speed_max;
    }
    m_speed = v;
    float step = dt * v;
    // A motion braked to a stop has arrived, and one that cannot gain speed never would: either
    // ends here rather than leaving the gear short of its place for ever.
    if (v <= 0.0f && (braking || s.m_acceleration <= 0.0f || s.m_speed_max <= 0.0f)) {
        step = 1.0f - m_progress;
        m_progress = 1.0f;
    } else {
        m_progress = m_progress + step;
        if (m_progress > 1.0f)
            m_progress = 1.0f;
    }
    m_position = m_from + (m_to - m_from) * m_progress;
    if (m_state == State::attaching)
        align_neighbours(step);
    if (m_progress == 1.0f) {
        if (m_state == State::detaching)
            m_grab_offset = m_position - mouse_of(*m_owner);
        m_state = m_state == State::attaching ? State::attached : State::free;
    }
}

void Gear::update_alpha()
{
    const GearsSettings& s = m_owner->settings();
    const float low = s.m_alpha_min;
    switch (m_state) {
    case State::free: {
        m_alpha = 255.0f;
        const int axis = m_owner->nearest_free_axis(*this);
        if (axis == -1)
            break;
        const math::Vector2f d = m_owner->axis_point(axis) - m_position;
        const float e2 = d.x * d.x + d.y * d.y;
        const float outer = s.outer_radius(m_type);
        if (outer * outer > e2)
            m_alpha = low + std::sqrt(e2) * (255.0f - low) / outer;
        break;
    }
    case State::attaching:
        m_alpha = low + (255.0f - low) * m_progress;
        break;
    case State::attached:
        m_alpha = 255.0f;
        break;
    case State::detaching:
        m_alpha = low + (255.0f - low) * (1.0f - m_progress);
        break;
    }
}

} // namespace tovak::gears
