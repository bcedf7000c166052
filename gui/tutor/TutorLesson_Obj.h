#pragma once
// The lamp's objects (ids 14 candlestick, 15 candle, 16 match): each points at its object of the
// level, again a little after each close, until the player takes or switches it. The candlestick
// speaks only when the player holds what it needs next: the candle while it is empty, the match
// once the candle is in.
#include "gui/tutor/TutorLesson.h"

#include <boost/weak_ptr.hpp>
#include <string>

namespace tovak::brakken::logic {
class HeldItems;
class MaterialObj;
struct LightKeys;
} // namespace tovak::brakken::logic

namespace tovak::brakken::tutor {

// The candlestick lesson's text key for what the candlestick shows and what the player holds;
// empty where it stays silent.
std::string candlestick_text_key(
    const std::string& presentation, const logic::LightKeys& keys, const logic::HeldItems& held);

class TutorLesson_Obj : public TutorLesson {
public:
    explicit TutorLesson_Obj(int32_t id) : TutorLesson(id) { }
    void start() override;
    Tooltips tooltips_now() override;

private:
    // The lesson's object: the last shown one of its name.
    void on_level_objs_ready();
    void on_named(const std::string& name);
    void remind_later();

    float m_next_time = 0.0f;
    std::string m_target_name;
    std::wstring m_text;
    boost::weak_ptr<logic::MaterialObj> m_obj;
    math::Point2<int> m_target;
};

} // namespace tovak::brakken::tutor
