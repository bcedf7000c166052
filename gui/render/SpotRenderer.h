#pragma once
// One star of an effect: an additive animation spot played once over its life, moving by its
// velocity, which its acceleration changes.
#include "gui/render/BasicRenderer.h"
#include "library/Geometry.h"
#include "library/ui/gui/AnimationSpot.h"

namespace Engine {
class Image;
}

namespace tovak::brakken::gui {

class SpotRenderer : public BasicRenderer {
public:
    // `position` is the star's centre; `rotation` in radians.
    SpotRenderer(FieldServices* desktop, Engine::Image* image, const math::Point2<float>& position, float rotation,
        const math::Vector2<float>& velocity, const math::Vector2<float>& acceleration, float life, int32_t draw_level);

    bool is_finished() const override { return m_life <= 0.0f; }
    void draw(Engine::Graphics& g) override { m_spot.draw(g); }
    void draw_shadow(Engine::Graphics& /*g*/) override { }
    void update(float dt) override;
    bool visible_when_paused() const override { return false; }

    // Effects that follow their object move their stars with it.
    void move_by(const math::Vector2<float>& delta);
    void set_scale(float scale) { m_spot.set_scale(scale); }

    const math::Point2<float>& position() const { return m_position; }
    const math::Vector2<float>& velocity() const { return m_velocity; }
    float life() const { return m_life; }
    const ui::AnimationSpot& spot() const { return m_spot; }

private:
    void place_spot();

    ui::AnimationSpot m_spot;
    math::Point2<float> m_position;
    math::Vector2<float> m_half_size;
    math::Vector2<float> m_velocity;
    math::Vector2<float> m_acceleration;
    float m_life;
};

} // namespace tovak::brakken::gui
