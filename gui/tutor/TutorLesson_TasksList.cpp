/*
 * Points at the tasks list of one play mode and repeats after each close until the player takes an
 * object in that mode. The tutor's clock is compared with m_next_time, which starts at 0, so the
 * first showing waits only for the list itself.
 */
#include "gui/tutor/TutorLesson_TasksList.h"

#include "gui/tutor/Tutor.h"
#include "gui/tutor/TutorHosts.h"
#include "gui/tutor/TutorSettings.h"
#include "gui/tutor/TutorTooltip.h"
#include "logic/GameAction.h"

namespace tovak::brakken::tutor {

namespace {

// Indexed by play mode, which is the lesson id less one: id 2 gives mode 1 and the text key
// "menu/tutor/search_pairs". An id outside 1 to 4 would read past the table.
const char* const kModeNames[] = {"search_by_title", "search_pairs", "search_differences", "search_by_image"};
constexpr int32_t kRested = 255;

} // namespace

void TutorLesson_TasksList::start()
{
    listen(logic::action_take_obj, [this](const logic::GameAction&) {
        if (TutorField* field = tutor().field(); field != nullptr && field->play_mode() == m_play_mode)
            close_and_mark_taught();
    });
}

TutorLesson::Tooltips TutorLesson_TasksList::tooltips_now()
{
    TutorField* field = tutor().field();
    // The count is tested before element 0 is asked for its coordinate, so an empty list never
    // gets that far.
    if (field == nullptr || tutor().now() < m_next_time || field->play_mode() != m_play_mode
        || field->task_elements_count() < 1 || field->task_element_coordinate(0) != kRested || tooltip_visible())
        return {};
    auto tooltip = interface_tooltip(std::string("menu/tutor/") + kModeNames[m_play_mode], field->tasks_list_rect(),
        "menu/game/interface/tasks_list/region_without_dark", "data\\Gui\\Images\\tasks_list_region_without_dark");
    tooltip->set_on_close([this] { remind_later(); });
    return {tooltip};
}

void TutorLesson_TasksList::remind_later() { m_next_time = tutor().now() + settings::remind_interval.value(); }

} // namespace tovak::brakken::tutor
