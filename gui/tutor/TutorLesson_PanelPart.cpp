/*
 * Shows a tooltip at one part of the in-game panel and marks the lesson taught when it closes. The
 * two lessons share this code and differ only in the constant record each passes to the base. The
 * base keeps a reference to that record, so it must outlive the lesson, as these namespace
 * constants do.
 */
#include "gui/tutor/TutorLesson_PanelPart.h"

#include "gui/tutor/Tutor.h"
#include "gui/tutor/TutorSettings.h"
#include "gui/tutor/TutorTooltip.h"

namespace tovak::brakken::tutor {

namespace {

// The delay is bound by reference here and read only in tooltips_now(), so this record doesn't
// need the setting to be initialised first.
const PanelPartLesson kTime{18, settings::time_time_to_teach, "menu/tutor/time", &TutorField::time_rect,
    "menu/game/interface/time/region_without_dark", "data\\Gui\\Images\\game_time_region_without_dark"};

const PanelPartLesson kGhosts{19, settings::ghosts_time_to_teach, "menu/tutor/ghosts", &TutorField::fouls_rect,
    "menu/game/interface/ghosts/region_without_dark", "data\\Gui\\Images\\ghosts_region_without_dark"};

} // namespace

TutorLesson::Tooltips TutorLesson_PanelPart::tooltips_now()
{
    TutorField* field = tutor().field();
    if (field == nullptr || tutor().now() < m_lesson.time_to_teach.value() || tooltip_visible())
        return {};
    auto tooltip = interface_tooltip(
        m_lesson.text_key, (field->*m_lesson.part)(), m_lesson.highlight_path, m_lesson.highlight_file);
    tooltip->set_on_close([this] { mark_taught(); });
    return {tooltip};
}

TutorLesson_Time::TutorLesson_Time() : TutorLesson_PanelPart(kTime) { }

TutorLesson_Ghosts::TutorLesson_Ghosts() : TutorLesson_PanelPart(kGhosts) { }

} // namespace tovak::brakken::tutor
