#pragma once
// The payloads of game events. A payload is shared, so a listener may keep it beyond the call;
// listeners and the game field may change the flags of some, which their makers read back after
// posting (the bad click's penalise, the click's go_on, the unlock's handled). Raw object pointers
// stay valid while the event is posted: taken objects leave the game only at its next update.
#include "logic/Presentation.h"

#include <boost/function.hpp>
#include <boost/weak_ptr.hpp>
#include <string>

namespace tovak::brakken::logic {

class CompoundObj;
class DynamicObj;
class MaterialObj;

class GameActionData {
public:
    virtual ~GameActionData() = default;
};

// The player took an object.
class GameActionTakeObj : public GameActionData {
public:
    GameActionTakeObj(MaterialObj* object, bool is_item) : m_object(object), m_is_item(is_item) { }
    MaterialObj* m_object;
    bool m_is_item; // the object's catalogue entry is an item
};

// A click hit nothing usable; the field decides whether it costs.
class GameActionData_BadClick : public GameActionData {
public:
    bool m_penalise = true;
};

// The player clicked the field; a listener clears go_on to keep the click from the game.
class GameActionData_OnClick : public GameActionData {
public:
    bool m_go_on = true;
};

// A light source was switched on or off.
class GameActionLightSourceChange : public GameActionData {
public:
    explicit GameActionLightSourceChange(const boost::weak_ptr<MaterialObj>& light) : m_light(light) { }
    boost::weak_ptr<MaterialObj> m_light;
};

// A dynamic object went to its next state, or became the target of the current task.
class GameActionData_DynObj : public GameActionData {
public:
    explicit GameActionData_DynObj(const boost::weak_ptr<DynamicObj>& object) : m_object(object) { }
    boost::weak_ptr<DynamicObj> m_object;
};

// A dynamic object was unlocked. A listener that takes the unlock over sets handled and calls the
// continuation when it is done.
class GameActionDynObjUnlock : public GameActionData {
public:
    GameActionDynObjUnlock(DynamicObj* object, const boost::function<void()>& continuation)
        : m_object(object), m_continuation(continuation)
    {
    }
    DynamicObj* m_object;
    boost::function<void()> m_continuation;
    bool m_handled = false;
};

// A locked object asks for its mini-game; the completion is told whether it was won.
class GameActionRunMiniGame : public GameActionData {
public:
    GameActionRunMiniGame(const std::string& type, const std::string& id, const boost::function<void(bool)>& completion)
        : m_type(type), m_id(id), m_completion(completion)
    {
    }
    std::string m_type;
    std::string m_id;
    boost::function<void(bool won)> m_completion;
    bool m_handled = false;
};

// An animation is to be played where the presentation stands.
class GameActionAnimation : public GameActionData {
public:
    GameActionAnimation(const std::string& name, const Presentation& presentation, float time)
        : m_name(name), m_presentation(presentation), m_time(time)
    {
    }
    std::string m_name;
    Presentation m_presentation;
    float m_time; // seconds
};

// A compound object changed.
class GameActionCompoundObjChanged : public GameActionData {
public:
    explicit GameActionCompoundObjChanged(CompoundObj* object) : m_object(object) { }
    CompoundObj* m_object;
};

} // namespace tovak::brakken::logic
