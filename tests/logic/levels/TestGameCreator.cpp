/*
 * Stands in for the field when the game logic runs headless: it hands the game callbacks that log
 * what happens, make shapes and read object descriptions out of cached XML documents. Each
 * accessor first appends its slot number to m_requests, so the order of asking can be checked
 * afterwards. The returned lambdas capture this, so the creator must outlive whatever calls them.
 * Posted actions pass through one callback that records them, tells the listeners and writes
 * answers into the payload. Continuations from unlocks and mini-games wait in vectors until
 * run_unlocks or finish_mini_games takes them.
 */
#include "TestGameCreator.h"

#include "library/ui/XmlFile.h"
#include "logic/CompoundObj.h"
#include "logic/DynamicObj.h"
#include "logic/GameActionData.h"
#include "logic/Mission.h"

#include <boost/make_shared.hpp>
#include <sstream>

namespace leveltest {

using namespace tovak::brakken;

TestGameCreator::TestGameCreator(std::string level_name) : m_level_name(std::move(level_name))
{
    m_history.m_lives = 3;
}

TestGameCreator::~TestGameCreator() = default;

boost::shared_ptr<logic::Mission> TestGameCreator::make_mission()
{
    m_requests.push_back("slot 1");
    return boost::make_shared<logic::Mission>();
}

TestGameCreator::ObjCallback TestGameCreator::obj_added_callback()
{
    m_requests.push_back("slot 2");
    return [this](boost::weak_ptr<logic::Obj> obj) {
        // An expired pointer and an object that is no MaterialObj both end as null here, and both
        // are logged as "added ?".
        auto material = boost::dynamic_pointer_cast<logic::MaterialObj>(obj.lock());
        m_log.push_back("added " + (material ? material->m_name.get() : std::string("?")));
    };
}

TestGameCreator::ObjQueryCallback TestGameCreator::obj_query_callback()
{
    m_requests.push_back("slot 3");
    return {};
}

TestGameCreator::ObjCallback TestGameCreator::obj_removed_callback()
{
    m_requests.push_back("slot 4");
    return [this](boost::weak_ptr<logic::Obj> obj) {
        auto material = boost::dynamic_pointer_cast<logic::MaterialObj>(obj.lock());
        // "removed" means that the object's m_game is already null; an object still tied to a game
        // logs "removed attached". An object that is gone or is no MaterialObj also takes the
        // second form, with "?" for its name.
        m_log.push_back(std::string(material && !material->m_game ? "removed " : "removed attached ")
            + (material ? material->m_name.get() : std::string("?")));
        // The local shared pointer keeps the object alive while the hook runs, even if the hook
        // drops other references to it. The log line is already written, so it precedes anything
        // the hook adds.
        if (boost::shared_ptr<logic::Obj> removed = obj.lock(); removed && m_on_removed)
            m_on_removed(*removed);
    };
}

TestGameCreator::GameActionCallback TestGameCreator::game_action_callback()
{
    m_requests.push_back("slot 5");
    return [this](boost::shared_ptr<logic::GameAction> action) {
        // Recorded and logged before the listeners run, so whatever a listener sets off appears
        // after its cause.
        m_actions.push_back(action);
        m_log.push_back(describe(*action));
        m_listeners.notify(*action);
        logic::GameActionData* payload = action->payload.get();
        // The kind alone decides the payload's type, and static_cast checks nothing, so a new case
        // must name the type posted with that kind. The answers are written after the listeners
        // ran and overwrite what a listener put in the same fields.
        switch (action->kind) {
        case logic::action_bad_click:
            static_cast<logic::GameActionData_BadClick*>(payload)->m_penalise = m_penalise;
            break;
        case logic::action_dyn_obj_unlock: {
            auto* unlock = static_cast<logic::GameActionDynObjUnlock*>(payload);
            // Kept whether or not the unlock is marked handled, so run_unlocks has it in both
            // settings.
            m_unlocks.push_back(unlock->m_continuation);
            unlock->m_handled = m_handle_unlocks;
            break;
        }
        case logic::action_run_mini_game:
            m_mini_games.push_back(static_cast<logic::GameActionRunMiniGame*>(payload)->m_completion);
            break;
        default:
            break;
        }
    };
}

TestGameCreator::MousePointCallback TestGameCreator::mouse_point_callback()
{
    m_requests.push_back("slot 6");
    return [this] { return m_mouse; };
}

TestGameCreator::ObjShapeCallback TestGameCreator::obj_shape_callback()
{
    m_requests.push_back("slot 7");
    return [this](const logic::MaterialObj* obj) -> boost::shared_ptr<logic::Shape> {
        auto shape = boost::make_shared<TestShape>(obj);
        // Only a weak pointer is kept: the caller owns the shape, and a second request for the
        // same object replaces the entry.
        m_shapes[obj] = shape;
        return shape;
    };
}

TestShape* TestGameCreator::shape_of(const logic::MaterialObj* obj) const
{
    auto found = m_shapes.find(obj);
    // Null for an object that never got a shape and for one whose shape has died. The lock is
    // temporary, so the returned pointer does not keep the shape alive.
    return found == m_shapes.end() ? nullptr : found->second.lock().get();
}

TestGameCreator::PresentationReaderCallback TestGameCreator::presentation_reader_callback()
{
    m_requests.push_back("slot 8");
    return [this](const std::string& name, const std::string& file, const std::string& path) {
        m_requests.push_back("presentation " + name + " " + path);
        tovak::ui::XmlFile* source = document(file);
        // A file that cannot be read gives an empty string instead of a failure; the request was
        // recorded before the attempt.
        return source ? m_reader.read_obj_presentation(name, *source, path) : std::string();
    };
}

TestGameCreator::ObjReaderCallback TestGameCreator::dyn_obj_reader_callback()
{
    m_requests.push_back("slot 9");
    // A new game: the level file may have changed since the last one read it.
    m_documents.clear();
    // The documents are dropped when the callback is asked for, not on each read, so later reads
    // of one file, presentations included, share one parsed document.
    return [this](const std::string& file, const std::string& path) {
        m_requests.push_back("object " + path);
        tovak::ui::XmlFile* source = document(file);
        return source ? m_reader.read_dynamic_obj(*source, path, file) : std::string();
    };
}

TestGameCreator::ObjReaderCallback TestGameCreator::static_obj_reader_callback()
{
    m_requests.push_back("slot 10");
    return {};
}

logic::ObjsDataManager TestGameCreator::objs_data()
{
    m_requests.push_back("slot 11");
    return m_reader.objects();
}

logic::PlayHistory TestGameCreator::play_history()
{
    m_requests.push_back("slot 12");
    return m_history;
}

std::string TestGameCreator::level_name()
{
    m_requests.push_back("slot 13");
    return m_level_name;
}

size_t TestGameCreator::run_unlocks()
{
    std::vector<boost::function<void()>> kept;
    // Swapping first leaves m_unlocks empty, so an unlock posted by a continuation waits for the
    // next call and cannot disturb this loop. If two are kept and one of them posts another, the
    // result is 2 and one stays waiting.
    kept.swap(m_unlocks);
    for (const auto& continuation : kept)
        continuation();
    return kept.size();
}

size_t TestGameCreator::finish_mini_games(bool won)
{
    std::vector<boost::function<void(bool)>> kept;
    // The same swap as in run_unlocks: a mini-game started by a completion is left for the next
    // call, and does not receive this result.
    kept.swap(m_mini_games);
    for (const auto& completion : kept)
        completion(won);
    return kept.size();
}

std::vector<int32_t> TestGameCreator::kinds() const
{
    std::vector<int32_t> list;
    for (const auto& action : m_actions)
        list.push_back(action->kind);
    return list;
}

std::string TestGameCreator::describe(const logic::GameAction& action)
{
    std::ostringstream line;
    line << action.kind;
    const logic::GameActionData* payload = action.payload.get();
    // The state is read at the time of the call, so describing a kept action later can differ from
    // its logged line, down to "(gone)".
    auto dyn_id = [](const boost::weak_ptr<logic::DynamicObj>& weak) {
        auto obj = weak.lock();
        return obj ? obj->m_id + " state " + std::to_string(obj->m_state) : std::string("(gone)");
    };
    switch (action.kind) {
    case logic::action_light_source_change: {
        auto light = static_cast<const logic::GameActionLightSourceChange*>(payload)->m_light.lock();
        line << " light " << (light ? light->m_name.get() + (light->m_lit ? " on" : " off") : std::string("(gone)"));
        break;
    }
    case logic::action_animation: {
        auto* animation = static_cast<const logic::GameActionAnimation*>(payload);
        line << " animation " << animation->m_name << " " << animation->m_time;
        break;
    }
    case logic::action_objs_ready:
        line << " objects ready";
        break;
    case logic::action_life_lost:
        line << " life lost";
        break;
    case logic::action_run_mini_game: {
        auto* run = static_cast<const logic::GameActionRunMiniGame*>(payload);
        line << " mini-game " << run->m_type << " " << run->m_id;
        break;
    }
    case logic::action_take_obj: {
        auto* take = static_cast<const logic::GameActionTakeObj*>(payload);
        line << " take " << take->m_object->m_name.get() << (take->m_is_item ? " item" : "");
        break;
    }
    case logic::action_dyn_obj_unlock:
        line << " unlock " << static_cast<const logic::GameActionDynObjUnlock*>(payload)->m_object->m_id;
        break;
    case logic::action_dyn_obj_next_state:
        line << " next state " << dyn_id(static_cast<const logic::GameActionData_DynObj*>(payload)->m_object);
        break;
    case logic::action_dyn_obj_task_target:
        line << " task target " << dyn_id(static_cast<const logic::GameActionData_DynObj*>(payload)->m_object);
        break;
    case logic::action_compound_obj_changed: {
        auto* compound = static_cast<const logic::GameActionCompoundObjChanged*>(payload)->m_object;
        line << " compound " << compound->m_name.get() << " " << compound->m_current_presentation;
        break;
    }
    case logic::action_tip_used:
        line << " tip used";
        break;
    case logic::action_bad_click:
        line << " bad click";
        break;
    // A kind without a case leaves just its number on the line.
    default:
        break;
    }
    return line.str();
}

tovak::ui::XmlFile* TestGameCreator::document(const std::string& file)
{
    auto found = m_documents.find(file);
    // A failed load is stored as a null entry, so the file is not tried again until the map is
    // cleared. Clearing also ends the documents behind the pointers returned earlier; adding
    // further files does not.
    if (found == m_documents.end()) {
        auto loaded = std::make_unique<tovak::ui::XmlFile>();
        if (!loaded->load(file.c_str()))
            loaded.reset();
        found = m_documents.emplace(file, std::move(loaded)).first;
    }
    return found->second.get();
}

} // namespace leveltest
