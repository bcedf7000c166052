#pragma once
// The fairy: she enters from outside the screen, wanders over the free field and leaves after a
// while. A click near her catches her (the click reaches nothing else): she flies to the panel's
// tip button, fading as she arrives, and when she is gone the tip is readier.
#include "Core/GameActionListeners.h"
#include "Core/ImageCache.h"
#include "gui/render/BasicRenderer.h"
#include "gui/render/SmoothMovement.h"
#include "library/ui/gui/AnimationSpot.h"

namespace tovak::brakken::logic {
class GameAction;
}

namespace tovak::brakken::gui {

// Her look and pace: the common skin's "menu/game/fairy".
struct FairyLook {
    int animation_num_rows = 0; // rows of her frames' grid
    float speed_average = 0.0f; // while wandering, px/s
    int num_points = 0; // points of a wandering path
    float animation_time = 0.0f; // seconds of her frames' run
    float speed_after_click = 0.0f; // once caught, px/s

    // Missing values read as 0.
    static FairyLook from_skin();
};

class FairyRenderer : public BasicRenderer {
public:
    // Listens to the field's clicks (game events of kind 21) until destroyed.
    explicit FairyRenderer(FieldServices* desktop);
    FairyRenderer(FieldServices* desktop, const FairyLook& look);
    // A caught fairy adds "fairy/@tip_progress_inc" to the tip readiness as she goes.
    ~FairyRenderer() override;

    // She reached the end of her last flight, or has no picture.
    bool is_finished() const override;
    void draw(Engine::Graphics& g) override;
    void draw_shadow(Engine::Graphics& /*g*/) override { }
    void update(float dt) override;
    bool visible_when_paused() const override { return true; }

    void on_click(const logic::GameAction& action);

    // Her centre.
    const math::Point2<float>& position() const { return m_movement.position(); }
    math::Dimensions2<int> image_size() const;
    const core::SharedImage& light_image() const { return m_light_image; }
    bool is_caught() const { return m_caught; }
    bool is_leaving() const { return m_movement.has_target() && !m_caught; }

private:
    math::Point2<float> tip_button_centre() const;

    FairyLook m_look;
    core::GameActionListeners::Handle m_click_listener = nullptr;
    core::ImageCache m_image_cache;
    SmoothMovement m_movement;
    ui::AnimationSpot m_spot;
    float m_leave_time;
    core::SharedImage m_image; // her frames
    core::SharedImage m_light_image;
    bool m_caught = false;
};

} // namespace tovak::brakken::gui
