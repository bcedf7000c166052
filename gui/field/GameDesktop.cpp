// The field's life: construction and teardown, the level's start, the frame step with its
// scrolling, play time, end of mission, cursor and tips, and the accessors the rest of the field
// and the screens use; input and the game's events go to the parts that answer them.
#include "gui/field/GameDesktop.h"

#include "Core/CursorManager.h"
#include "Core/ObjsSettings.h"
#include "Core/PlaySession.h"
#include "Core/PlayersSave.h"
#include "Core/Profiles.h"
#include "Core/ProgressCampaignPlayer.h"
#include "Core/XmlLevelFiles.h"
#include "gui/field/DrawingOption.h"
#include "gui/field/EditorInterface.h"
#include "gui/field/FieldGeometry.h"
#include "gui/field/FieldHost.h"
#include "gui/field/FieldSettings.h"
#include "gui/field/FieldSounds.h"
#include "gui/field/GameDesktopImpl.h"
#include "gui/field/PlayerProgress.h"
#include "gui/field/Tutor.h"
#include "gui/render/BasicRenderer.h"
#include "gui/render/GhostRenderer.h"
#include "gui/render/ObjRenderer.h"
#include "gui/render/ObjShape.h"
#include "gui/render/SoundVariant.h"
#include "library/Exception.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ThrowPoint.h"
#include "library/ui/Skin.h"
#include "library/ui/SoundHelper.h"
#include "library/ui/gui/ScreenSystem.h"
#include "library/ui/gui/TextTooltip.h"
#include "logic/GameAction.h"
#include "logic/LightKeys.h"
#include "logic/MaterialObj.h"
#include "logic/Mission.h"
#include "platform/Trace.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::gui {

// The parts receive the owner while its m_impl is still null, because make_unique has not returned
// yet. Their constructors may keep the reference but must not call accessors that read m_impl;
// acceleration_3d tests for this case.
GameDesktop::Impl_::Impl_(GameDesktop& owner, FieldHost& field_host, const LevelInfo& level)
    : desktop(&owner), host(&field_host), session(&field_host.session()), interface(owner),
      game(boost::make_shared<core::XmlLevelFiles>()), creator(owner), lighting(&owner), level_info(level),
      level_sounds(&game), fairy_step(&owner), input(owner, *this), answers(owner, *this)
{
    // The setting is read once, here: turning it on later makes no editor for this field, and
    // editor() then returns null.
    if (core::settings::cheating.value())
        editor = host->make_editor(owner);
    tutor = host->make_tutor(owner);
    image_cache.set_objects(&session->objs_data_reader());
    lighting.set_darkness(darkening_image_path(level_info));
    if (editor)
        editor->hide();
}

GameDesktop::Impl_::~Impl_() = default;

// The order matters: the autosave runs while the game still stands, then the game is reset, and
// the renderers follow while the field can still answer them.
void GameDesktop::Impl_::tear_down()
{
    if (level_info.has_level_id())
        desktop->autosave_if_in_progress();
    game.reset();
    game_running = false;
    // The renderers go while the field is still whole: they may ask it for the game as they go.
    renderers.clear();
    // Each change to the list of renderers in this file is followed by a new revision; code that
    // adds or clears renderers elsewhere has to keep to this as well.
    DrawKey::next_revision();
    editor.reset();
    if (tips_tooltip)
        tips_tooltip->remove_from_parent();
}

GameDesktop::GameDesktop(tovak::ui::Control& parent, FieldHost& host, const boost::shared_ptr<LevelInfo>& level)
    : Control(parent, "")
{
    set_position({0, 0});
    set_dimensions(ui::screen_size());
    // A null level is replaced by a default LevelInfo, so the rest of the field can read
    // level_info without a null test.
    m_impl = std::make_unique<Impl_>(*this, host, level ? *level : LevelInfo());
}

