/*
 * Streams a saved game's body out and back, and judges a body that has been read. Writing and
 * reading walk the same fields in the same order with nothing in the stream naming them, so a
 * change to one side needs the same change on the other. Reading only fills the fields, whatever
 * their values. The check therefore comes afterwards and before the body is used: it tests
 * indices, object kinds and references against the body's own layout and list and against the
 * catalogue, and stops at the first fault.
 */
#include "logic/GameBody.h"

#include "library/IStream.h"
#include "library/OStream.h"
#include "library/RefsIo.h"
#include "library/StreamValues.h"
#include "logic/AnimatedObj.h"
#include "logic/CompoundObj.h"
#include "logic/DynamicObj.h"
#include "logic/Mission.h"
#include "logic/ObjData.h"
#include "logic/ObjRefs.h"
#include "logic/ObjsDataManager.h"
#include "logic/StaticObj.h"
#include "logic/TasksList.h"

#include <algorithm>

namespace tovak::brakken::logic {

void GameBody::write(io::OStream& stream) const
{
    // A zero byte opens the body and three more stand further down. The reader consumes each one
    // without looking at its value, but leaving one out would shift every field behind it.
    stream.put8(0);
    io::write_value(stream, active);
    stream.put32(time);
    stream.put32(reserved);
    io::write_value(stream, lose_life_screen);
    stream.put32(shown_lives);
    stream.put32(points);
    io::write_shared(stream, mission);
    io::write_sequence(stream, objs);
    stream.put8(0); // the spatial index, rebuilt at the first update
    windows.write(stream);
    planes.write(stream);
    stream.put32(marking_mode);
    held_items.write(stream);
    stream.put32(lives);
    io::write_shared(stream, tasks_list);
    stream.put8(0);
    io::write_weak(stream, selected);
    stream.put8(0);
    stream.put32(bad_click_error);
    stream.put32(cursor);
    io::write_weak(stream, separate_window);
    stream.put32(tip_readiness);
}

void GameBody::read(io::IStream& stream)
{
    uint8_t version = 0;
    stream.get8(version);
    io::read_value(stream, active);
    stream.get32(time);
    stream.get32(reserved);
    io::read_value(stream, lose_life_screen);
    stream.get32(shown_lives);
    stream.get32(points);
    io::read_shared(stream, mission);
    // An object reference takes at least its identity.
    io::read_sequence<boost::shared_ptr<Obj>>(stream, objs, 4);
    stream.get8(version);
    windows.read(stream);
    planes.read(stream);
    stream.get32(marking_mode);
    held_items.read(stream);
    stream.get32(lives);
    io::read_shared(stream, tasks_list);
    stream.get8(version);
    // Both weak references come after the objects list in the stream; whether they name an object
    // of that list is tested only in fault.
    read_obj_ref(stream, selected);
    stream.get8(version);
    stream.get32(bad_click_error);
    stream.get32(cursor);
    read_obj_ref(stream, separate_window);
    stream.get32(tip_readiness);
}

namespace {

// Whether the presentation lies on a window and a plane of the body's layout.
bool placed(const Presentation& presentation, const Windows& windows, const Planes& planes)
{
    // Valid indices run from 0 to size - 1: with two windows, 0 and 1 pass while -1 and 2 fail. An
    // empty layout places nothing.
    return presentation.m_window >= 0 && static_cast<size_t>(presentation.m_window) < windows.size()
        && presentation.m_plane >= 0 && static_cast<size_t>(presentation.m_plane) < planes.size();
}

// The catalogue kind each class of level object is made from.
int kind_of(const MaterialObj& obj)
{
    if (dynamic_cast<const DynamicObj*>(&obj))
        return ObjData::dynamic_kind;
    if (dynamic_cast<const AnimatedObj*>(&obj))
        return ObjData::animated_kind;
    if (dynamic_cast<const CompoundObj*>(&obj))
        return ObjData::compound_kind;
    // An object that matches none of the three casts counts as static.
    return ObjData::static_kind;
}

const char* object_fault(const MaterialObj& obj, const GameBody& body, const ObjsDataManager& objects)
{
    // The record is found by the object's name. Its kind has to agree with the object's class
    // because the click code tells dynamic objects by the record's kind, not by a cast.
    boost::shared_ptr<ObjData> record = objects.obj_data(obj.m_name);
    if (!record || record->m_kind != kind_of(obj))
        return "An object's catalogue record is missing or of another kind.";
    if (!placed(obj.m_presentation, body.windows, body.planes))
        return "An object lies outside the windows and planes.";
    for (const Presentation& presentation : obj.m_carrier_presentations) {
        if (!placed(presentation, body.windows, body.planes))
            return "A carried object's presentation lies outside the windows and planes.";
    }
    if (auto dyn = dynamic_cast<const DynamicObj*>(&obj)) {
        // The state indexes m_states, so with three states only 0 to 2 pass, and an object without
        // states fails whatever its number.
        if (dyn->m_state < 0 || static_cast<size_t>(dyn->m_state) >= dyn->m_states.size())
            return "A dynamic object's state is outside its states.";
        // All states are tested, not just the current one, since the object can move to another
        // state later in play.
        for (const DynObjState& state : dyn->m_states) {
            if (!placed(state.m_presentation, body.windows, body.planes))
                return "A dynamic object's state lies outside the windows and planes.";
        }
    }
    if (auto animated = dynamic_cast<const AnimatedObj*>(&obj)) {
        if (!animated->has_valid_step())
            return "An animated object's step is outside its steps.";
    }
    return nullptr;
}

} // namespace

// Returns the text of the first fault found. The null tests of the mission and the tasks list come
// before the reads through them.
const char* GameBody::fault(const ObjsDataManager& objects) const
{
    if (!mission || mission->m_state < Mission::running || mission->m_state > Mission::failed)
        return "The mission is missing or in no known state.";
    if (!tasks_list || tasks_list->read_bad_indices())
        return "The tasks list is missing or names tasks it does not have.";
    for (const boost::shared_ptr<Obj>& obj : objs) {
        // The cast gives null for an empty pointer and also for an object that is no MaterialObj,
        // so both are refused here.
        auto material = boost::dynamic_pointer_cast<MaterialObj>(obj);
        if (!material)
            return "The objects list holds an empty entry.";
        if (const char* fault = object_fault(*material, *this, objects))
            return fault;
    }
    // The selection and the separate window name objects of the list, or nothing.
    auto listed = [this](const boost::shared_ptr<Obj>& obj) {
        // Compares by identity, not by name: an equal-looking object that is not itself in the
        // list fails. Null passes, as having nothing selected or open is normal.
        return !obj || std::find(objs.begin(), objs.end(), obj) != objs.end();
    };
    if (!listed(selected.lock()) || !listed(separate_window.lock()))
        return "The selection or the separate window names an object outside the list.";
    return nullptr;
}

} // namespace tovak::brakken::logic
