/*
 * Turns mouse presses and releases into gear moves and keeps the axes in step. A press picks the
 * gear under the mouse; a release lets go of the held one. detach() and attach() change the axis
 * reference and the gear's own state together.
 */
#include "gears/GearsImpl.h"

namespace tovak::gears {

Gear* Gears::gear_at_mouse() const
{
    const math::Point2i mouse = mouse_position();
    const math::Point2f point{static_cast<float>(mouse.x), static_cast<float>(mouse.y)};
    const std::vector<boost::shared_ptr<Gear>>& gears = m_impl->m_gears;
    // Loose gears lie above the board, and later ones above earlier ones.
    for (auto gear = gears.rbegin(); gear != gears.rend(); ++gear)
        if ((*gear)->is_free() && (*gear)->hit_test(point))
            return gear->get();
    for (auto gear = gears.rbegin(); gear != gears.rend(); ++gear)
        if (!(*gear)->is_free() && (*gear)->hit_test(point))
            return gear->get();
    return nullptr;
}

void Gears::on_select_press()
{
    if (!m_impl->m_settings)
        return;
    if (Gear* gear = gear_at_mouse())
        gear->pick();
    if (m_impl->m_mode == kEditMode)
        remove_idle_axes();
}

// Every axis without a gear goes, but the start and finish axes; the last axis moves into each
// freed place, and the ends follow it.
void Gears::remove_idle_axes()
{
    GearsSettings& s = *m_impl->m_settings;
    std::vector<Axis>& axes = m_impl->m_axes;
    size_t i = 0;
    while (i < axes.size()) {
        if (axes[i].m_gear.lock() || i == s.m_start_point || i == s.m_finish_point) {
            ++i;
            continue;
        }
        // The index is not advanced after a removal, so the axis moved in is tested next. With
        // five axes, finish at 4 and axis 2 idle, axis 4 moves to 2 and the finish becomes 2.
        const size_t last = axes.size() - 1;
        if (s.m_start_point == last) {
            s.m_start_point = static_cast<unsigned int>(i);
            m_impl->m_start_axis = static_cast<int32_t>(i);
        }
        if (s.m_finish_point == last)
            s.m_finish_point = static_cast<unsigned int>(i);
        axes[i] = axes[last];
        axes.pop_back();
    }
}

void Gears::on_select_release()
{
    if (!m_impl->m_settings)
        return;
    boost::shared_ptr<Gear> held;
    for (const auto& gear : m_impl->m_gears) {
        if (gear->is_held()) {
            held = gear;
            break;
        }
    }
    if (!held)
        return;
    // The new axis must be in the list before the release, so that a search for an axis can find
    // it.
    if (m_impl->m_mode == kEditMode && find_attach_axis(*held) == -1)
        m_impl->m_axes.push_back({held->position(), {}});
    held->release();
}

void Gears::detach(Gear& gear)
{
    // Looked up before the state changes, because axis_of() gives -1 for a gear that is not on an
    // axis.
    const int axis = axis_of(gear);
    if (axis >= 0)
        m_impl->m_axes[axis].m_gear.reset();
    gear.start_detach();
}

bool Gears::can_attach(const Gear& gear) const { return find_attach_axis(gear) != -1; }

void Gears::attach(Gear& gear)
{
    const int axis = find_attach_axis(gear);
    if (axis < 0)
        return;
    // The axis needs the owning pointer, which gear_entry() finds; the callback runs once the axis
    // is taken.
    attach_to_axis(gear_entry(gear), axis);
    if (settings().m_on_gear_attached)
        settings().m_on_gear_attached();
}

// Needs a valid index and a non-null gear, as neither is tested.
void Gears::attach_to_axis(const boost::shared_ptr<Gear>& gear, int axis)
{
    m_impl->m_axes[axis].m_gear = gear;
    gear->start_attach(m_impl->m_axes[axis].m_point);
}

} // namespace tovak::gears
