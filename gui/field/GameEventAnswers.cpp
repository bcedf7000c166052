// The field's answers to the game: every event passes the session's listeners first, then the
// field reacts with renderers, effects, sounds and screens. Renderers of level objects are made
// here as the logic reports them.
#include "gui/field/GameEventAnswers.h"

#include "Core/GameSettingsConfig.h"
#include "Core/PlaySession.h"
#include "gui/field/FieldGeometry.h"
#include "gui/field/FieldHost.h"
#include "gui/field/FieldSettings.h"
#include "gui/field/FieldSounds.h"
#include "gui/field/GameDesktopImpl.h"
#include "gui/field/Tutor.h"
#include "gui/render/AnimationRenderer.h"
#include "gui/render/Effects.h"
#include "gui/render/GhostRenderer.h"
#include "gui/render/ObjRenderer.h"
#include "gui/render/ObjShape.h"
#include "logic/DynamicObj.h"
#include "logic/DynamicObjData.h"
#include "logic/GameAction.h"
#include "logic/GameActionData.h"
#include "logic/MaterialObj.h"
#include "platform/Trace.h"

#include <boost/make_shared.hpp>
#include <optional>

namespace tovak::brakken::gui {

namespace {

// Turns what the game logic reports into what the player sees and hears. One switch over the kind
// of an action picks a renderer, an effect, a sound or a screen of the host, and a few kinds write
// an answer back into their payload. The renderer list is shared with the drawing code: objects
// enter it when they are added, and a changed object has its renderers replaced. A tip works on
// the same list to light its objects, then leaves a distance for the field's scrolling to work
// off.
const std::string kSounds = "data//sound//game//";

void play(const std::string& name) { play_field_sound(kSounds + name, false); }

} // namespace

GameEventAnswers::GameEventAnswers(GameDesktop& field, Impl_& impl) : m_field(&field), m_impl(&impl) { }

void GameEventAnswers::on_game_action(const boost::shared_ptr<logic::GameAction>& action)
{
    // Held for the whole dispatch: a listener may let go of its own copy.
    const boost::shared_ptr<logic::GameAction> kept = action;
    Impl_& impl = *m_impl;
    impl.session->game_action_listeners().notify(*kept);
    // A raw view of the payload, which the action held in `kept` owns. The cases cast it
    // statically, so a kind must come with the payload type its case expects.
    logic::GameActionData* payload = kept->payload.get();
    switch (kept->kind) {
    case logic::action_lose_life_screen:
        impl.host->push_lose_life();
        break;
    case logic::action_animation: {
        auto* animation = static_cast<logic::GameActionAnimation*>(payload);
        if (auto renderer
            = AnimationRenderer::make(m_field, animation->m_name, animation->m_presentation, animation->m_time))
            add_renderer(renderer);
        break;
    }
    case logic::action_light_source_change:
        // The payload holds the light weakly, so an empty pointer is passed on when the light is
        // already gone.
        impl.lighting.on_light_source_changed(
            static_cast<logic::GameActionLightSourceChange*>(payload)->m_light.lock());
        play("light_source_changed");
        break;
    case logic::action_objs_ready:
        impl.lighting.on_init_game_objs();
        break;
    case logic::action_life_lost:
        // The panel's last small ghost turns into a big one on the field; a life lost before the
        // panel ever drew its ghosts releases none.
        if (const boost::shared_ptr<Ghost> ghost = impl.interface.take_last_ghost()) {
            auto renderer = boost::make_shared<GhostRenderer>(m_field, ghost);
            // The ghosts list takes a weak reference and so does not prolong the renderer's life.
            impl.ghosts.push_back(renderer);
            add_renderer(renderer);
        }
        play("foul");
        break;
    case logic::action_run_mini_game: {
        auto* run = static_cast<logic::GameActionRunMiniGame*>(payload);
        // Copied out of the payload, because the callbacks below may run long after the action has
        // been let go.
        const boost::function<void(bool)> completion = run->m_completion;
        logic::Game& game = impl.game;
        // The game pauses and the action counts as handled only if the host took the mini game;
        // otherwise play goes on and m_handled keeps its value. The last callback resumes the game
        // through a reference, so the field must outlive the mini game's screen.
        if (impl.host->push_mini_game(
                run->m_type, run->m_id, [completion] { completion(true); }, [completion] { completion(false); },
                [&game] { game.resume(); })) {
            run->m_handled = true;
            game.pause();
        }
        break;
    }
    case logic::action_take_obj: {
        auto* take = static_cast<logic::GameActionTakeObj*>(payload);
        // An object without an ObjRenderer gets no flying effect, but its sound is still played.
        const auto renderer = boost::dynamic_pointer_cast<ObjRenderer>(renderer_of(take->m_object));
        if (renderer) {
            ObjDrawer& drawer = renderer->drawer();
            if (auto effect
                = make_take_obj_effect(m_field, drawer.image(), drawer.position(), take->m_object->m_presentation))
                add_renderer(effect);
        }
        play(take->m_is_item ? "take_obj_to_inventory" : "take_obj");
        // A driver of the real program learns from the trace that its click took.
        platform::TraceLine("object taken");
        break;
    }
    case logic::action_dyn_obj_unlock: {
        auto* unlock = static_cast<logic::GameActionDynObjUnlock*>(payload);
        const auto renderer = boost::dynamic_pointer_cast<ObjRenderer>(renderer_of(unlock->m_object));
        boost::shared_ptr<BasicRenderer> effect;
        if (renderer) {
            ObjDrawer& drawer = renderer->drawer();
            effect = make_open_obj_effect(
                m_field, drawer.image(), drawer.position(), unlock->m_object->m_presentation, unlock->m_continuation);
        }
        // Set whether or not there is an effect, since the continuation is taken over here either
        // way: by the effect, or by the direct call below.
        unlock->m_handled = true;
        if (effect)
            add_renderer(effect);
        else if (unlock->m_continuation)
            // Nothing will end an effect that does not exist: the object opens at once.
            unlock->m_continuation();
        if (renderer)
            play("dyn_obj_unlock");
        platform::TraceLine("object opened");
        break;
    }
    case logic::action_dyn_obj_next_state: {
        const auto obj = static_cast<logic::GameActionData_DynObj*>(payload)->m_object.lock();
        const auto* data = obj ? dynamic_cast<const logic::DynamicObjData*>(obj->obj_data()) : nullptr;
        if (data && !data->m_change_state_sound.empty() && !obj->m_states.empty()) {
            const int32_t count = static_cast<int32_t>(obj->m_states.size());
            // Steps back to the state before the current one, wrapping round. The second remainder
            // is needed because C++ gives a negative one for a negative number: with 3 states,
            // m_state 0 gives -1, then 2, while m_state 1 gives 0. The check for empty states
            // above keeps count from being zero.
            const int32_t index = ((obj->m_state - 1) % count + count) % count;
            play(data->m_change_state_sound + "_" + std::to_string(index));
        }
        break;
    }
    case logic::action_compound_obj_changed:
        play("compound_obj_changed");
        break;
    case logic::action_bad_click: {
        play("bad_click");
        auto* bad = static_cast<logic::GameActionData_BadClick*>(payload);
        // Without a tutor the click is penalised; with one, the flag passes through its judgement
        // before it is written to the payload.
        bool counts = true;
        if (impl.tutor)
            impl.tutor->judge_bad_click(counts);
        bad->m_penalise = counts;
        break;
    }
    default:
        break;
    }
}

void GameEventAnswers::on_obj_added(const boost::weak_ptr<logic::Obj>& obj)
{
    // An object that has expired or is not a material one yields a null pointer here and gets no
    // renderer.
    if (auto material = boost::dynamic_pointer_cast<logic::MaterialObj>(obj.lock()))
        m_impl->renderers.push_back(boost::make_shared<ObjRenderer>(m_field, material));
}

// Drops the renderers that belong to the object and makes a fresh one, but only if it had any
// before. The new one goes to the end of the list, which can change its order among entries of
// equal plane and level.
void GameEventAnswers::on_obj_changed(logic::Obj* obj)
{
    bool shown = false;
    std::erase_if(m_impl->renderers, [&](const boost::shared_ptr<BasicRenderer>& renderer) {
        const bool of_obj = renderer->obj().lock().get() == obj;
        shown = shown || of_obj;
        return of_obj;
    });
    // Still frames are told by the revisions last taken and by counts. Replacing one renderer by
    // another leaves the count as it was, so a new revision marks the change.
    DrawKey::next_revision();
    // The raw address is turned back into an owning pointer through the game; if the game no
    // longer has the object, its renderers simply stay gone.
    if (shown)
        if (boost::shared_ptr<logic::Obj> held = m_impl->game.find_obj(obj))
            on_obj_added(held);
}

// Leaves the object's renderers in the list; the frame's walk drops those that have finished.
void GameEventAnswers::on_obj_removed(const boost::weak_ptr<logic::Obj>&) { }

void GameEventAnswers::show_tip(const std::vector<logic::MaterialObj*>& objs)
{
    Impl_& impl = *m_impl;
    std::vector<logic::FieldRect> rects;
    for (logic::MaterialObj* obj : objs) {
        for (const boost::shared_ptr<BasicRenderer>& renderer : impl.renderers)
            if (renderer->obj().lock().get() == obj)
                if (auto object_renderer = boost::dynamic_pointer_cast<ObjRenderer>(renderer))
                    object_renderer->start_tips_lights();
        // An object without a shape is still lit above but has no say in where the field scrolls.
        if (obj->m_shape)
            rects.push_back(obj->m_shape->drawn_rect());
    }
    if (!objs.empty())
        play("tip");
    const std::optional<float> distance = tip_scroll_distance(rects, static_cast<float>(core::screen_width.value()));
    // No distance means no scrolling is started, and one already under way is left as it is.
    if (distance) {
        impl.auto_scroll_left = *distance;
        impl.auto_scroll = true;
    }
}

} // namespace tovak::brakken::gui
