#pragma once
// An animation spot that flies: after each step of its animation it gains its acceleration in
// velocity and moves by its velocity, keeping sub-pixel places. The owner steers it by setting
// the two vectors; both start at zero, and a spot with both at zero stays where it is.
#include "library/Geometry.h"
#include "library/ui/gui/AnimationSpot.h"

namespace tovak::brakken::gui {

class MovableAnimationSpot : public ui::AnimationSpot {
public:
    // The spot shows the image's cells over `run_length` seconds with its cell centred on the point.
    MovableAnimationSpot(Engine::Image* image, const math::Point2<float>& centre, float run_length, bool looped,
        bool additive, bool play_now);

    // The animation's step, then the motion; true when the cell changed or the spot moved.
    bool update(float dt) override;

    void set_centre(const math::Point2<float>& centre);
    math::Point2<float> centre() const;

    void set_velocity(const math::Vector2<float>& velocity) { m_velocity = velocity; }
    const math::Vector2<float>& velocity() const { return m_velocity; }
    void set_acceleration(const math::Vector2<float>& acceleration) { m_acceleration = acceleration; }
    const math::Vector2<float>& acceleration() const { return m_acceleration; }

private:
    math::Vector2<float> m_half_size;
    math::Vector2<float> m_velocity;
    math::Vector2<float> m_acceleration;
};

} // namespace tovak::brakken::gui
