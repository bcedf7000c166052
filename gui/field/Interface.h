#pragma once
// The in-game panel over the scene: its backgrounds, the menu, campaign, tip and close buttons,
// the play-time clock, the tasks list, the tip's filling progress, the counter of lives as small
// flying ghosts, and the frame around an object open in its separate window. A level opened by
// name (no campaign place) shows none of it.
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

class FoulsCounter;
class GameDesktop;
class Ghost;
class TasksListPanel;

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
    // Unset, the campaign button does nothing.
    void set_on_campaign(const Callback& callback);
    void hide_buttons();
    // The last small ghost of the fouls counter, taken out; none while the counter has no ghosts.
    boost::shared_ptr<Ghost> take_last_ghost();
    void clear_task_elements();

    // (x, y, x + w, y + h) of the background at the panel's position; empty without a background.
    math::Box2 rect() const;
    // The same when the next draw puts the background down and every pixel of it is opaque, so
    // that nothing drawn under the panel before it shows; empty otherwise.
    math::Box2 opaque_rect() const;
    // The point lies on a pixel of the background whose alpha is above 0.
    bool is_opaque_at(const math::Point2<int>& point) const;
    tovak::ui::ImageTextPushButton& tip_button() const;
    math::Box2 tip_button_rect() const;
    math::Box2 tasks_list_rect() const;
    // From the clock text's middle to half a text width past its right end, as the tutor knows it.
    math::Box2 time_rect() const;
    math::Box2 fouls_rect() const;
    int32_t task_elements_count() const;
    // The alpha of line n, truncated (255: fully shown).
    int32_t task_element_alpha(int32_t n) const;

    // For the tutor and the tests: the time the clock shows, the tip-progress frame, the pieces.
    float clock_time() const;
    int32_t tip_progress_frame() const;
    bool tip_progress_visible() const;
    const TasksListPanel& tasks_panel() const;
    const FoulsCounter& fouls_counter() const;

private:
    struct Impl_;
    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::brakken::gui