GameDesktop::~GameDesktop()
{
    // While the field is whole: the autosave and the renderers going may still ask it.
    m_impl->tear_down();
    // reset makes m_impl null before it destroys the state, so an accessor called from a member's
    // destructor would go through a null pointer. Anything that still needs the field belongs in
    // tear_down.
    m_impl.reset();
}

// --- The level's start ---

void GameDesktop::prepare_game() { m_impl->prepare_game(); }

// The last level's renderers and end-of-mission flags go first, so the same field can start
// another level. A level with an id may resume its saved game and goes through the loading screen;
// one without an id is made anew and completed at once.
void GameDesktop::Impl_::prepare_game()
{
    ProfileTimeMeasure scope("GameDesktop::Impl_::prepare_game()");
    renderers.clear();
    DrawKey::next_revision();
    level_complete_shown = false;
    mission_failed_handled = false;
    const boost::shared_ptr<core::LevelID> level_id = level_info.level_id();
    if (level_id && session->has_saved_game(level_id->level)) {
        game.reset();
        // A restoration that fails may have filled part of the game, so it is reset again before
        // the new start.
        if (!restore_autosave()) {
            game.reset();
            creator.start_new_game();
        }
        // The save is removed whether or not it could be restored, so the next start of this level
        // does not meet it again.
        session->delete_saved_game(level_id->level);
    } else {
        creator.start_new_game();
    }
    game_running = true;
    // Taken from the game's clock and not set to 0, since a restored game need not begin at 0.
    last_draw_time = game.game_time();
    if (level_id) {
        // While the field is disabled calculate_if_enabled does nothing, so the game stands still
        // during loading. The callback holds a bare this, so the field must outlive the loading
        // screen's use of it.
        desktop->disable();
        interface.hide_buttons();
        host->push_level_loading(renderers, [this] { on_level_loading_complete(); });
    } else {
        on_level_loading_complete();
    }
}

// Both ways through prepare_game end here, at once or from the loading screen's callback. The game
// is already restored or created by then, which the ambience below relies on, as it comes from the
// level's marking.
void GameDesktop::Impl_::on_level_loading_complete()
{
    ProfileTimeMeasure scope("GameDesktop::Impl_::on_level_loading_complete()");
    desktop->set_enabled(true);
    if (!level_info.has_level_id())
        interface.hide_buttons();
    else
        play_field_sound("data//sound//game//start_level", false);
    ProfileTimeMeasure sounds("GameDesktop::Impl_::on_level_loading_complete()::level_sounds_player.init");
    level_sounds.init(game.level_marking().m_ambient);
}

// --- The frame step ---

void GameDesktop::calculate_if_enabled()
{
    if (is_enabled())
        m_impl->calculate();
}

// The game moves first, so the scrolling, the play time, the tutor and the check of the mission
// all see this frame's state. A pause stops these, while the cursor, the tip, the level's sounds
// and the fairy still take their step.
void GameDesktop::Impl_::calculate()
{
    ProfileTimeMeasure scope("GameDesktop::Impl_::calculate()");
    if (game.is_paused()) {
        // edge_scroll is given these flags every frame; cleared during a pause, they do not carry
        // an old direction past it.
        scroll_left = false;
        scroll_right = false;
    } else {
        // The interval is in milliseconds and the game counts seconds: 20 becomes 0.02.
        const float dt = static_cast<float>(host->update_interval()) * 0.001f;
        game.update(dt);
        scroll(dt);
        // A driver of the real program learns from the trace where to click next.
        if (platform::TraceEnabled())
            asked_trace.step(game, interface);
        const logic::Mission* mission = game.mission().get();
        const boost::shared_ptr<core::LevelID> level_id = level_info.level_id();
        // Play time grows only while a mission runs in a level with an id, so neither a pause nor
        // the wait after the mission's end is counted.
        if (level_id && mission && mission->state() == logic::Mission::running) {
            if (boost::shared_ptr<core::CampaignPlayer> progress = current_progress(*session)) {
                // The same step goes to the current record and to the level's own value; without a
                // current progress neither is kept.
                progress->current().time += dt;
                progress->level_value(*level_id) += dt;
            }
        }
        // A level without a mission keeps its tutor running, but a mission that has ended stops
        // it.
        if (level_id && tutor && (!mission || mission->state() == logic::Mission::running))
            tutor->update();
        if (level_id) {
            ProfileTimeMeasure check("check mission");
            // The mission is asked for again because the tutor has run since the pointer above was
            // taken.
            if (game.mission() && game.mission()->state() != logic::Mission::running)
                handle_mission_end();
        }
    }
    {
        ProfileTimeMeasure cursor("cursor");
        update_cursor();
    }
    update_tips_tooltip();
    level_sounds.step();
    fairy_step.step();
    // The scene moves every frame: the whole field is drawn again.
    desktop->mark_dirty();
}

