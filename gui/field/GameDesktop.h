#pragma once
// The control on which one level of the hidden-object game is played. It owns the running logic
// game and everything that presents it: the renderers drawn on the field, the ghosts, the
// lighting, the in-game panel, the tutor, the tips tooltip, the level's ambient sounds, the image
// cache, the fairy's timer and, with cheating on, the level editor. It starts the level (restoring
// its autosave when there is one), runs and scrolls it every frame, draws it, turns clicks and keys
// into the logic's moves, answers the game's events with sounds, effects and screens, and saves
// the level when the player leaves it. It never decides a rule of the game.
#include "gui/render/FieldServices.h"
#include "library/Geometry.h"
#include "library/ui/gui/Control.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <list>
#include <memory>
#include <vector>

namespace tovak::brakken::logic {
class GameAction;
class Obj;
class Shape;
} // namespace tovak::brakken::logic

namespace tovak::brakken::core {
class Session;
}

namespace tovak::brakken::gui {

class BasicRenderer;
class EditorInterface;
class FieldHost;
class Interface;
class LevelInfo;
class Lighting;

class GameDesktop : public tovak::ui::Control, public FieldServices {
public:
    using Callback = boost::function<void()>;

    GameDesktop(tovak::ui::Control& parent, FieldHost& host, const boost::shared_ptr<LevelInfo>& level);
    // Autosaves a campaign level still in progress, resets the game, then lets everything go.
    ~GameDesktop() override;

    tovak::ui::EventResult accept_event(tovak::ui::events::Event& event) override;
    tovak::ui::EventResult on_event(tovak::ui::events::Event& event) override;
    void on_draw(Engine::Graphics& g) override;
    // On (the default), a frame puts back the kept pixels of the still bottom of the drawing
    // instead of drawing it again, and a frame in which nothing but the renderers that move by
    // themselves can have changed visits only those; off, every frame visits and draws every
    // renderer and leaves what is kept alone.
    void set_layer_cache(bool on);
    // How many of the last frame's entries the kept pixels hold; 0 when none are kept.
    size_t kept_layer_entries() const;
    // Whether the last frame visited only the renderers that move by themselves.
    bool passed_over_still_renderers() const;

    // Restores the level's autosave or starts a new game, then shows the level-loading screen
    // (a level without LevelID starts at once).
    void prepare_game();
    void calculate_if_enabled();

    // FieldServices
    logic::Game& game() override;
    core::ImageCache& image_cache() override;
    float game_time() const override;
    void add_renderer(const boost::shared_ptr<BasicRenderer>& renderer) override;
    boost::shared_ptr<BasicRenderer> find_renderer(const BasicRenderer* renderer) const override;
    void show_tip(const std::vector<logic::MaterialObj*>& objs) override;
    bool acceleration_3d() const override;
    void dispatch_game_action(const logic::GameAction& action) override;
    core::GameActionListeners* game_action_listeners() override;
    void add_play_time(float seconds) override;
    math::Box2 tip_button_rect() const override;
    float frame_step() const override;
    // The renderers' and effects' sounds are the field's own: they pass where its event sounds do.
    void play_sound(const std::string& path) override;

    const logic::Game& game() const;
    core::Session& session() const;
    FieldHost& host() const;
    Lighting& lighting() const;
    Interface& interface() const;
    // The level editor (with cheating on), else null.
    EditorInterface* editor() const;
    const LevelInfo& level_info() const;
    void set_level_info(const LevelInfo& level);
    bool has_level_id() const;
    math::Point2<float> mouse_position() const;
    math::Point2<int> mouse_position_int() const override;

    // The first renderer showing the object; empty when none does.
    boost::shared_ptr<BasicRenderer> renderer_of(const logic::MaterialObj* obj) const;
    const std::list<boost::shared_ptr<BasicRenderer>>& renderers() const;
    bool has_live_ghosts() const;
    bool is_dyn_obj_window_open() const;

    void pause();
    void resume();
    bool is_paused() const;
    void stop_game();
    // Writes the autosave while a game runs and its mission is in progress.
    void autosave_if_in_progress();
    void autosave();
    bool restore_autosave();

    void set_on_menu(const Callback& callback);
    void set_on_pause(const Callback& callback);
    void set_on_mission_failed(const Callback& callback);
    void set_on_level_complete(const Callback& callback);

    // A ghost renderer was hit.
    void note_ghost_kick() override;
    // Live ghosts are counted: false adds one, true removes one; free only at none.
    void set_ghost_free(bool free) override;
    bool ghost_free() const;
    // Running take-object effects are counted the same way.
    void set_take_effect_idle(bool idle) override;
    bool take_effect_idle() const;

    // The desktop's rectangle with the panel cut away: (left, top, right, bottom).
    math::Box2 visible_field_rect() const override;
    // When the field set a cursor of its own: the cursor of the saved engine number comes back.
    void reset_cursor();

    // The game's road into the field: every event passes here (listeners first).
    void on_game_action(const boost::shared_ptr<logic::GameAction>& action);
    // The object's renderer (creator slot 7); raises when no renderer shows it.
    boost::shared_ptr<logic::Shape> obj_shape_function(const logic::MaterialObj* obj) const;
    void on_obj_added(const boost::weak_ptr<logic::Obj>& obj);
    void on_obj_changed(logic::Obj* obj);
    void on_obj_removed(const boost::weak_ptr<logic::Obj>& obj);

    struct Impl_;

private:
    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::brakken::gui
