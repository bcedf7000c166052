/*
 * Drives one animation spot as a short-lived particle. The constructor sets the spot up and starts
 * it, update then advances the motion and the animation by the same time step, and the renderer
 * reports itself finished when its life runs out. The centre is kept here and converted to the
 * spot's corner by place_spot, which has to follow each change of position.
 */
#include "gui/render/SpotRenderer.h"

namespace tovak::brakken::gui {

SpotRenderer::SpotRenderer(FieldServices* desktop, Engine::Image* image, const math::Point2<float>& position,
    float rotation, const math::Vector2<float>& velocity, const math::Vector2<float>& acceleration, float life,
    int32_t draw_level)
    : BasicRenderer(desktop, draw_level), m_position(position), m_velocity(velocity), m_acceleration(acceleration),
      m_life(life)
{
    m_spot.set_image(image);
    m_spot.set_looped(false);
    // The animation lasts exactly the life, so its end and is_finished fall together.
    m_spot.set_duration(life);
    m_spot.set_time(0.0f);
    m_spot.set_rotation(rotation);
    m_spot.set_additive();
    m_spot.play();
    // The cell size is asked for after the image is set, since it comes from that image.
    const math::Dimensions2<int> cell = m_spot.cell_size();
    m_half_size = {static_cast<float>(cell.width) / 2.0f, static_cast<float>(cell.height) / 2.0f};
    place_spot();
}

void SpotRenderer::place_spot() { m_spot.set_position(math::to_point(m_position - m_half_size)); }

void SpotRenderer::update(float dt)
{
    m_life -= dt;
    // Velocity changes before position, so the new velocity already counts in this step: from
    // rest, acceleration 10 and dt 0.1 give velocity 1 and a move of 0.1.
    m_velocity += m_acceleration * dt;
    m_position += m_velocity * dt;
    place_spot();
    m_spot.update(dt);
}

void SpotRenderer::move_by(const math::Vector2<float>& delta)
{
    m_position += delta;
    place_spot();
}

} // namespace tovak::brakken::gui