void GameDesktop::Impl_::scroll(float dt)
{
    const float step = field_settings::camera_speed.value() * dt;
    // Automatic scrolling takes over completely: while it is on, the pointer at the field's edge
    // moves nothing.
    if (auto_scroll) {
        game.scroll_planes(auto_scroll_step(auto_scroll, auto_scroll_left, step));
        return;
    }
    // The zones are measured on the field without the panel, so the pointer has to near the edge
    // of the visible part.
    const ScrollMoves moves = edge_scroll(desktop->mouse_position_int(), visible_field_rect(),
        field_settings::scrolling_zone_width.value(), scroll_left, scroll_right, step);
    for (int i = 0; i < moves.count; ++i)
        game.scroll_planes(moves.moves[i]);
}

// Called on every unpaused step after the mission ends, so a flag in each branch lets it act once
// until prepare_game clears it. A win also waits for the running take effects and a loss for the
// live ghosts: with one ghost still counted, a failed mission is just looked at again on the next
// step.
void GameDesktop::Impl_::handle_mission_end()
{
    const int32_t state = game.mission()->state();
    boost::shared_ptr<core::CampaignPlayer> progress = current_progress(*session);
    if (state == logic::Mission::complete_state && !level_complete_shown && running_take_effects == 0) {
        if (progress) {
            progress->current().assign_from_game(GameRecordSource(game));
            // Only the campaign marks the level finished and hands the lives and points over; in
            // other modes the record above is all that a win stores.
            if (progress->mode() == core::CampaignPlayer::kModeCampaign) {
                progress->set_level_finished(true);
                progress->set_level_handover(game.m_shown_lives, game.m_points);
            }
        }
        host->push_level_complete([this] { on_level_complete_closed(); });
        play_sound_variant("data//sound//game//game_level_complete");
        host->stop_music();
        level_complete_shown = true;
        core::save_players(session->profiles());
    } else if (state == logic::Mission::failed && live_ghosts == 0 && !mission_failed_handled) {
        if (progress) {
            progress->set_level_finished(false);
            // Unlike the handover after a win, this applies to whichever mode is being played: its
            // record starts over after a loss.
            progress->mode_record(progress->mode()).reset();
        }
        // Set first: the callback may end the field.
        mission_failed_handled = true;
        if (on_mission_failed)
            on_mission_failed();
        core::save_players(session->profiles());
    }
}

void GameDesktop::Impl_::on_level_complete_closed()
{
    // The level-complete screen is popped before the callback, which may then change the screens
    // without that one on top.
    host->screens().pop_screen();
    if (on_level_complete)
        on_level_complete();
}

