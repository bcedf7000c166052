#pragma once
// What the renderers ask of the game field that owns them: the running game, the field's image
// cache, the game time, its list of renderers and its tip reaction. The game field implements it;
// tests implement it over a headless game.
#include "Core/GameActionListeners.h"
#include "library/Geometry.h"

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

namespace tovak::brakken::logic {
class Game;
class GameAction;
class MaterialObj;
} // namespace tovak::brakken::logic

namespace tovak::brakken::core {
class ImageCache;
}

namespace tovak::brakken::gui {

class BasicRenderer;

class FieldServices {
public:
    virtual ~FieldServices() = default;

    virtual logic::Game& game() = 0;
    // The pictures the renderers draw; it may be asked from the level-loading thread too.
    virtual core::ImageCache& image_cache() = 0;
    // The running game's time, in seconds.
    virtual float game_time() const = 0;
    // Appends a renderer to the field's draw list; the field drops it once it is finished.
    virtual void add_renderer(const boost::shared_ptr<BasicRenderer>& renderer) = 0;
    // The field's shared pointer holding that renderer; empty when the list does not hold it.
    virtual boost::shared_ptr<BasicRenderer> find_renderer(const BasicRenderer* renderer) const = 0;
    // The tip reaction for those objects: their renderers twinkle and the view scrolls to them.
    virtual void show_tip(const std::vector<logic::MaterialObj*>& objs) = 0;
    // Whether finished pictures land on sub-pixel positions ("screen/@acceleration_3d" of the user
    // store, false when missing); the field reads it once per drawing pass.
    virtual bool acceleration_3d() const = 0;

    // What the effects, the fairy, the ghosts and the lighting ask besides; a field that shows
    // none of them may keep the answers below.
    // A take effect begins (false) or ends (true); the field counts the running ones, so that the
    // level-complete screen waits for the last.
    virtual void set_take_effect_idle(bool /*idle*/) { }
    // A big ghost comes (false) or goes (true); the field counts the living ones, and while any
    // lives clicks reach only the ghosts.
    virtual void set_ghost_free(bool /*free*/) { }
    // A ghost was hit: the field's cursor shows it for a while.
    virtual void note_ghost_kick() { }
    // The part of the screen the scene shows (left, top, right, bottom): the screen less the panel.
    virtual math::Box2 visible_field_rect() const { return {0, 0, 800, 600}; }
    // The game event goes through the field's reactions, after the session's listeners of its kind.
    virtual void dispatch_game_action(const logic::GameAction& /*action*/) { }
    // The session's listener lists, or null where there is no session.
    virtual core::GameActionListeners* game_action_listeners() { return nullptr; }
    // Adds to the current player's play time (the clock of the panel shows it).
    virtual void add_play_time(float /*seconds*/) { }
    // The mouse on the logical screen.
    virtual math::Point2<int> mouse_position_int() const { return {0, 0}; }
    // The tip button of the panel (left, top, right, bottom).
    virtual math::Box2 tip_button_rect() const { return {}; }
    // The application's update interval, in seconds.
    virtual float frame_step() const { return 0.01f; }
    // Plays a sound file once (the interface layer's sound helper).
    virtual void play_sound(const std::string& path);
};

} // namespace tovak::brakken::gui
