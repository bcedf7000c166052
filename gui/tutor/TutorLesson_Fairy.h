#pragma once
// The fairy: speaks, pointing at her, once she shows wholly on the screen. Ready at any time.
#include "gui/tutor/TutorLesson.h"

#include <boost/weak_ptr.hpp>

namespace tovak::brakken {

namespace gui {
class FairyRenderer;
}

namespace tutor {

class TutorLesson_Fairy : public TutorLesson {
public:
    TutorLesson_Fairy() : TutorLesson(20) { }
    bool ready() override { return true; }
    void start() override;
    Tooltips tooltips_now() override;
    void set_fairy(const boost::weak_ptr<gui::FairyRenderer>& fairy) { m_fairy = fairy; }

private:
    boost::weak_ptr<gui::FairyRenderer> m_fairy;
};

// A picture of (width, height) centred on (x, y), truncated, lies wholly inside the screen: left and
// top at least 0, right and bottom edges strictly inside.
bool fairy_on_screen(float x, float y, int width, int height, int screen_width, int screen_height);

} // namespace tutor
} // namespace tovak::brakken
