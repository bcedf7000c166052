#pragma once
// The dynamic object that is the current task: a while into the level the lesson points at it,
// again a little after each close while it stays the target, and it is taught as soon as any
// dynamic object goes to its next state.
#include "gui/tutor/TutorLesson.h"

#include <boost/weak_ptr.hpp>

namespace tovak::brakken::logic {
class DynamicObj;
}

namespace tovak::brakken::tutor {

class TutorLesson_DynObj : public TutorLesson {
public:
    TutorLesson_DynObj() : TutorLesson(12) { }
    void start() override;
    Tooltips tooltips_now() override;

private:
    // Of the game's leading run of dynamic objects that are task targets, the last.
    void on_level_objs_ready();
    void remind_later();

    boost::weak_ptr<logic::DynamicObj> m_dyn_obj;
    math::Point2<int> m_target;
    float m_next_time = 0.0f;
};

} // namespace tovak::brakken::tutor
