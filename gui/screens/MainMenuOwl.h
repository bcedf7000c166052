#pragma once
// The owl's eyes: hidden until they blink once, at a random moment between the two pauses of the
// skin's "animation_interval", then again after each new pause.
#include "gui/screens/MainMenuEffects.h"
#include "library/ui/gui/AnimationSpot.h"

namespace tovak::brakken::core {
class ImageCache;
} // namespace tovak::brakken::core

namespace tovak::ui {
class Skin;
} // namespace tovak::ui

namespace tovak::brakken::gui {

class MainMenuEffects::Owl {
public:
    Owl(core::ImageCache& cache, ui::Skin& skin);

    void update(float dt);
    void draw(Engine::Graphics& g) { m_eyes.draw(g); }

    // The eyes show only while they blink.
    bool blinking() const { return m_eyes.is_playing(); }
    const ui::AnimationSpot& eyes() const { return m_eyes; }
    float next_blink() const { return m_next_blink; }

private:
    ui::AnimationSpot m_eyes;
    math::Vector2<float> m_interval;
    float m_time = 0.0f;
    float m_next_blink = 0.0f;
};

} // namespace tovak::brakken::gui
