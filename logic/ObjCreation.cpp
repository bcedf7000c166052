/*
 * Turns level records into live objects of a running game. A placement is resolved through the
 * game's catalogue, whose entry decides the class to build, while a dynamic object is set up from
 * its record alone. Both paths configure the object first and hand it to the game last, so add_obj
 * does not see one half set up.
 */
#include "logic/ObjCreation.h"

#include "library/Logger.h"
#include "logic/AnimatedObj.h"
#include "logic/AnimatedObjData.h"
#include "logic/CompoundObj.h"
#include "logic/DynamicObj.h"
#include "logic/Game.h"
#include "logic/ObjPlacement.h"
#include "logic/StaticObj.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::logic {

boost::shared_ptr<MaterialObj> create_material_obj(Game& game, const ObjPlacement& placement)
{
    boost::shared_ptr<ObjData> data = game.objs_data().obj_data(placement.m_name);
    boost::shared_ptr<MaterialObj> obj;
    if (!data) {
        error_log << "No catalogue object \"" << placement.m_name << "\" to place; nothing is made" << std::endl;
        return obj;
    }
    // The casts below rely on m_kind naming the entry's real class, as nothing checks it at run
    // time.
    switch (data->m_kind) {
    case ObjData::static_kind:
        obj = boost::make_shared<StaticObj>();
        break;
    case ObjData::animated_kind: {
        // Without steps the object would have no look and no step to move on to.
        const auto& animated = static_cast<const AnimatedObjData&>(*data);
        if (animated.m_steps.m_steps.empty()) {
            error_log << "The animated catalogue object \"" << placement.m_name
                      << "\" has no steps and cannot be placed; nothing is made" << std::endl;
            return obj;
        }
        auto animated_obj = boost::make_shared<AnimatedObj>();
        animated_obj->set_steps(animated.m_steps);
        obj = animated_obj;
        break;
    }
    case ObjData::compound_kind: {
        auto compound = boost::make_shared<CompoundObj>();
        compound->set_data(static_cast<const CompoundObjData&>(*data));
        obj = compound;
        break;
    }
    // Dynamic entries end here, since create_dyn_obj builds those from a level record and not from
    // a placement.
    default:
        error_log << "The catalogue object \"" << placement.m_name << "\" is " << kind_name(data->m_kind)
                  << " and cannot be placed; nothing is made" << std::endl;
        return obj;
    }
    obj->set_name(data->m_name);
    obj->set_presentation(placement.m_presentation);
    obj->set_shadow(placement.m_shadow_name, placement.m_shadow_offset);
    obj->set_lit(placement.m_lit);
    // The carrier is looked up in the game by id, so the dynamic object must have been added
    // before the objects it carries are created.
    if (!placement.m_carrier_id.empty())
        obj->set_carrier(game.find_dyn_obj(placement.m_carrier_id), placement.m_carrier_presentations);
    game.add_obj(obj);
    return obj;
}

boost::shared_ptr<DynamicObj> create_dyn_obj(Game& game, const DynObjPlacement& record)
{
    auto obj = boost::make_shared<DynamicObj>();
    obj->set_name(record.m_name);
    obj->set_id(record.m_id);
    if (record.m_locked)
        obj->lock_by_key(record.m_key_name);
    // A mini-game lock needs both type and id; with one of them empty none is set. It does not
    // depend on the key lock, so a record may set both.
    if (!record.m_mini_game_type.empty() && !record.m_mini_game_id.empty())
        obj->lock_by_mini_game(record.m_mini_game_type, record.m_mini_game_id);
    for (const DynObjState& state : record.m_states)
        obj->add_state(state);
    game.add_obj(obj);
    return obj;
}

} // namespace tovak::brakken::logic
