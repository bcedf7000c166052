#include "gears/Angles.h"
#include "gears/Gear.h"
#include "gears/Gears.h"
#include "gears/GearsSettings.h"
#include "gears/GearsSounds.h"
#include "minigames/HostServices.h"

#include <algorithm>
#include <cmath>

namespace tovak::gears {

namespace {

float teeth(const Gears& game, const Gear& gear)
{
    return static_cast<float>(game.settings().m_gear_types[gear.type()].m_teeth);
}

} // namespace

float tooth_offset(
    const Gears& game, const Gear& driver, const Gear& follower, math::Point2f driver_position, float driver_angle)
{
    const GearsSettings& s = game.settings();
    const math::Point2f t = follower.position();
    const float phi = std::atan2(t.y - driver_position.y, t.x - driver_position.x);
    const float k = 1.0f / s.base_radius(driver.type());
    const float m = driver_angle + k * s.m_tooth_l0 * 0.5f;
    const float p = k * s.m_tooth_d + k * s.m_tooth_l0;
    const float j = round_half_away((phi - m) / p);
    const float w = wrap(m + j * p - phi, -kPi, kPi);
    return wrap(-(w * teeth(game, driver) / teeth(game, follower)), -kPi, kPi);
}

float gap_offset(const Gears& game, const Gear& driver, const Gear& follower, math::Point2f driver_position)
{
    (void)driver;
    const GearsSettings& s = game.settings();
    const math::Point2f t = follower.position();
    const float phi = std::atan2(driver_position.y - t.y, driver_position.x - t.x);
    const float k = 1.0f / s.base_radius(follower.type());
    const float m = follower.angle() + k * s.m_tooth_d * 0.5f + k * s.m_tooth_l0;
    const float p = k * s.m_tooth_d + k * s.m_tooth_l0;
    const float j = round_half_away((phi - m) / p);
    return wrap(m + j * p - phi, -kPi, kPi);
}

void Gear::rotate(float delta)
{
    const float old = m_angle;
    m_angle = m_angle + delta;
    propagate_rotation(old, nullptr);
}

void Gear::propagate_rotation(float old_angle, const Gear* from)
{
    const boost::weak_ptr<Gear> self = m_owner->gear_entry(*this);
    for (const boost::weak_ptr<Gear>& neighbour : m_owner->neighbour_gears(*this, true)) {
        const boost::shared_ptr<Gear> g = neighbour.lock();
        if (g && g.get() != from && g->is_attached())
            g->follow(self, old_angle);
    }
}

void Gear::follow(const boost::weak_ptr<Gear>& driver, float driver_old_angle)
{
    const boost::shared_ptr<Gear> d = driver.lock();
    if (!d)
        return;
    const float own_old = m_angle;
    bool just_engaged = false;
    float jump = 0.0f;
    const Connection* record = find_connection(*d);
    if (!record || !record->m_engaged) {
        const float a1 = tooth_offset(*m_owner, *d, *this, d->position(), driver_old_angle);
        const float a2 = tooth_offset(*m_owner, *d, *this, d->position(), d->angle());
        const float a3 = gap_offset(*m_owner, *d, *this, d->position());
        update_connection(driver, a3, a1, a2);
        record = find_connection(*d);
        if (record && record->m_engaged) {
            just_engaged = true;
            jump = a2 - a3;
            minigames::play_sound(sounds::kConnected);
        }
    }
    if (record && record->m_engaged)
        m_angle = m_angle
            + (just_engaged ? jump : -(d->angle() - driver_old_angle) * teeth(*m_owner, *d) / teeth(*m_owner, *this));
    if (m_angle != own_old)
        propagate_rotation(own_old, d.get());
}

Gear::Connection* Gear::find_connection(const Gear& gear)
{
    for (Connection& record : m_connections)
        if (record.m_gear.lock().get() == &gear)
            return &record;
    return nullptr;
}

Gear::Connection& Gear::connection_for(const boost::weak_ptr<Gear>& gear)
{
    const boost::shared_ptr<Gear> g = gear.lock();
    if (g)
        if (Connection* record = find_connection(*g))
            return *record;
    Connection record;
    record.m_gear = gear;
    record.m_gear_position = g ? g->position() : math::Point2f();
    record.m_last_from = kPi;
    record.m_last_to = kPi;
    m_connections.push_back(record);
    return m_connections.back();
}

// The driver's nearest tooth moves from `tooth_from` to `tooth_to` on this gear in this step. When
// the tooth nearest to the line of centres changes within the step, the offset leaps by one of
// this gear's pitches; the tooth's own path is that leap taken back. The teeth engage in the step
// in which that path reaches or passes one of this gear's gaps, which lie a pitch apart from
// `gap`.
void Gear::update_connection(const boost::weak_ptr<Gear>& driver, float gap, float tooth_from, float tooth_to)
{
    Connection& record = connection_for(driver);
    const float pitch = kTwoPi / teeth(*m_owner, *this);
    const float path_end = tooth_from + std::remainder(tooth_to - tooth_from, pitch);
    const float low = std::min(tooth_from, path_end);
    const float high = std::max(tooth_from, path_end);
    // The first gap at or above the low end of the path.
    float first_gap = low + std::fmod(gap - low, pitch);
    if (first_gap < low)
        first_gap += pitch;
    record.m_gap_ahead = sign(std::remainder(gap - tooth_from, pitch)) == sign(path_end - tooth_from);
    record.m_last_from = tooth_from;
    record.m_last_to = tooth_to;
    if (first_gap <= high)
        record.m_engaged = true;
}

void Gear::prune_connections()
{
    size_t i = 0;
    while (i < m_connections.size()) {
        const boost::shared_ptr<Gear> g = m_connections[i].m_gear.lock();
        if (g && g->position().x == m_connections[i].m_gear_position.x
            && g->position().y == m_connections[i].m_gear_position.y) {
            ++i;
            continue;
        }
        m_connections[i] = m_connections.back();
        m_connections.pop_back();
    }
}

void Gear::align_neighbours(float step)
{
    const float q = m_progress;
    const boost::weak_ptr<Gear> self = m_owner->gear_entry(*this);
    for (const boost::weak_ptr<Gear>& neighbour : m_owner->neighbour_gears(*this, false)) {
        const boost::shared_ptr<Gear> g = neighbour.lock();
        if (!g || !g->is_attached() || m_owner->is_driven(*g))
            continue;
        float turn = tooth_offset(*m_owner, *this, *g, m_to, m_angle) - gap_offset(*m_owner, *this, *g, m_to);
        if (q < 1.0f)
            turn = turn * step / (1.0f - (q - step));
        const float before = g->angle();
        g->set_angle(before + turn);
        g->propagate_rotation(before, nullptr);
        if (q == 1.0f) {
            connection_for(neighbour).m_engaged = true;
            g->connection_for(self).m_engaged = true;
        }
    }
}

} // namespace tovak::gears
