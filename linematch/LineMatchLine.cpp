/*
 * Places a row or column of elements that moves along its own axis and glides it to a stop on a
 * cell boundary. A single offset, the screen coordinate of element 0 along the axis, positions the
 * whole line; start_attach() picks the target and attach_step() moves the offset there step by
 * step.
 */
#include "linematch/LineMatchLine.h"

#include "linematch/LineMatchElement.h"
#include "linematch/LineMatchImpl.h"

namespace tovak::linematch {

LineMatchLine::LineMatchLine(LineMatch& game, bool caught) : m_game(&game), m_caught(caught) { }

// Elements draw themselves from their stored position, so it has to match their index whenever
// m_elements changes.
void LineMatchLine::renumber()
{
    for (size_t i = 0; i < m_elements.size(); ++i)
        m_elements[i]->place_in_line(*this, static_cast<int>(i));
}

math::Point2<int> LineMatchLine::step_vector() const
{
    return m_vertical ? math::Point2<int>{0, 1} : math::Point2<int>{1, 0};
}

int LineMatchLine::near() const
{
    const BoardRect rect = m_game->board_rect();
    return m_vertical ? rect.top : rect.left;
}

int LineMatchLine::far() const
{
    const BoardRect rect = m_game->board_rect();
    return m_vertical ? rect.bottom : rect.right;
}

int LineMatchLine::cell_extent() const
{
    const math::Dimensions2<int> cell = m_game->cell_size();
    return m_vertical ? cell.height : cell.width;
}

Cell LineMatchLine::start_cell(int t) const { return m_vertical ? Cell{m_index, t} : Cell{t, m_index}; }

// With the board's edge at 100 and cells of 60, t = 3 gives 280; a negative t lies before the
// edge.
int LineMatchLine::target_coordinate(int t) const { return near() + t * cell_extent(); }

math::Point2<float> LineMatchLine::element_position(int i) const
{
    const BoardRect rect = m_game->board_rect();
    const math::Dimensions2<int> cell = m_game->cell_size();
    if (m_vertical)
        return {static_cast<float>(rect.left + m_index * cell.width),
            m_offset + static_cast<float>(i) * static_cast<float>(cell.height)};
    return {m_offset + static_cast<float>(i) * static_cast<float>(cell.width),
        static_cast<float>(rect.top + m_index * cell.height)};
}

void LineMatchLine::start_attach(int t)
{
    m_attaching = true;
    m_target = t;
    const float distance = static_cast<float>(target_coordinate(t)) - m_offset;
    // Speed and acceleration carry the sign of the way to go; both are zero when the line already
    // stands on its target.
    const float direction = distance > 0.0f ? 1.0f : (distance < 0.0f ? -1.0f : 0.0f);
    const LineMatchSettings& s = m_game->settings();
    m_motion.start(
        direction * s.m_line_initial_speed, s.m_line_speed_max, direction * s.m_line_acceleration, s.m_line_brake_path);
}

bool LineMatchLine::attach_step(float dt)
{
    if (!m_attaching)
        return false;
    const float target = static_cast<float>(target_coordinate(m_target));
    m_offset = m_motion.step(dt, m_offset, target);
    // Arrival is an exact comparison, so the motion must end on the target value itself;
    // m_attaching stays set here.
    return m_offset == target;
}

} // namespace tovak::linematch
