/*
 * Shows the campaign map: one button for each unpassed level of the first open group, over the
 * chapter's background. Opening, returning to or finishing a level sets flags rather than
 * rebuilding at once; on_calculate() then picks the group and makes its buttons. Levels themselves
 * are played by the runner, which shares the map's chapter, group and flags, so the map checks for
 * a running level before it refreshes or starts another. When no open group has a level left, the
 * campaign's result is recorded, the player's progress is reset and the best results replace the
 * map. The quest table is shared by all campaign screens of a run.
 */
#include "gui/screens/CampaignScreen.h"

#include "Core/Campaign.h"
#include "Core/GameFolders.h"
#include "Core/GameSettingsConfig.h"
#include "Core/LevelActionData.h"
#include "Core/ObjsSettings.h"
#include "Core/PlaySession.h"
#include "Core/Profile.h"
#include "Core/ProgressCampaignPlayer.h"
#include "Core/ResultsEntry.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/types/Color.h"
#include "gui/render/RenderSettings.h"
#include "gui/screens/AnswerScreens.h"
#include "gui/screens/BestResultsScreen.h"
#include "gui/screens/CampaignSettings.h"
#include "gui/screens/GameServices.h"
#include "gui/screens/GameSettings.h"
#include "gui/screens/LevelButton.h"
#include "gui/screens/OptionsScreen.h"
#include "gui/screens/ScreenSystem.h"
#include "gui/screens/SessionController.h"
#include "library/Logger.h"
#include "library/ProfileTimeMeasure.h"
#include "library/Profiler.h"
#include "library/ui/Quests.h"
#include "library/ui/Skin.h"
#include "library/ui/SkinSettings.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "library/ui/gui/ScreenControl.h"
#include "platform/Trace.h"

#include <ostream>
#include <string>

