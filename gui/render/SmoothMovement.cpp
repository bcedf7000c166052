/*
 * Moves a position along a path measured by arc length: update adds speed times time to the
 * travelled distance and looks the position up there. Paths are built on demand from the current
 * position, so the position, area and point count must be set before the build that should use
 * them. Until move_to is called, a path that runs out is replaced by a new random one.
 */
#include "gui/render/SmoothMovement.h"

#include "gui/render/ArcLengthPath.h"
#include "library/ProfileTimeMeasure.h"

#include <vector>

namespace tovak::brakken::gui {

SmoothMovement::SmoothMovement(float min_step) : m_min_step(min_step) { }

void SmoothMovement::set_area(float left, float top, float right, float bottom)
{
    m_no_area = false;
    m_area = {{left, top}, {right, top}, {left, bottom}};
    m_path.clear();
}

void SmoothMovement::set_motion(float speed, int num_points)
{
    m_speed = speed;
    m_num_points = num_points;
}

void SmoothMovement::move_to(const math::Point2<float>& target)
{
    m_target = target;
    m_has_target = true;
    // Start and target only; this replaces the count given to set_motion.
    m_num_points = 2;
    build_path();
    m_finish_at_end = true;
}

math::Point2<float> SmoothMovement::random_point() const
{
    if (m_no_area)
        return {};
    return random_point_in(m_area, {0.0f, 0.0f});
}

void SmoothMovement::build_path()
{
    m_travelled = 0.0f;
    std::vector<math::Vector2<float>> points{{m_position.x, m_position.y}};
    for (int i = 1; i < m_num_points; ++i) {
        // Once a target is set it takes the last place, and only the points between are random.
        const math::Point2<float> p = m_has_target && i == m_num_points - 1 ? m_target : random_point();
        points.push_back({p.x, p.y});
    }
    build_arc_length_path(points, m_min_step, m_path);
}

void SmoothMovement::update(float dt)
{
    ProfileTimeMeasure profile("SmoothMovement::update()");
    const float d = dt * m_speed;
    // At speed 100 and dt 0.1 a step is 10, so a path of 200 is replaced once 190 has been
    // travelled. The new path starts from zero and takes the whole step.
    if (m_path.empty() || (m_travelled + d >= m_path.last_time() && !m_finish_at_end))
        build_path();
    m_travelled += d;
    if (m_travelled < m_path.last_time()) {
        const math::Vector2<float> at = m_path.value_at(m_travelled);
        m_position = {at.x, at.y};
    }
}

bool SmoothMovement::is_finished() const
{
    if (!m_finish_at_end)
        return false;
    // An empty path counts as finished, so set_area after move_to makes this true until the next
    // update builds again.
    return m_path.empty() || m_travelled >= m_path.keys().back().time;
}

} // namespace tovak::brakken::gui
