#pragma once
// The spider on its thread. Touched by the mouse it climbs or drops, whichever leaves it more
// room from the pointer, until it is farther from the pointer than its own height; climbing ends
// three quarters of the thread up, dropping at its rest place. Now and then it wiggles (normal,
// up, normal, down, normal). The thread is cut off where the spider hangs.
#include "Core/ImageLoader.h"
#include "gui/screens/MainMenuEffects.h"
#include "library/ui/gui/AnimationSpot.h"
#include "library/ui/gui/ImageSpot.h"

namespace tovak::brakken::core {
class ImageCache;
} // namespace tovak::brakken::core

namespace tovak::ui {
class Skin;
} // namespace tovak::ui

namespace tovak::brakken::gui {

class ShownParts;

class MainMenuEffects::Spider {
public:
    enum Move { resting = 0, climbing = 1, descending = 2 };

    Spider(core::ImageCache& cache, ui::Skin& skin);

    void update(float dt, const math::Point2<int>& mouse);
    // The web, then the spider.
    void draw(Engine::Graphics& g);

    bool present() const { return m_present; }
    int move() const { return m_move; }
    math::Point2<float> position() const { return m_spider.float_position(); }
    math::Dimensions2<int> web_dimensions() const { return m_web.dimensions(); }
    // The picture shown now: 0 normal, 1 up, 2 down.
    int picture_index() const;
    // The web's and the spider's places and looks (see MainMenuEffects::shown_parts).
    bool shown_parts(ShownParts& parts) const;

private:
    void choose_move(const math::Point2<int>& mouse);
    void step_wiggle();

    ui::AnimationSpot m_spider;
    ui::ImageSpot m_web;
    core::SharedImage m_web_picture;
    math::Point2<int> m_rest;
    float m_speed = 0.0f;
    int m_move = resting;
    core::SharedImage m_pictures[3];
    math::Vector2<float> m_wiggle_interval;
    float m_time = 0.0f;
    float m_next_wiggle = 0.0f;
    static constexpr int wiggle_sequence[5] = {0, 1, 0, 2, 0};
    int m_wiggle = -1;
    float m_next_wiggle_frame = 0.0f;
    float m_wiggle_step = 0.0f;
    bool m_present = false;
};

} // namespace tovak::brakken::gui
