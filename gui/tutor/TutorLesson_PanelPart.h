#pragma once
// The lessons about a part of the in-game panel (the time display, the fouls and ghosts counter):
// once the game has run a while the lesson points at its part; taught when its tooltip is closed.
// They differ only in their data.
#include "gui/tutor/TutorHosts.h"
#include "gui/tutor/TutorLesson.h"
#include "library/ui/ConfigValue.h"

namespace tovak::brakken::tutor {

struct PanelPartLesson {
    int32_t id;
    // The earliest game time.
    const ui::ConfigValueReadOnly<float>& time_to_teach;
    const char* text_key;
    // The part on the field's panel.
    math::Box2 (TutorField::*part)() const;
    // The part's highlight: its position in the common skin and its picture.
    const char* highlight_path;
    const char* highlight_file;
};

class TutorLesson_PanelPart : public TutorLesson {
public:
    explicit TutorLesson_PanelPart(const PanelPartLesson& lesson) : TutorLesson(lesson.id), m_lesson(lesson) { }
    Tooltips tooltips_now() override;

private:
    const PanelPartLesson& m_lesson;
};

// The time display.
class TutorLesson_Time : public TutorLesson_PanelPart {
public:
    TutorLesson_Time();
};

// The fouls and ghosts counter.
class TutorLesson_Ghosts : public TutorLesson_PanelPart {
public:
    TutorLesson_Ghosts();
};

} // namespace tovak::brakken::tutor
