/*
 * Points at the lamp, the light item or the key object of a level, depending on whether the id is
 * 14, 15 or 16. When the level's objects are ready the lesson looks up its target's name, text and
 * object; later events are matched by that name and close the lesson as taught. Until then polling
 * shows the tooltip again after each reminder interval. For the lamp the text is chosen anew at
 * each showing from its presentation and the held items.
 */
#include "gui/tutor/TutorLesson_Obj.h"

#include "gui/tutor/Tutor.h"
#include "gui/tutor/TutorHosts.h"
#include "gui/tutor/TutorSettings.h"
#include "gui/tutor/TutorTooltip.h"
#include "library/ui/Skin.h"
#include "logic/CompoundObj.h"
#include "logic/Game.h"
#include "logic/GameAction.h"
#include "logic/GameActionData.h"
#include "logic/HeldItems.h"
#include "logic/LightKeys.h"
#include "logic/MaterialObj.h"

namespace tovak::brakken::tutor {

namespace {

// Set while a compound object's change closes the three lessons' tooltips: their closing then
// leaves the next reminder where it was.
bool closing_quietly = false;

// An empty wanted name matches nothing, so a lesson whose target the level does not name stays
// idle.
bool same_name(const std::string& name, const std::string& wanted) { return !wanted.empty() && name == wanted; }

} // namespace

// Picks the lamp's text by its state and by whether the player holds what that state calls for. An
// empty key means there is nothing to say yet.
std::string candlestick_text_key(
    const std::string& presentation, const logic::LightKeys& keys, const logic::HeldItems& held)
{
    if (same_name(presentation, keys.m_lamp_presentation))
        return held.contains(keys.m_light_item) ? "menu/tutor/candlestick" : "";
    if (same_name(presentation, keys.m_lit_presentation))
        return held.contains(keys.m_key_obj) ? "menu/tutor/candlestick_with_candle" : "";
    return "";
}

void TutorLesson_Obj::start()
{
    listen(logic::action_objs_ready, [this](const logic::GameAction&) { on_level_objs_ready(); });
    listen(logic::action_take_obj, [this](const logic::GameAction& action) {
        if (auto* take = dynamic_cast<const logic::GameActionTakeObj*>(action.payload.get()); take && take->m_object)
            on_named(take->m_object->m_name);
    });
    listen(logic::action_light_source_change, [this](const logic::GameAction& action) {
        if (auto* change = dynamic_cast<const logic::GameActionLightSourceChange*>(action.payload.get()))
            if (const boost::shared_ptr<logic::MaterialObj> light = change->m_light.lock())
                on_named(light->m_name);
    });
    listen(logic::action_compound_obj_changed, [this](const logic::GameAction& action) {
        auto* change = dynamic_cast<const logic::GameActionCompoundObjChanged*>(action.payload.get());
        // Runs for each of the three lessons, so the name check limits the closing to the one
        // whose target changed.
        if (change == nullptr || change->m_object == nullptr || !same_name(change->m_object->m_name, m_target_name))
            return;
        // The tooltips close without the lesson being taught or its reminder put off, so it can
        // speak again as soon as it is ready. The flag covers just the close handlers that run
        // inside `close_tooltips`.
        closing_quietly = true;
        close_tooltips();
        closing_quietly = false;
    });
}

void TutorLesson_Obj::on_level_objs_ready()
{
    TutorField* field = tutor().field();
    logic::Game* game = field != nullptr ? field->game() : nullptr;
    if (game == nullptr)
        return;
    const logic::LightKeys& keys = logic::light_keys(game->objs_data());
    const char* text_key = "menu/tutor/match";
    // The defaults serve id 16; the branches below replace them for 14 and 15.
    m_target_name = keys.m_key_obj;
    if (id() == 14) {
        m_target_name = keys.m_lamp;
        text_key = "menu/tutor/candlestick";
    } else if (id() == 15) {
        m_target_name = keys.m_light_item;
        text_key = "menu/tutor/candle";
    }
    m_text = tovak::ui::skin()->text(text_key);
    for (const boost::shared_ptr<logic::Obj>& obj : game->objs()) {
        const auto material = boost::dynamic_pointer_cast<logic::MaterialObj>(obj);
        // The loop runs on after a match, so of several shown objects with the name the last is
        // kept. If none is found the name still stands, and events can mark the lesson taught.
        if (material && same_name(material->m_name, m_target_name) && material->m_presentation->m_shown)
            m_obj = material;
    }
}

TutorLesson::Tooltips TutorLesson_Obj::tooltips_now()
{
    TutorField* field = tutor().field();
    const boost::shared_ptr<logic::MaterialObj> obj = m_obj.lock();
    if (field == nullptr || !obj)
        return {};
    const ObjectView view = field->object_view(*obj);
    if (!view.drawn || tutor().now() < m_next_time || tooltip_visible())
        return {};
    m_target = box_centre(view.box);
    if (id() == 14) {
        logic::Game* game = field->game();
        if (game == nullptr)
            return {};
        const std::string key
            = candlestick_text_key(obj->presentation_name(), logic::light_keys(game->objs_data()), game->held_items());
        // Returning before a tooltip is made leaves the reminder time alone, so the lamp is
        // checked again at the next poll.
        if (key.empty())
            return {};
        m_text = tovak::ui::skin()->text(key);
    }
    auto tooltip = object_tooltip(m_text, view, m_target);
    tooltip->set_on_close([this] { remind_later(); });
    return {tooltip};
}

void TutorLesson_Obj::on_named(const std::string& name)
{
    if (same_name(name, m_target_name))
        close_and_mark_taught();
}

void TutorLesson_Obj::remind_later()
{
    // A quiet close keeps the old time; any other close at 30 with an interval of 10 moves it to
    // 40.
    if (!closing_quietly)
        m_next_time = tutor().now() + settings::remind_interval.value();
}

} // namespace tovak::brakken::tutor
