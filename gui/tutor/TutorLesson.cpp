/*
 * Carries what the lessons share: the link to their tutor, their event subscriptions, the taught
 * state and the tooltips they have handed out. `attach` has to come first, since the other steps
 * reach the session, the host and the player's progress through the tutor it stores.
 * `take_tooltips` then wraps a lesson's own `tooltips_now`, silencing it once taught and
 * remembering what it returned so that it can be closed later.
 */
#include "gui/tutor/TutorLesson.h"

#include "Core/GameActionListeners.h"
#include "Core/PlaySession.h"
#include "gui/tutor/TooltipMakers.h"
#include "gui/tutor/Tutor.h"
#include "gui/tutor/TutorHosts.h"
#include "gui/tutor/TutorTooltip.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/Control.h"

namespace tovak::brakken::tutor {

TutorLesson::TutorLesson(int32_t id) : m_id(id) { }

TutorLesson::~TutorLesson()
{
    // The listeners may hold a pointer to this lesson, so they must go before it does. A lesson
    // that was not attached has no handles.
    if (m_tutor != nullptr)
        for (const void* handle : m_handles)
            m_tutor->session().game_action_listeners().unsubscribe(handle);
}

void TutorLesson::listen(int kind, const boost::function<void(const logic::GameAction&)>& listener)
{
    m_handles.push_back(m_tutor->session().game_action_listeners().subscribe(kind, listener));
}

boost::shared_ptr<gui::TutorTooltip> TutorLesson::plain_tooltip(const std::string& text_key) const
{
    tovak::ui::Control& host = m_tutor->host_control();
    // A host at (10, 20) sized 300 by 200 gives the box (10, 20, 310, 220).
    const tovak::ui::Point at = host.position();
    const tovak::ui::Size size = host.dimensions();
    return gui::make_tutor_tooltip(
        tovak::ui::skin()->text(text_key), math::Box2{at.x, at.y, at.x + size.width, at.y + size.height});
}

boost::shared_ptr<gui::TutorTooltip> TutorLesson::interface_tooltip(const std::string& text_key, const math::Box2& part,
    const std::string& highlight_path, const std::string& highlight_file) const
{
    gui::TutorTooltip::Highlight highlight;
    const math::Point2<int> at = tovak::ui::common_skin()->position(highlight_path);
    highlight.x = at.x;
    highlight.y = at.y;
    highlight.image = tovak::ui::skin()->load_image_file(highlight_file);
    // The pointer aims at the middle of the part in whole pixels: edges 100 and 151 give 125.
    const math::Point2<int> target{(part.left + part.right) / 2, (part.top + part.bottom) / 2};
    return gui::make_pointer_tooltip(tovak::ui::skin()->text(text_key), target, highlight);
}

// For lessons on a field only, as the field is dereferenced here.
boost::shared_ptr<gui::TutorTooltip> TutorLesson::object_tooltip(
    const std::wstring& text, const ObjectView& view, const math::Point2<int>& target) const
{
    gui::TutorTooltip::Highlight highlight;
    highlight.x = view.at.x;
    highlight.y = view.at.y;
    highlight.image = view.image;
    return gui::make_lit_pointer_tooltip(text, *m_tutor->field(), target, highlight);
}

math::Point2<int> TutorLesson::box_centre(const logic::FieldRect& box)
{
    // Edges 10 and 21 have their middle at 15.5, which becomes 15.
    return {static_cast<int>((box.left + box.right) * 0.5f), static_cast<int>((box.top + box.bottom) * 0.5f)};
}

bool TutorLesson::ready()
{
    if (!m_tutor->can_teach())
        return false;
    if (TutorField* field = m_tutor->field())
        return !field->has_live_ghosts() && !field->is_dyn_obj_window_open() && !field->is_editor_open();
    return true;
}

void TutorLesson::attach(Tutor& tutor)
{
    // Must be set before `start`, whose calls to `listen` need the tutor. `start` runs for taught
    // lessons too, so their listeners still fire.
    m_tutor = &tutor;
    m_active = !tutor.is_lesson_taught(m_id);
    start();
}

TutorLesson::Tooltips TutorLesson::take_tooltips()
{
    if (!m_active)
        return {};
    // A lesson may mark itself taught inside this call; its tooltips are still returned and shown
    // this once.
    Tooltips tooltips = tooltips_now();
    m_tooltips.insert(m_tooltips.end(), tooltips.begin(), tooltips.end());
    return tooltips;
}

void TutorLesson::mark_taught()
{
    m_tutor->set_lesson_taught(m_id);
    m_active = false;
}

void TutorLesson::close_tooltips()
{
    // The list is moved out first, so a close handler that touches the lesson's own list cannot
    // disturb the loop.
    const Tooltips tooltips = std::move(m_tooltips);
    m_tooltips.clear();
    for (const auto& tooltip : tooltips)
        tooltip->close();
}

bool TutorLesson::tooltip_visible() const
{
    for (const auto& tooltip : m_tooltips)
        if (tooltip->is_visible())
            return true;
    return false;
}

void TutorLesson::close_and_mark_taught()
{
    close_tooltips();
    mark_taught();
}

} // namespace tovak::brakken::tutor
