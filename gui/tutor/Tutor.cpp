/*
 * Runs the lessons for one place of play, either a field or a mini-game host. Construction builds
 * a fixed list of lessons and attaches them; after that `update` polls the list and puts the
 * tooltips of the first lesson that speaks on a modal overlay. Showing it marks the tutor busy and
 * pauses the play, and `lesson_done` undoes both and starts the wait before the next lesson.
 * Taught marks go to the player's progress or, without one, to a list that dies with the tutor.
 */
#include "gui/tutor/Tutor.h"

#include "Core/PlaySession.h"
#include "Core/Profile.h"
#include "Core/ProgressCampaignPlayer.h"
#include "gui/screens/SessionController.h"
#include "gui/tutor/EmptyScreen.h"
#include "gui/tutor/Lessons.h"
#include "gui/tutor/TutorHosts.h"
#include "gui/tutor/TutorLesson.h"
#include "gui/tutor/TutorSettings.h"
#include "gui/tutor/TutorTooltip.h"
#include "library/Logger.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ui/gui/MiniGameBase.h"
#include "minigames/HostServices.h"

#include <boost/make_shared.hpp>
#include <limits>

namespace tovak::brakken::tutor {

namespace {

const char* const kLessonSound = "data//sound//game//lesson";

} // namespace

// Minus infinity as the last teach time makes the elapsed time infinite, so the first lesson has
// no interval to wait out.
Tutor::Tutor(gui::SessionControllerBase& controller, std::unique_ptr<TutorField> field)
    : m_controller(controller), m_field(std::move(field)), m_last_teach_time(-std::numeric_limits<float>::infinity())
{
    make_game_lessons();
    attach_lessons();
}

Tutor::Tutor(gui::SessionControllerBase& controller, std::unique_ptr<TutorMiniGame> mini_game)
    : m_controller(controller), m_mini_game(std::move(mini_game)),
      m_last_teach_time(-std::numeric_limits<float>::infinity())
{
    make_mini_game_lessons();
    attach_lessons();
}

Tutor::~Tutor()
{
    // The lessons unsubscribe from the session's lists while the tutor still stands.
    m_lessons.clear();
}

// The order here is a priority: `update` stops at the first lesson that speaks, so of two with
// something to say in the same frame the earlier one wins. The ids do not follow the list order.
void Tutor::make_game_lessons()
{
    m_lessons.push_back(boost::make_shared<TutorLesson_BadClicks>());
    for (int32_t id = 1; id <= 4; ++id)
        m_lessons.push_back(boost::make_shared<TutorLesson_TasksList>(id));
    m_lessons.push_back(boost::make_shared<TutorLesson_Ghost>());
    m_lessons.push_back(boost::make_shared<TutorLesson_Ghosts>());
    m_lessons.push_back(boost::make_shared<TutorLesson_Tip>());
    m_lessons.push_back(boost::make_shared<TutorLesson_DynObj>());
    m_lessons.push_back(boost::make_shared<TutorLesson_CompoundObj>());
    for (int32_t id = 14; id <= 16; ++id)
        m_lessons.push_back(boost::make_shared<TutorLesson_Obj>(id));
    m_lessons.push_back(boost::make_shared<TutorLesson_LightingObj>());
    m_lessons.push_back(boost::make_shared<TutorLesson_Time>());
    m_lessons.push_back(boost::make_shared<TutorLesson_Fairy>());
}

void Tutor::make_mini_game_lessons()
{
    for (int32_t id = 6; id <= 9; ++id)
        m_lessons.push_back(boost::make_shared<TutorLesson_MiniGame>(id));
}

void Tutor::attach_lessons()
{
    for (const auto& lesson : m_lessons)
        lesson->attach(*this);
}

void Tutor::update()
{
    ProfileTimeMeasure scope("Tutor::update()");
    TutorLesson::Tooltips tooltips;
    for (const auto& lesson : m_lessons) {
        if (!lesson->ready())
            continue;
        // Taking tooltips can change the lesson, as some mark themselves taught while answering,
        // so whatever is taken here has to be shown.
        tooltips = lesson->take_tooltips();
        if (!tooltips.empty())
            break;
    }
    if (tooltips.empty())
        return;
    auto overlay = boost::make_shared<gui::EmptyScreen>(m_controller.screen_system(), *this);
    for (const auto& tooltip : tooltips)
        overlay->add_tooltip(tooltip);
    m_controller.push_modal_screen(overlay);
    m_busy = true;
    // On a field this raises the game's pause count, so it relies on the matching `resume_play` in
    // `lesson_done`.
    pause_play();
    minigames::play_sound(kLessonSound);
}

// Leaves `counts` as the caller set it when the list holds no bad-clicks lesson, as with a
// mini-game.
void Tutor::judge_bad_click(bool& counts)
{
    for (const auto& lesson : m_lessons)
        if (auto* bad_clicks = dynamic_cast<TutorLesson_BadClicks*>(lesson.get()))
            counts = bad_clicks->click_counts();
}

bool Tutor::can_teach() const
{
    // With an interval of 5 and the last lesson closed at 20, this turns true once the tutor's
    // clock reads 25.
    return !m_busy && now() - m_last_teach_time >= settings::teach_time_interval_min.value();
}

void Tutor::lesson_done()
{
    m_busy = false;
    m_last_teach_time = now();
    resume_play();
}

void Tutor::pause_play()
{
    if (m_field)
        m_field->pause();
    else if (tovak::ui::MiniGameBase* game = mini_game())
        game->pause();
}

void Tutor::resume_play()
{
    if (m_field)
        m_field->resume();
    else if (tovak::ui::MiniGameBase* game = mini_game())
        game->resume();
}

core::Session& Tutor::session() const { return m_controller.session(); }

core::CampaignPlayer* Tutor::campaign_player() const
{
    boost::shared_ptr<core::Profile> profile = session().current_profile();
    boost::shared_ptr<core::CampaignPlayer> progress
        = profile ? profile->get_property<core::CampaignPlayer>() : boost::shared_ptr<core::CampaignPlayer>();
    // Every query about a taught lesson comes through here, so the flag limits the warning to one
    // per tutor.
    if (!progress && !m_warned) {
        m_warned = true;
        warning_log << "The tutor has no player's progress: its lessons count as untaught" << std::endl;
    }
    // The profile keeps its progress alive beyond this call.
    return progress.get();
}

bool Tutor::is_lesson_taught(int32_t id) const
{
    if (core::CampaignPlayer* progress = campaign_player())
        return progress->is_lesson_shown(id);
    // An id past the end of the list was not taught by this tutor, so it counts as untaught.
    return id >= 0 && static_cast<size_t>(id) < m_taught_here.size() && m_taught_here[static_cast<size_t>(id)];
}

void Tutor::set_lesson_taught(int32_t id)
{
    if (core::CampaignPlayer* progress = campaign_player()) {
        progress->set_lesson_shown(id);
        return;
    }
    // A negative id would turn into a huge index in the casts below.
    if (id < 0)
        return;
    // The list grows on demand: teaching id 6 while it is empty resizes it to 7 and leaves ids 0
    // to 5 untaught.
    if (static_cast<size_t>(id) >= m_taught_here.size())
        m_taught_here.resize(static_cast<size_t>(id) + 1, false);
    m_taught_here[static_cast<size_t>(id)] = true;
}

tovak::ui::MiniGameBase* Tutor::mini_game() const { return m_mini_game ? m_mini_game->mini_game() : nullptr; }

const std::string& Tutor::mini_game_type() const
{
    // Static, so that the returned reference stays valid after the call.
    static const std::string none;
    return m_mini_game ? m_mini_game->type_name() : none;
}

// Without a field there must be a mini-game host; each constructor sets one of the two.
tovak::ui::Control& Tutor::host_control() const { return m_field ? m_field->control() : m_mini_game->control(); }

float Tutor::now() const
{
    if (m_field)
        return m_field->game_time();
    if (tovak::ui::MiniGameBase* game = mini_game())
        return game->play_time();
    return 0.0f;
}

} // namespace tovak::brakken::tutor