namespace tovak::brakken::gui {

namespace {

constexpr const char* kCampaignRoot = "menu/campaign";
// At this rate a full alpha of 255 is gone in two seconds.
constexpr float kFirstPlaneFade = 127.5f; // alpha per second

// The argument brings its own leading slash: "/back" gives "menu/campaign/back".
std::string campaign_path(const std::string& sub) { return kCampaignRoot + sub; }

// The quests of "dialogs.xml", read by the first campaign screen of the run.
struct QuestStore {
    // Set even when the file could not be read, so a failed load is not tried again by each new
    // screen.
    bool initialised = false;
    tovak::ui::quests::Quests table;
    // Found in the table above, so it is dropped whenever the table is cleared.
    tovak::ui::quests::Quest* q = nullptr;
};

// The store is created on the first call and lives until the program ends, which is why a second
// campaign screen finds the quests already read.
QuestStore& quests()
{
    static QuestStore store;
    return store;
}

// Shared by all campaign screens: the first one drawn writes the profile report and clears this.
bool profile_report_pending = true;

} // namespace

// The runner receives references to this screen's members, so they share one lifetime. With resume
// set, the level is not continued here but on the first activation.
CampaignScreen::CampaignScreen(ScreenSystem& system, bool resume)
    : BasicScreen(system, kCampaignRoot), m_resume(resume),
      m_runner(*this, m_chapter, m_group, m_refresh, m_group_from_dialog)
{
    m_back = std::make_unique<tovak::ui::ImageTextPushButton>(control(), campaign_path("/back"));
    m_back->set_callback([this] { on_back(); });

    QuestStore& store = quests();
    if (!store.initialised) {
        ProfileTimeMeasure scope("quests::init");
        const std::string file = core::levels_folder() + "/dialogs.xml";
        if (!store.table.load(file))
            error_log << "Could not read the dialogs of " << file << std::endl;
        store.initialised = true;
        // May be null when the file lacks this quest; dialogs are then logged as missing and
        // counted as done.
        store.q = store.table.find_quest("q");
        // Replacement texts are applied after the load, as they need the table already filled.
        if (!tovak::ui::SkinSettings::language_file().empty())
            tovak::ui::quests::load_texts(tovak::ui::SkinSettings::language_file(), "menu/dialogs", store.table);
    }

    // Keeps the map's controls out of sight until on_activated() knows whether a level resumes
    // above it.
    if (m_resume)
        set_controls_visible(false);

    tovak::ui::Skin& skin = *tovak::ui::skin();
    const std::string choose = campaign_path("/text_choose_level");
    // Without its fonts (data that lacks the map) the texts stay empty rather than end the game.
    m_choose_level_text.set_font(skin.find_font(choose));
    m_choose_level_text.set_color(skin.color(choose));
    m_choose_level_text.set_text(skin.text(choose));
    // Centring measures the text, so the font and the text have to be set first.
    center_text(m_choose_level_text, "/text_choose_level");
    const std::string chosen = campaign_path("/choosed_level");
    m_chosen_level_text.set_font(skin.find_font(chosen));
    m_chosen_level_text.set_color(skin.color(chosen));
}

CampaignScreen::~CampaignScreen() = default;

// Null before the first campaign screen has been built and after forget_quests().
tovak::ui::quests::Quest* CampaignScreen::quest() { return quests().q; }

// Makes the next campaign screen read the dialogs again. A pointer obtained from quest() earlier
// must not be used after this call.
void CampaignScreen::forget_quests()
{
    QuestStore& store = quests();
    store.table.m_quests.clear();
    store.q = nullptr;
    store.initialised = false;
}

core::Campaign& CampaignScreen::campaign() const { return session_controller()->session().campaign(); }

// Both the profile and its campaign property are dereferenced unchecked, so call this only while a
// current profile exists.
core::CampaignPlayer& CampaignScreen::player() const
{
    // The campaign is only reached with a current player (the main menu makes sure of one).
    return *session_controller()->session().current_profile()->get_property<core::CampaignPlayer>();
}

// Tells whether the identifier points at something real; level -1 asks about the group alone. In a
// group of three levels, -1, 0, 1 and 2 are accepted while 3 and -2 are not.
bool CampaignScreen::campaign_has(const core::LevelID& level) const
{
    const core::Campaign& all = campaign();
    // Each part is checked before it is used to look up the next, so an invalid chapter or group
    // never reaches the lookups.
    if (level.chapter < 0 || static_cast<uint32_t>(level.chapter) >= all.num_chapters())
        return false;
    const core::Campaign::Chapter& chapter = all.chapter(static_cast<uint32_t>(level.chapter));
    if (level.group < 0 || static_cast<uint32_t>(level.group) >= chapter.num_groups())
        return false;
    if (level.level == -1)
        return true;
    return level.level >= 0
        && static_cast<uint32_t>(level.level) < chapter.group(static_cast<uint32_t>(level.group)).num_levels();
}

// The pointer leads into the campaign's own data: callers do not own it, and it is good only as
// long as the campaign is.
const std::vector<core::LevelActionDescriptor>* CampaignScreen::level_actions(const core::LevelID& level) const
{
    // Level -1 would satisfy campaign_has() but names no level to take actions from.
    if (level.level < 0 || !campaign_has(level)) {
        error_log << "The campaign has no level " << level.to_string() << std::endl;
        return nullptr;
    }
    return &campaign()
                .chapter(static_cast<uint32_t>(level.chapter))
                .group(static_cast<uint32_t>(level.group))
                .level(static_cast<uint32_t>(level.level))
                .actions;
}

// Centres the text horizontally on the skin's point and leaves y as given. With x 400 and a fitted
// width of 120, the text starts at 340.
void CampaignScreen::center_text(tovak::ui::TextSpot& spot, const std::string& skin_path)
{
    // Gives the text ample room before it is shrunk to its real size, so an earlier, smaller fit
    // does not limit the new one.
    spot.set_dimensions(800, 600);
    spot.fit_to_text();
    const math::Point2<int> at = tovak::ui::skin()->position(campaign_path(skin_path + "/position_center_by_x"));
    spot.set_position({at.x - spot.dimensions().width / 2, at.y});
}

// Runs when the map comes on top, also for a moment between two actions of a level. It tries a
// pending resume first, then asks for a refresh if no level is running, and last acts on a
// dialog's answer.
void CampaignScreen::on_activated()
{
    ProfileTimeMeasure scope("CampaignScreen::on_activated()");
    BasicScreen::on_activated();
    if (!m_resume)
        set_controls_visible(true);

    core::CampaignPlayer& progress = player();
    // Marks as passed what lies before the configured start. With start chapter 2 and group 1,
    // that is all of chapters 0 and 1 and group 0 of chapter 2.
    if (core::settings::cheating.value()) {
        const core::Campaign& all = campaign();
        const uint32_t last_chapter = settings::start_chapter_index.value();
        for (uint32_t c = 0; c <= last_chapter && c < all.num_chapters(); ++c) {
            const core::Campaign::Chapter& chapter = all.chapter(c);
            // In the last chapter the group setting is an exclusive limit, capped so that it
            // cannot run past the groups that exist.
            const uint32_t groups = c == last_chapter
                ? std::min(settings::start_group_index.value(), chapter.num_groups())
                : chapter.num_groups();
            for (uint32_t g = 0; g < groups; ++g)
                for (uint32_t l = 0; l < chapter.group(g).num_levels(); ++l)
                    progress.set_level_result(
                        core::LevelID(static_cast<int32_t>(c), static_cast<int32_t>(g), static_cast<int32_t>(l)),
                        boost::shared_ptr<core::LevelResultI>(new core::PlayResult(0)));
        }
    }

    bool resumed = false;
    if (m_resume) {
        // Cleared before the runner opens anything, so a later activation does not resume a second
        // time.
        m_resume = false;
        m_runner.resume_level();
        // Empty when there was nothing to resume, and also when the remaining actions all
        // completed within the call; the map's controls then appear.
        resumed = static_cast<bool>(m_runner.current_level());
        if (!resumed)
            set_controls_visible(true);
    }
    // While a level is running its own screens are in charge, so the refresh and the map's music
    // wait until it is over.
    if (!resumed && !m_runner.current_level()) {
        m_refresh = true;
        if (GameServices* services = game_services())
            services->set_playlist("data/music/campaign.txt", true);
    }

    // A dialog answer names the next group once its level is over: while that level goes on with
    // its next action, the map comes on top only for a moment as the dialog and its scene leave,
    // and starting a level then would run two at once.
    if (m_group_from_dialog && !m_runner.current_level()) {
        // Cleared first, so one answer starts a level no more than once.
        m_group_from_dialog = false;
        // A false result means the campaign has ended and the map has been popped, so no level may
        // be started.
        if (choose_group())
            start_level(0);
    }
    log_passed_levels();
}

void CampaignScreen::log_passed_levels()
{
    // "Passed levels:" and "Level ... passed in time: ", in the log's Windows-1251 text.
    info_log << "\xcf\xf0\xee\xe9\xe4\xe5\xed\xed\xfb\xe5 \xf3\xf0\xee\xe2\xed\xe8:" << std::endl;
    const core::Campaign& all = campaign();
    core::CampaignPlayer& progress = player();
    for (uint32_t c = 0; c < all.num_chapters(); ++c)
        for (uint32_t g = 0; g < all.chapter(c).num_groups(); ++g)
            for (uint32_t l = 0; l < all.chapter(c).group(g).num_levels(); ++l) {
                const core::LevelID id(static_cast<int32_t>(c), static_cast<int32_t>(g), static_cast<int32_t>(l));
                if (progress.is_level_passed(id))
                    info_log << "\t\xd3\xf0\xee\xe2\xe5\xed\xfc " << id.to_string()
                             << " \xef\xf0\xee\xe9\xe4\xe5\xed \xe7\xe0 \xe2\xf0\xe5\xec\xff: "
                             << progress.level_value(id) << std::endl;
            }
}

// Does the work that the flags asked for, then moves the fades on and names the level under the
// mouse.
void CampaignScreen::on_calculate()
{
    ProfileTimeMeasure scope("CampaignScreen::on_calculate()");
    tovak::ui::BasicScreen::on_calculate();
    // Turns the interval from milliseconds into seconds: 20 becomes 0.02.
    const float dt = static_cast<float>(screen_system().update_interval()) * 0.001f;
    // Several requests made since the last update lead to one rebuild. If choose_group() ends the
    // campaign, the button list is already empty and the loops below do nothing.
    if (m_refresh) {
        m_refresh = false;
        if (choose_group())
            rebuild_level_buttons();
    }
    for (const boost::shared_ptr<LevelButton>& button : m_level_buttons)
        button->fade(dt);
    // In chapter 0 the first plane keeps its alpha; in later chapters it fades out. A step of 0.02
    // seconds takes 2.55 off.
    if (m_chapter != 0) {
        m_first_plane_alpha -= dt * kFirstPlaneFade;
        if (m_first_plane_alpha < 0.0f)
            m_first_plane_alpha = 0.0f;
    }

    // Emptied on each update, so the name disappears once no button is pointed at.
    m_chosen_level_text.set_text(L"");
    const math::Point2<int> mouse = screen_system().mouse_position();
    for (const boost::shared_ptr<LevelButton>& button : m_level_buttons) {
        // Of overlapping buttons the first is named, not the one on top that has the hover.
        if (!button->is_activated() && !(button->is_available() && button->hit_test(mouse)))
            continue;
        m_chosen_level_text.set_text(tovak::ui::skin()->text(campaign_path("/levels/" + button->look().m_name)));
        center_text(m_chosen_level_text, "/choosed_level");
        break;
    }
}

// Draws from back to front: background, level buttons, the fading first plane, the texts, and then
// the brackets around the back button.
void CampaignScreen::on_screen_control_draw(Engine::Graphics& g)
{
    if (profile_report_pending) {
        Profiler::write_report(0.0f);
        profile_report_pending = false;
    }
    if (m_background)
        g.DrawImage(m_background.get(), 0, 0);
    for (const boost::shared_ptr<LevelButton>& button : m_level_buttons)
        button->draw(g);

    tovak::ui::Skin& skin = *tovak::ui::skin();
    // The exact comparison works because on_calculate() sets the alpha to 0 once it would drop
    // below; after that the image is no longer looked up.
    if (m_first_plane_alpha != 0.0f) {
        if (const tovak::ui::Skin::ImagePtr plane
            = skin.load_image_file("data\\Gui\\Backgrounds\\campaign-first-plane")) {
            // The alpha takes effect through colorizing, which is switched off again so that the
            // texts and brackets are not tinted.
            g.SetColorizeImages(true);
            g.SetColor(Engine::Color(255, 255, 255, static_cast<int>(m_first_plane_alpha)));
            // Aligns the image with the bottom edge: on a screen 600 high, an image of 150 is
            // drawn at y 450.
            g.DrawImage(plane.get(), 0, core::screen_height.value() - plane->GetCelHeight());
            g.SetColorizeImages(false);
        }
    }
    m_choose_level_text.draw(g);
    m_chosen_level_text.draw(g);

    if (m_back->is_activated()) {
        const tovak::ui::Skin::ImagePtr left = skin.load_image_file("data\\Gui\\Buttons\\campaign-bracket-left");
        const tovak::ui::Skin::ImagePtr right = skin.load_image_file("data\\Gui\\Buttons\\campaign-bracket-right");
        if (left && right) {
            const int h = left->GetCelHeight();
            const tovak::ui::Point at = m_back->position();
            const tovak::ui::Size size = m_back->dimensions();
            // Centres the brackets on the button's height. With brackets 40 high and a button of
            // 30, they start 5 above it. The left bracket's height also sets its distance from the
            // button, which suits an image as wide as it is high.
            const int y = at.y - (h - size.height) / 2;
            g.DrawImage(left.get(), at.x - h, y);
            g.DrawImage(right.get(), at.x + size.width, y);
        }
    }
    if (settings::draw_control_rect.value()) {
        g.SetColor(Engine::Color(255, 255, 255));
        const tovak::ui::Point at = m_back->position();
        const tovak::ui::Size size = m_back->dimensions();
        g.DrawRect(at.x, at.y, size.width, size.height);
    }
}

// Leaves the map directly, without the question that on_back() asks.
void CampaignScreen::on_escape_key() { screen_system().pop_screen(); }

// Reads m_chapter, so it may be called only after choose_group() has set a valid chapter.
boost::shared_ptr<Engine::Image> CampaignScreen::get_background() const
{
    ProfileTimeMeasure scope("CampaignScreen::get_background()");
    const std::string& name = campaign().chapter(static_cast<uint32_t>(m_chapter)).background;
    return tovak::ui::skin()->load_image_file(data_folder() + "/Gui/backgrounds/" + name, true);
}

// Searches chapters and groups in order for the first group that is open and still has an unpassed
// level. Groups that are fully passed, or have no levels, are stepped over; {-1, -1} means nothing
// is left to play.
std::pair<int32_t, int32_t> CampaignScreen::first_open_group() const
{
    const core::Campaign& all = campaign();
    core::CampaignPlayer& progress = player();
    for (uint32_t i = 0; i < all.num_chapters(); ++i) {
        const core::Campaign::Chapter& chapter = all.chapter(i);
        for (uint32_t j = 0; j < chapter.num_groups(); ++j) {
            const core::Campaign::Group& group = chapter.group(j);
            bool open = true;
            // Each listed name must have been collected: with two choices and one of them
            // recorded, the group stays closed. A group that lists none is open from the start.
            for (const std::string& choice : group.choices)
                open = open && progress.has_name(choice);
            if (!open)
                continue;
            for (uint32_t k = 0; k < group.num_levels(); ++k)
                if (!progress.is_level_passed(
                        core::LevelID(static_cast<int32_t>(i), static_cast<int32_t>(j), static_cast<int32_t>(k))))
                    return {static_cast<int32_t>(i), static_cast<int32_t>(j)};
        }
    }
    return {-1, -1};
}

// Sets the map to the group to play next and returns true. When none is left it closes the
// campaign and returns false; the map has then left the screen stack, so callers must not build
// buttons or start a level.
bool CampaignScreen::choose_group()
{
    const auto [i, j] = first_open_group();
    if (i < 0) {
        // The result is made from the player's total time, so it has to be recorded before the
        // reset.
        add_campaign_result();
        SessionControllerBase& controller = *session_controller();
        controller.session().delete_saved_games();
        player().reset();
        m_level_buttons.clear();
        m_runner.forget_level();
        // The map goes first, so the results are pushed above the screen that was under it.
        screen_system().pop_screen();
        controller.push_modal_screen(controller.best_results_screen());
        return false;
    }
    m_chapter = i;
    m_group = j;
    m_background = get_background();
    const core::LevelID& at = player().current().level;
    // The level number is left out of the comparison: coming back from a level to the same group
    // must keep the tips and fouls already spent.
    if (at.chapter == i && at.group == j)
        return true;
    on_new_group();
    return true;
}

// Enters the group in the player's progress. The tips and fouls are set to the group's own
// numbers, while the other fields of the record carry over from the previous group.
void CampaignScreen::on_new_group()
{
    ProfileTimeMeasure scope("CampaignScreen::on_new_group()");
    core::CampaignPlayer& progress = player();
    core::CampaignPlayer::PlayRecord& current = progress.current();
    current.level = core::LevelID(m_chapter, m_group, -1);
    const core::Campaign::Group& group
        = campaign().chapter(static_cast<uint32_t>(m_chapter)).group(static_cast<uint32_t>(m_group));
    current.tips = static_cast<int32_t>(group.num_tips);
    current.fouls = static_cast<int32_t>(group.num_fouls);
    // Taken after the changes above, since restart_group() restores the record from this snapshot.
    progress.group_start() = current;
    m_runner.forget_level();
    // Saved games belong to the group just left and must not be continued in the new one.
    session_controller()->session().delete_saved_games();
}

// Makes the buttons anew for the current group, so m_chapter and m_group must be valid here.
void CampaignScreen::rebuild_level_buttons()
{
    m_level_buttons.clear();
    const uint32_t count
        = campaign().chapter(static_cast<uint32_t>(m_chapter)).group(static_cast<uint32_t>(m_group)).num_levels();
    // Passed levels yield no button, so a position in the list is not a level index. With level 1
    // of three passed, two buttons remain and they open levels 0 and 2.
    for (uint32_t i = 0; i < count; ++i)
        if (boost::shared_ptr<LevelButton> button = make_level_button(i)) {
            m_level_buttons.push_back(button);
            // Where a level's medallion stands, for the tools that click it as a player would.
            if (platform::TraceEnabled()) {
                const tovak::ui::Point at = button->absolute_position();
                const tovak::ui::Size size = button->dimensions();
                // Writes the button's centre: a left edge of 100 and a width of 40 give 120.
                platform::TraceLine("level button " + std::to_string(i) + " at " + std::to_string(at.x + size.width / 2)
                    + " " + std::to_string(at.y + size.height / 2));
            }
        }
}

// Returns an empty pointer for a passed level, which the caller leaves out of the list.
boost::shared_ptr<LevelButton> CampaignScreen::make_level_button(uint32_t index)
{
    if (player().is_level_passed(core::LevelID(m_chapter, m_group, static_cast<int32_t>(index))))
        return {};
    const std::string& id = campaign()
                                .chapter(static_cast<uint32_t>(m_chapter))
                                .group(static_cast<uint32_t>(m_group))
                                .level(index)
                                .level_button_id;
    boost::shared_ptr<LevelButton> button(new LevelButton(control(), level_button_skin_path(m_chapter, id), id));
    // The index is captured by value, so the button keeps opening its own level whatever its place
    // in the list.
    button->set_callback([this, index] { on_level_button(index); });
    button->set_enabled(true);
    button->set_available(true);
    return button;
}

// Tries button0, button1 and so on until an entry's id matches, and returns that entry's path. The
// search ends at the first number without an id, so the entries must be numbered without gaps:
// after button0 and button1, a button3 would not be found. An unknown id is logged and gives an
// empty path.
std::string CampaignScreen::level_button_skin_path(int32_t chapter, const std::string& button_id) const
{
    tovak::ui::Skin& skin = *tovak::ui::skin();
    for (int n = 0;; ++n) {
        const std::string at
            = campaign_path("/level-button/chapter" + std::to_string(chapter) + "/button" + std::to_string(n));
        if (!skin.value_exist(at, "id")) {
            error_log << "Could not find button_skin_path for chapter = " << chapter << " button_id = " << button_id
                      << std::endl;
            return {};
        }
        if (skin.value<std::string>(at, "id") == button_id)
            return at;
    }
}

// A click does nothing while the player is in a mode other than the campaign.
void CampaignScreen::on_level_button(uint32_t index)
{
    if (player().mode() == core::CampaignPlayer::kModeCampaign)
        start_level(index);
}

// Asks before leaving: the dialog is pushed over the map, and its answer is handled by
// on_game_break_closed().
void CampaignScreen::on_back()
{
    SessionControllerBase& controller = *session_controller();
    boost::shared_ptr<GameBreakScreen> dialog = controller.game_break_screen();
    dialog->set_on_accept([this](GameBreakScreen::ButtonId id) { on_game_break_closed(static_cast<int>(id)); });
    controller.push_modal_screen(dialog);
}

void CampaignScreen::on_game_break_closed(int id)
{
    // Takes away the dialog itself, whatever the answer was, so the map is on top again for the
    // cases below.
    screen_system().pop_screen();
    switch (static_cast<GameBreakScreen::ButtonId>(id)) {
    case GameBreakScreen::ButtonId::exit:
        // The second pop removes the map.
        screen_system().pop_screen();
        break;
    case GameBreakScreen::ButtonId::options: {
        // Either answer closes the options and leaves the map as it was.
        boost::shared_ptr<OptionsScreen> options = session_controller()->options_screen();
        options->set_on_answer([this](OptionsScreen::ButtonId) { screen_system().pop_screen(); });
        session_controller()->push_modal_screen(options);
        break;
    }
    default:
        break;
    }
}

void CampaignScreen::on_options_closed(int) { screen_system().pop_screen(); }

// Must run before the player's progress is reset, as the result is the time collected so far. The
// value returned is one less than what add_best_result() gives, so 0 becomes -1.
int32_t CampaignScreen::add_campaign_result()
{
    core::Session& session = session_controller()->session();
    boost::shared_ptr<core::LevelResultI> result(new core::PlayResult(static_cast<int32_t>(player().current().time)));
    return session.add_best_result(core::ResultEntry(session.current_profile()->name(), result)) - 1;
}

} // namespace tovak::brakken::gui
