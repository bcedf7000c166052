#pragma once
// The in-game panel over the scene: its background, the menu and tip buttons and the lines of the
// tasks the player is looking for. The clock, the fouls counter with its small ghosts, the title,
// the task pictures and the separate-window frame come with the full panel.
#include "library/Geometry.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>

namespace Engine {
class Graphics;
}

namespace tovak::ui {
class ImageTextPushButton;
}

namespace tovak::brakken::gui {

class GameDesktop;
class Ghost;

class Interface {
public:
    using Callback = boost::function<void()>;
    // Skin root of the panel.
    static constexpr const char* kRoot = "menu/game/interface";

    explicit Interface(GameDesktop& desktop);
    virtual ~Interface();
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    // dt: the field's time step of this pass; frame_step: the application's, both in seconds.
    void draw(Engine::Graphics& g, float dt, float frame_step);
    void set_on_menu(const Callback& callback);
    void set_on_campaign(const Callback& callback);
    void hide_buttons();
    // The last small ghost of the fouls counter; none while the counter has no ghosts.
    boost::shared_ptr<Ghost> take_last_ghost();
    void clear_task_elements();

    // (x, y, x + w, y + h) of the background at the panel's position.
    math::Box2 rect() const;
    // The point lies on a pixel of the background whose alpha is above 0.
    bool is_opaque_at(const math::Point2<int>& point) const;
    tovak::ui::ImageTextPushButton& tip_button() const;
    math::Box2 tip_button_rect() const;
    int32_t task_elements_count() const;

private:
    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::brakken::gui