// Chooses among three cases: a paused or covered field gives the saved cursor back, a field
// without live ghosts shows the game's own choice, and one with ghosts shows only the ghost
// cursors.
void GameDesktop::Impl_::update_cursor()
{
    if (game.is_paused() || !ui::is_on_top_screen(*desktop)) {
        restore_cursor();
        return;
    }
    int32_t kind = 0;
    if (live_ghosts == 0) {
        kind = game.cursor();
        // -1 is the game's answer for no cursor of its own.
        if (kind == -1) {
            restore_cursor();
            return;
        }
    } else {
        bool active_ghost = false;
        // A ghost that has gone locks to null, and the cast of null is null, so it is passed over.
        for (const boost::weak_ptr<BasicRenderer>& weak : ghosts)
            if (const auto ghost = boost::dynamic_pointer_cast<GhostRenderer>(weak.lock()))
                active_ghost = active_ghost || ghost->is_active();
        // A recent kick wins over an active ghost. The limit is included: with a kick at 40.0 and
        // a time of 0.5, kind 9 lasts through 40.5.
        if (game.game_time() <= last_ghost_kick + field_settings::ghost_kick_time.value())
            kind = 9;
        else if (active_ghost)
            kind = 10;
        else {
            restore_cursor();
            return;
        }
    }
    select_cursor(kind);
}

void GameDesktop::Impl_::select_cursor(int32_t kind)
{
    // Only the first change saves the cursor. Saving again on a later call would store one of the
    // game's cursors, and restore_cursor could no longer bring back the one from before.
    if (!cursor_saved) {
        saved_cursor = host->screens().cursor();
        cursor_saved = true;
    }
    host->cursor_manager().set_cursor(kind);
}

void GameDesktop::Impl_::restore_cursor()
{
    // With nothing saved the cursor is left alone, so repeated calls do not disturb what another
    // screen has set.
    if (!cursor_saved)
        return;
    host->cursor_manager().set_cursor(cursor_kind_of_engine(saved_cursor));
    // Clearing the flag lets the next select_cursor save whatever cursor is in use by then.
    cursor_saved = false;
}

void GameDesktop::Impl_::update_tips_tooltip()
{
    const boost::shared_ptr<logic::MaterialObj> obj
        = game.objs_hash_rangers().obj_at(game, desktop->mouse_position()).lock();
    if (!obj)
        return;
    const logic::LightKeys& keys = logic::light_keys(game.objs_data());
    const std::string presentation = obj->presentation_name();
    std::string text_key;
    // An unset name in the keys is empty; without the test for that it would match an object whose
    // presentation name is empty. The tip shows only while the needed item is not held, and the
    // second one also only while the object is unlit.
    if (!keys.m_lamp_presentation.empty() && presentation == keys.m_lamp_presentation
        && !game.held_items().contains(keys.m_light_item))
        text_key = "menu/tips/need_candle";
    else if (!keys.m_lit_presentation.empty() && presentation == keys.m_lit_presentation && !obj->m_lit
        && !game.held_items().contains(keys.m_key_obj))
        text_key = "menu/tips/need_match";
    if (text_key.empty()) {
        if (tips_tooltip) {
            tips_tooltip->remove_from_parent();
            tips_tooltip.reset();
        }
        return;
    }
    ui::Skin* skin = ui::skin();
    const std::wstring text = skin ? skin->text(text_key) : std::wstring();
    // The tooltip is made again only when its text changes, as when the pointer goes from one kind
    // of object to the other; otherwise the same one is just moved.
    if (!tips_tooltip || tips_tooltip->text() != text) {
        if (tips_tooltip)
            tips_tooltip->remove_from_parent();
        tips_tooltip = boost::make_shared<ui::TextTooltip>("menu/tutor/tooltip", text);
        desktop->add_child(*tips_tooltip);
    }
    const ui::Size screen = ui::screen_size();
    // Placed on every step with an object to explain, so the tooltip follows the pointer.
    place_tooltip(*tips_tooltip, desktop->mouse_position_int(), screen.width, screen.height);
}

// Turns position and size into two corners before the panel is cut off: a field at (0, 0) sized
// 1024 by 768 becomes (0, 0, 1024, 768).
math::Box2 GameDesktop::Impl_::visible_field_rect() const
{
    const ui::Point at = desktop->position();
    const ui::Size size = desktop->dimensions();
    return cut_panel({at.x, at.y, at.x + size.width, at.y + size.height}, interface.rect());
}

// --- Input and the game's events ---

