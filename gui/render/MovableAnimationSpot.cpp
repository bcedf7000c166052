/*
 * Keeps the spot's place as its cell's top-left corner and converts to and from a centre by half a
 * cell, a size measured once in the constructor; update moves that corner in floats.
 */
#include "gui/render/MovableAnimationSpot.h"

namespace tovak::brakken::gui {

MovableAnimationSpot::MovableAnimationSpot(Engine::Image* image, const math::Point2<float>& centre, float run_length,
    bool looped, bool additive, bool play_now)
{
    set_image(image);
    set_looped(looped);
    set_duration(run_length);
    if (additive)
        set_additive();
    if (play_now)
        play();
    // The image must be set before its cell is measured, and the half size known before set_centre
    // subtracts it.
    const math::Dimensions2<int> cell = cell_size();
    m_half_size = {static_cast<float>(cell.width) * 0.5f, static_cast<float>(cell.height) * 0.5f};
    set_centre(centre);
}

bool MovableAnimationSpot::update(float dt)
{
    const bool changed = AnimationSpot::update(dt);
    const math::Vector2<float> zero;
    if (m_velocity == zero && m_acceleration == zero)
        return changed;
    // Velocity changes first, so from rest an acceleration of 10 over 0.5 moves the spot 2.5 at
    // once.
    m_velocity += m_acceleration * dt;
    const math::Point2<float> place = float_position() + m_velocity * dt;
    set_position(place.x, place.y);
    return true;
}

void MovableAnimationSpot::set_centre(const math::Point2<float>& centre)
{
    const math::Point2<float> corner = centre - m_half_size;
    set_position(corner.x, corner.y);
}

math::Point2<float> MovableAnimationSpot::centre() const { return float_position() + m_half_size; }

} // namespace tovak::brakken::gui
