#pragma once
// The lamp's objects (ids 14 candlestick, 15 candle, 16 match). Each is taught when the player
// takes or switches its object; pointing at the object needs the field's object shapes and
// drawers, which the tutor does not reach yet, so until then the lesson stays silent.
#include "tutor/TutorLesson.h"

#include <string>

namespace tovak::brakken::tutor {

class TutorLesson_Obj : public TutorLesson {
public:
    explicit TutorLesson_Obj(int32_t id) : TutorLesson(id) { }
    void start() override;
    Tooltips tooltips_now() override { return {}; }

private:
    void on_named(const std::string& name);

    std::string m_target_name;
};

} // namespace tovak::brakken::tutor