ui::EventResult GameDesktop::accept_event(ui::events::Event& event) { return FieldInput::accept_event(event); }

ui::EventResult GameDesktop::on_event(ui::events::Event& event) { return m_impl->input.on_event(event); }

void GameDesktop::on_game_action(const boost::shared_ptr<logic::GameAction>& action)
{
    m_impl->answers.on_game_action(action);
}

void GameDesktop::on_obj_added(const boost::weak_ptr<logic::Obj>& obj) { m_impl->answers.on_obj_added(obj); }

void GameDesktop::on_obj_changed(logic::Obj* obj) { m_impl->answers.on_obj_changed(obj); }

void GameDesktop::on_obj_removed(const boost::weak_ptr<logic::Obj>& obj) { m_impl->answers.on_obj_removed(obj); }

void GameDesktop::show_tip(const std::vector<logic::MaterialObj*>& objs) { m_impl->answers.show_tip(objs); }

// --- Accessors ---

logic::Game& GameDesktop::game() { return m_impl->game; }
const logic::Game& GameDesktop::game() const { return m_impl->game; }
core::ImageCache& GameDesktop::image_cache() { return m_impl->image_cache; }
float GameDesktop::game_time() const { return m_impl->game.game_time(); }
core::Session& GameDesktop::session() const { return *m_impl->session; }
FieldHost& GameDesktop::host() const { return *m_impl->host; }
Lighting& GameDesktop::lighting() const { return m_impl->lighting; }
Interface& GameDesktop::interface() const { return m_impl->interface; }
EditorInterface* GameDesktop::editor() const { return m_impl->editor.get(); }
const LevelInfo& GameDesktop::level_info() const { return m_impl->level_info; }
void GameDesktop::set_level_info(const LevelInfo& level) { m_impl->level_info = level; }
bool GameDesktop::has_level_id() const { return m_impl->level_info.has_level_id(); }

math::Point2<float> GameDesktop::mouse_position() const { return math::to_float(mouse_position_int()); }
math::Point2<int> GameDesktop::mouse_position_int() const { return m_impl->host->mouse_position(); }

void GameDesktop::play_sound(const std::string& path) { play_field_sound(path, false); }

// Passes over renderers of the object that are not an ObjRenderer and goes on looking. It throws
// when none is left, where renderer_of returns an empty pointer, so callers must know that the
// object has been given its renderer.
boost::shared_ptr<logic::Shape> GameDesktop::obj_shape_function(const logic::MaterialObj* obj) const
{
    for (const boost::shared_ptr<BasicRenderer>& renderer : m_impl->renderers)
        if (renderer->obj().lock().get() == obj)
            if (auto object_renderer = boost::dynamic_pointer_cast<ObjRenderer>(renderer))
                return object_renderer->shape();
    const Exception error("Can not find Renderer for MaterialObj");
    trace_throw(".\\gui\\GameDesktop_Game", 738, "tovak::brakken::gui::GameDesktop::obj_shape_function", error);
    throw error;
}

bool GameDesktop::acceleration_3d() const
{
    // The field's parts ask while the field is still being made, before it has its state.
    if (m_impl && m_impl->drawing_acceleration_3d)
        return *m_impl->drawing_acceleration_3d;
    return options::acceleration_3d.value();
}

void GameDesktop::dispatch_game_action(const logic::GameAction& action)
{
    // The action is copied into a shared one, so those who answer it may keep it after the
    // caller's object is gone.
    on_game_action(boost::make_shared<logic::GameAction>(action));
}

core::GameActionListeners* GameDesktop::game_action_listeners() { return &m_impl->session->game_action_listeners(); }

void GameDesktop::add_play_time(float seconds)
{
    // Adds to the current record's time alone; the level's own value, which calculate also raises,
    // stays as it is.
    if (boost::shared_ptr<core::CampaignPlayer> progress = current_progress(*m_impl->session))
        progress->current().time += seconds;
}

