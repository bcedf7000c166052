/*
 * Ends a lesson about one particular object when an object of that name is taken. The target name
 * is learnt when the objects are ready, and each later take is compared with it.
 */
#include "tutor/TutorLesson_Obj.h"

#include "logic/Game.h"
#include "logic/GameAction.h"
#include "logic/GameActionData.h"
#include "logic/LightKeys.h"
#include "logic/MaterialObj.h"
#include "tutor/Tutor.h"
#include "tutor/TutorHosts.h"

namespace tovak::brakken::tutor {

void TutorLesson_Obj::start()
{
    listen(logic::action_objs_ready, [this](const logic::GameAction&) {
        TutorField* field = tutor().field();
        logic::Game* game = field != nullptr ? field->game() : nullptr;
        if (game == nullptr)
            return;
        const logic::LightKeys& keys = logic::light_keys(game->objs_data());
        // The lesson's id picks the target: 14 the lamp, 15 the light item, any other the key
        // object.
        m_target_name = id() == 14 ? keys.m_lamp : id() == 15 ? keys.m_light_item : keys.m_key_obj;
    });
    listen(logic::action_take_obj, [this](const logic::GameAction& action) {
        if (auto* take = dynamic_cast<const logic::GameActionTakeObj*>(action.payload.get()); take && take->m_object)
            on_named(take->m_object->m_name);
    });
}

void TutorLesson_Obj::on_named(const std::string& name)
{
    // An empty target, as before the objects are ready, matches nothing.
    if (!m_target_name.empty() && name == m_target_name)
        close_and_mark_taught();
}

} // namespace tovak::brakken::tutor
