#pragma once
// What the tutor asks of the place it teaches in: a game field or a mini-game host screen. The
// game's field and host screen answer through adapters; tests answer with fakes.
#include "library/Geometry.h"
#include "logic/Shape.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

namespace Engine {
class Image;
}

namespace tovak::ui {
class Control;
class MiniGameBase;
} // namespace tovak::ui

namespace tovak::brakken {

namespace logic {
class Game;
class MaterialObj;
} // namespace logic

namespace tutor {

// What a lesson pointing at an object learns of it on the field.
struct ObjectView {
    // Its shape has been drawn; the rest is empty while not.
    bool drawn = false;
    // The rectangle its drawn picture covers, on the field.
    logic::FieldRect box;
    // Its drawn picture and where that picture's top-left corner lies: the part kept bright.
    boost::shared_ptr<Engine::Image> image;
    math::Point2<int> at;
};

// The game field of a running level.
class TutorField {
public:
    virtual ~TutorField() = default;
    // The running game; null where there is none (a test's field).
    virtual logic::Game* game() = 0;
    // Seconds of game time: the tutor's clock on a field.
    virtual float game_time() const = 0;
    // The game's pause count, up and down.
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual float bad_click_error() const = 0;
    virtual int32_t play_mode() const = 0;
    virtual tovak::ui::Control& control() = 0;
    virtual bool has_live_ghosts() const = 0;
    virtual bool is_dyn_obj_window_open() const = 0;
    // The level editor is shown or works on the layout: no lesson starts over it.
    virtual bool is_editor_open() const = 0;
    // The panel's parts the lessons point at.
    virtual math::Box2 tasks_list_rect() const = 0;
    virtual int32_t task_elements_count() const = 0;
    // The first task line's coordinate; 255 once it has come to rest.
    virtual int32_t task_element_coordinate(int32_t index) const = 0;
    virtual math::Box2 fouls_rect() const = 0;
    virtual math::Box2 time_rect() const = 0;
    virtual math::Box2 tip_button_rect() const = 0;
    // A lesson about the tip button waits while the button is hidden.
    virtual bool is_tip_button_shown() const = 0;
    // A copy of the tip button's picture; empty without one.
    virtual boost::shared_ptr<Engine::Image> tip_button_image() const = 0;
    virtual ObjectView object_view(const logic::MaterialObj& obj) const = 0;
    virtual void add_light_point(const math::Point2<int>& point) = 0;
    virtual void remove_light_point(const math::Point2<int>& point) = 0;
};

// The mini-game host screen.
class TutorMiniGame {
public:
    virtual ~TutorMiniGame() = default;
    virtual tovak::ui::MiniGameBase* mini_game() const = 0;
    virtual const std::string& type_name() const = 0;
    virtual tovak::ui::Control& control() = 0;
};

} // namespace tutor
} // namespace tovak::brakken