math::Box2 GameDesktop::tip_button_rect() const { return m_impl->interface.tip_button_rect(); }

float GameDesktop::frame_step() const { return static_cast<float>(m_impl->host->update_interval()) * 0.001f; }

void GameDesktop::add_renderer(const boost::shared_ptr<BasicRenderer>& renderer)
{
    m_impl->renderers.push_back(renderer);
    DrawKey::next_revision();
}

boost::shared_ptr<BasicRenderer> GameDesktop::find_renderer(const BasicRenderer* renderer) const
{
    // The argument is only compared by address and not followed; the result is the shared pointer
    // that the list holds, or an empty one.
    for (const boost::shared_ptr<BasicRenderer>& held : m_impl->renderers)
        if (held.get() == renderer)
            return held;
    return {};
}

boost::shared_ptr<BasicRenderer> GameDesktop::renderer_of(const logic::MaterialObj* obj) const
{
    // A renderer whose object has gone locks to null and would match a null obj, so obj must not
    // be null.
    for (const boost::shared_ptr<BasicRenderer>& held : m_impl->renderers)
        if (held->obj().lock().get() == obj)
            return held;
    return {};
}

const std::list<boost::shared_ptr<BasicRenderer>>& GameDesktop::renderers() const { return m_impl->renderers; }

bool GameDesktop::has_live_ghosts() const
{
    // Looks at the ghosts themselves and not at the live_ghosts count behind ghost_free, so the
    // two can give different answers.
    for (const boost::weak_ptr<BasicRenderer>& ghost : m_impl->ghosts)
        if (!ghost.expired())
            return true;
    return false;
}

bool GameDesktop::is_dyn_obj_window_open() const { return !m_impl->game.dyn_obj_in_separate_window().expired(); }

void GameDesktop::pause() { m_impl->game.pause(); }
void GameDesktop::resume() { m_impl->game.resume(); }
bool GameDesktop::is_paused() const { return m_impl->game.is_paused(); }

// Ends the game without an autosave and leaves the renderers in place, unlike tear_down; they go
// at the next prepare_game or with the field.
void GameDesktop::stop_game()
{
    m_impl->game.reset();
    m_impl->game_running = false;
}

void GameDesktop::set_on_menu(const Callback& callback)
{
    // The callback is kept in two places, here and in the interface, and both have to be replaced
    // together.
    m_impl->on_menu = callback;
    m_impl->interface.set_on_menu(callback);
}

void GameDesktop::set_on_pause(const Callback& callback) { m_impl->on_pause = callback; }
void GameDesktop::set_on_mission_failed(const Callback& callback) { m_impl->on_mission_failed = callback; }
void GameDesktop::set_on_level_complete(const Callback& callback) { m_impl->on_level_complete = callback; }

// Stamped with the game's time, the same clock that update_cursor compares it with.
void GameDesktop::note_ghost_kick() { m_impl->last_ghost_kick = m_impl->game.game_time(); }

void GameDesktop::set_ghost_free(bool free)
{
    int32_t& count = m_impl->live_ghosts;
    // false counts a ghost in and true counts one out. After two calls with false and one with
    // true the count is 1, so ghost_free is still false; an extra true at 0 leaves it at 0.
    count = free ? std::max(0, count - 1) : count + 1;
}

bool GameDesktop::ghost_free() const { return m_impl->live_ghosts == 0; }

void GameDesktop::set_take_effect_idle(bool idle)
{
    int32_t& count = m_impl->running_take_effects;
    // Counted the same way as the ghosts, so effects may overlap: the level-complete screen waits
    // until each one that reported false has reported true.
    count = idle ? std::max(0, count - 1) : count + 1;
}

bool GameDesktop::take_effect_idle() const { return m_impl->running_take_effects == 0; }

math::Box2 GameDesktop::visible_field_rect() const { return m_impl->visible_field_rect(); }

void GameDesktop::reset_cursor() { m_impl->restore_cursor(); }

} // namespace tovak::brakken::gui
