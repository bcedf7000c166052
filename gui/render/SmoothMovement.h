#pragma once
// A movement along smooth random paths inside a parallelogram at a constant speed, and at the end,
// once told where to go, along one path to that point. Each path starts and ends at rest. The
// fairy flies this way.
#include "gui/render/CubicInterpolator.h"
#include "gui/render/RandomPlaces.h"

namespace tovak::brakken::gui {

class SmoothMovement {
public:
    // `min_step`: the smallest sampling step when a path is measured.
    explicit SmoothMovement(float min_step);

    // The area's corners become (left, top), (right, top), (right, bottom), (left, bottom); the
    // path is dropped.
    void set_area(float left, float top, float right, float bottom);
    void set_position(const math::Point2<float>& position) { m_position = position; }
    void set_motion(float speed, int num_points);
    void set_speed(float speed) { m_speed = speed; }
    // One path of two points to the target, at once; the movement ends with it.
    void move_to(const math::Point2<float>& target);
    void update(float dt);
    // False until move_to; then whether the path to the target has been travelled.
    bool is_finished() const;

    const math::Point2<float>& position() const { return m_position; }
    bool has_target() const { return m_has_target; }
    float speed() const { return m_speed; }

private:
    void build_path();
    math::Point2<float> random_point() const;

    bool m_no_area = true;
    Parallelogram m_area;
    math::Point2<float> m_position;
    float m_speed = 0.0f;
    g::CubicInterpolator m_path;
    float m_travelled = 0.0f;
    int m_num_points = 0;
    bool m_finish_at_end = false;
    float m_min_step;
    bool m_has_target = false;
    math::Point2<float> m_target;
};

} // namespace tovak::brakken::gui
