/*
 * Shows the session's best results as pairs of text spots and lets the player clear them. The rows
 * are built in on_activated and only drawn afterwards, so a change in the session shows up at the
 * next activation. Clearing goes through a modal confirmation whose callback empties the results
 * in the session.
 */
#include "gui/screens/BestResultsScreen.h"

#include "Core/PlaySession.h"
#include "Core/ResultsLevelResult.h"
#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/ScreenSystem.h"
#include "gui/screens/SessionController.h"
#include "library/TextConversion.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/ScreenControl.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::gui {

namespace {

const std::string kBestResultsRoot = "menu/best-results";
constexpr size_t shown_rows = 10;

// Pads below ten only: 7 gives "07" and 100 stays "100".
std::wstring two_digits(int value) { return (value < 10 ? L"0" : L"") + std::to_wstring(value); }

boost::shared_ptr<tovak::ui::StringSpot> row_text(
    ui::Skin& skin, const std::string& path, const std::wstring& text, const math::Point2<int>& place)
{
    auto spot = boost::make_shared<tovak::ui::StringSpot>();
    spot->set_font(skin.font_of(path + "/font"));
    spot->set_color(skin.color(path));
    spot->set_text(text);
    spot->set_position(place);
    // The size is measured once font and text are set, because it depends on both.
    const math::Dimensions2<int> size = spot->text_size();
    spot->set_dimensions(size.width, size.height);
    return spot;
}

} // namespace

// 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so "01:02:05".
std::wstring result_time_text(int seconds)
{
    return two_digits(seconds / 3600) + L":" + two_digits(seconds / 60 % 60) + L":" + two_digits(seconds % 60);
}

BestResultsScreen::BestResultsScreen(ScreenSystem& system)
    : BasicScreen(system, kBestResultsRoot), m_cancel(control(), kBestResultsRoot + "/cancel"),
      m_clear(control(), kBestResultsRoot + "/clear")
{
    // The cancel button and Escape share one way out, so a change to on_escape_key affects both.
    m_cancel.set_callback([this] { on_escape_key(); });
    m_clear.set_callback([this] { on_clear(); });
}

BestResultsScreen::~BestResultsScreen() = default;

void BestResultsScreen::on_activated()
{
    BasicScreen::on_activated();
    core::Session& session = session_controller()->session();
    std::vector<core::ResultEntry> rows = session.best_results(shown_rows);
    // The defaults go into the session itself, so the results are read again to pick them up in
    // the session's own order and limit.
    if (rows.empty()) {
        session.add_default_best_results();
        rows = session.best_results(shown_rows);
    }
    // The old rows go before the early return below; otherwise an empty result list would leave
    // them on screen.
    m_rows.clear();
    // There is nothing to clear when even the defaults gave no rows.
    m_clear.set_enabled(!rows.empty());
    if (rows.empty())
        return;
    ui::Skin& skin = *ui::skin();
    math::Point2<int> name_place = skin.position(kBestResultsRoot + "/name");
    math::Point2<int> time_place = skin.position(kBestResultsRoot + "/time");
    const math::Point2<int> name_step = skin.offset(kBestResultsRoot + "/name");
    const math::Point2<int> time_step = skin.offset(kBestResultsRoot + "/time");
    for (const core::ResultEntry& row : rows) {
        // Only results that are a PlayResult have a time to show. Others are skipped before the
        // places move on, so they leave no gap.
        const auto* time = dynamic_cast<const core::PlayResult*>(row.result.get());
        if (time == nullptr)
            continue;
        m_rows.push_back(row_text(skin, kBestResultsRoot + "/name", to_wide_string(row.name), name_place));
        m_rows.push_back(row_text(skin, kBestResultsRoot + "/time", result_time_text(time->value()), time_place));
        // Each shown row moves on by the skin's offset: from y 100 with a step of 30 the rows
        // stand at 100, 130, 160. Name and time have separate steps, and equal vertical ones keep
        // a pair level.
        name_place = {name_place.x + name_step.x, name_place.y + name_step.y};
        time_place = {time_place.x + time_step.x, time_place.y + time_step.y};
    }
}

void BestResultsScreen::on_escape_key() { screen_system().pop_screen(); }

void BestResultsScreen::on_screen_control_draw(Engine::Graphics& g)
{
    for (const auto& text : m_rows)
        text->draw(g);
}

void BestResultsScreen::on_clear()
{
    SessionControllerBase& controller = *session_controller();
    const auto confirmation = controller.confirm_remove_results_screen();
    // The callback is set before the push so that it is in place when the player can answer. It
    // holds a plain pointer to this screen, which must outlive the confirmation's use of it.
    confirmation->set_on_accept([this] { on_clear_confirmed(); });
    controller.push_modal_screen(confirmation);
}

// Leaves m_rows untouched; the shown texts change when on_activated next rebuilds them.
void BestResultsScreen::on_clear_confirmed() { session_controller()->session().clear_best_results(); }

} // namespace tovak::brakken::gui
