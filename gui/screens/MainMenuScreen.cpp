/*
 * Runs the main menu as a hub: activation settles which player is current, and the buttons open
 * further screens. Play is a chain of callbacks, from the choice of mode through the continue
 * question to the opening comics or the campaign, and the player's progress is fetched anew at
 * each step that needs it. The scene's effects are made late, in on_calculate, and dropped in
 * on_disabled. Each drawing records what it showed in m_shown, and changed_areas compares that
 * record with the present state to tell what has to be drawn again.
 */
#include "gui/screens/MainMenuScreen.h"

#include "Core/GameSettingsConfig.h"
#include "Core/ObjsSettings.h"
#include "Core/PlaySession.h"
#include "Core/Profile.h"
#include "Core/Profiles.h"
#include "Core/ProgressCampaignPlayer.h"
#include "engine/app/AppBase.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/types/Color.h"
#include "gui/render/RenderSettings.h"
#include "gui/screens/BestResultsScreen.h"
#include "gui/screens/CampaignScreen.h"
#include "gui/screens/ComicsScreen.h"
#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/GameSettings.h"
#include "gui/screens/MainMenuEffects.h"
#include "gui/screens/OptionsScreen.h"
#include "gui/screens/PlayerScreens.h"
#include "gui/screens/ScreenSystem.h"
#include "gui/screens/SessionController.h"
#include "library/ProfileTimeMeasure.h"
#include "library/TextConversion.h"
#include "library/ThrowPoint.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/App.h"
#include "library/ui/gui/ControlImpl.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "library/ui/gui/Input.h"
#include "library/ui/gui/ScreenControl.h"

#include <boost/make_shared.hpp>
#include <cstdint>
#include <map>

namespace tovak::brakken::gui {

namespace {

constexpr const char* kMainMenuRoot = "menu/main";
constexpr int kKeyD = 0x44;

std::string main_menu_path(const char* sub) { return std::string(kMainMenuRoot) + sub; }

// An emblem: the image resource of the main_menu_path, placed and scaled by the skin.
void place_logo(tovak::ui::ImageSpot& spot, const std::string& skin_path)
{
    tovak::ui::Skin& skin = *tovak::ui::skin();
    Engine::Image* image = skin.image(skin_path);
    spot.set_image(image);
    spot.set_position(skin.position(skin_path));
    // The dimensions are those of the unscaled picture; the skin's factor is handed over
    // separately.
    spot.set_dimensions(image->GetWidth(), image->GetHeight());
    spot.set_scale(skin.float_value(skin_path, "scale"));
}

// Null when no player is current, so each caller tests the result before touching the progress.
boost::shared_ptr<core::CampaignPlayer> progress_of(core::Session& session)
{
    boost::shared_ptr<core::Profile> profile = session.current_profile();
    return profile ? profile->get_property<core::CampaignPlayer>() : boost::shared_ptr<core::CampaignPlayer>();
}

} // namespace

MainMenuScreen::MainMenuScreen(ScreenSystem& system) : BasicScreen(system, kMainMenuRoot)
{
    // Makes a button on this screen's control from the skin entry below the menu's root and binds
    // its click to a member function. The callback keeps a plain this, which holds because the
    // screen owns the buttons.
    const auto make = [this](const char* sub, void (MainMenuScreen::*action)()) {
        auto button = std::make_unique<tovak::ui::ImageTextPushButton>(control(), main_menu_path(sub));
        button->set_callback([this, action] { (this->*action)(); });
        return button;
    };
    m_play = make("/play", &MainMenuScreen::on_play);
    m_options = make("/options", &MainMenuScreen::on_options);
    m_results = make("/results", &MainMenuScreen::on_results);
    m_exit = make("/exit", &MainMenuScreen::on_exit);
    m_logoff = make("/logoff", &MainMenuScreen::on_logoff);

    tovak::ui::Skin& skin = *tovak::ui::skin();
    // Only the look is set here; the text and its place wait for on_activated, since both depend
    // on the player's name.
    m_welcome.set_font(skin.font_of(main_menu_path("/welcome/font")));
    m_welcome.set_color(skin.color(main_menu_path("/welcome")));
    m_welcome.set_angle(0.0f);
    place_logo(m_publisher, main_menu_path("/publisher"));
    place_logo(m_developer, main_menu_path("/developer"));
}

// Defined here because the header only declares the button and effects classes, and a unique_ptr
// needs the complete type to delete its object.
MainMenuScreen::~MainMenuScreen() = default;

// The index must be 0 to 4, in the order play, options, results, exit, logoff; shown_parts walks
// exactly this range.
tovak::ui::ImageTextPushButton& MainMenuScreen::button(int index) const
{
    const std::unique_ptr<tovak::ui::ImageTextPushButton>* buttons[]
        = {&m_play, &m_options, &m_results, &m_exit, &m_logoff};
    return **buttons[index];
}

void MainMenuScreen::on_enabled()
{
    ProfileTimeMeasure scope("MainMenuScreen::on_enabled()");
    BasicScreen::on_enabled();
}

// The effects are dropped here, so the next ones, made by on_calculate, start from their initial
// state.
void MainMenuScreen::on_disabled()
{
    BasicScreen::on_disabled();
    m_effects.reset();
}

void MainMenuScreen::on_activated()
{
    ProfileTimeMeasure scope("MainMenuScreen::on_activated()");
    BasicScreen::on_activated();
    SessionControllerBase& controller = *session_controller();
    core::Session& session = controller.session();
    // Three ways to get a player: with no profiles at all a new name is asked for, a profile
    // matching the last used name is taken at once, and otherwise the player has to choose from
    // the list.
    if (!session.has_current_profile()) {
        if (session.profiles().empty()) {
            boost::shared_ptr<NewPlayerScreen> screen = controller.new_player_screen(false);
            screen->set_on_name([this](const std::string& name) { on_new_player_name(name); });
            controller.push_modal_screen(screen);
        } else if (boost::shared_ptr<core::Profile> remembered = session.profiles().find(session.last_profile_name())) {
            session.set_current_profile(remembered);
        } else {
            controller.push_modal_screen(controller.select_player_screen());
        }
    }
    // Read again because the branch above may have set it. It is still null while a screen pushed
    // above waits for its answer, and the welcome line is then left for a later activation.
    boost::shared_ptr<core::Profile> profile = session.current_profile();
    if (!profile)
        return;

    tovak::ui::Skin& skin = *tovak::ui::skin();
    const std::map<std::wstring, std::wstring> name{{L"%name%", to_wide_string(profile->name())}};
    m_welcome.set_text(tovak::ui::replace_tokens(skin.text(main_menu_path("/welcome")), name));
    const math::Dimensions2<int> size = m_welcome.text_size();
    m_welcome.set_dimensions(size.width, size.height);
    const math::Point2<int> at = skin.position(main_menu_path("/welcome"));
    // The skin's x is the middle of the line, not its left edge: with x at 400 a text 120 wide
    // starts at 340.
    m_welcome.set_position({at.x - size.width / 2, at.y});
    // shown_parts compares this counter instead of the text, so without the step a new name would
    // not count as a change of the screen.
    ++m_welcome_changes;

    if (settings::open_single_mode.value()) {
        if (boost::shared_ptr<core::CampaignPlayer> progress = progress_of(session))
            progress->set_single_mode_open(true);
        throw_exception(ThrowPoint{__FILE__, __LINE__, __func__}, "NOT IMPLEMENTED");
    }
}

void MainMenuScreen::on_new_player_name(const std::string& name)
{
    // A nameless player is never made; the next activation asks again.
    take_new_player_name(*this, session_controller()->session(), name);
}

void MainMenuScreen::on_play()
{
    boost::shared_ptr<core::CampaignPlayer> progress = progress_of(session_controller()->session());
    if (!progress)
        return;
    // Once single mode is open the player first picks a mode. Otherwise campaign is passed on as
    // if picked, with pop_first false because no selection screen was pushed.
    if (progress->single_mode_open()) {
        SessionControllerBase& controller = *session_controller();
        boost::shared_ptr<SelectGameModeScreen> screen = controller.select_game_mode_screen();
        screen->set_on_accept([this](SelectGameModeScreen::ButtonId id) { on_play_mode_chosen(true, id); });
        controller.push_modal_screen(screen);
        return;
    }
    on_play_mode_chosen(false, SelectGameModeScreen::ButtonId::campaign);
}

void MainMenuScreen::on_play_mode_chosen(bool pop_first, SelectGameModeScreen::ButtonId id)
{
    // Done before the answer is looked at, so an id that the switch does not know closes the
    // selection and leaves the player at the menu. Popping when no selection was shown would take
    // the menu itself.
    if (pop_first)
        screen_system().pop_screen();
    boost::shared_ptr<core::CampaignPlayer> progress = progress_of(session_controller()->session());
    if (!progress)
        return;
    switch (id) {
    case SelectGameModeScreen::ButtonId::campaign:
        progress->set_mode(core::CampaignPlayer::kModeCampaign);
        break;
    case SelectGameModeScreen::ButtonId::single:
        progress->set_mode(core::CampaignPlayer::kModeSingle);
        break;
    default:
        return;
    }
    // A time of exactly zero means there is nothing to continue, so the question is skipped and
    // the story starts at once.
    if (progress->current().time == 0.0f) {
        show_opening_comics();
        return;
    }
    SessionControllerBase& controller = *session_controller();
    boost::shared_ptr<ContinueSavedGameScreen> screen = controller.continue_saved_game_screen();
    screen->set_on_accept([this](ContinueSavedGameScreen::ButtonId answer) { on_continue_chosen(answer); });
    controller.push_modal_screen(screen);
}

void MainMenuScreen::on_continue_chosen(ContinueSavedGameScreen::ButtonId id)
{
    screen_system().pop_screen();
    SessionControllerBase& controller = *session_controller();
    core::Session& session = controller.session();
    boost::shared_ptr<core::CampaignPlayer> progress = progress_of(session);
    if (!progress)
        return;
    switch (id) {
    case ContinueSavedGameScreen::ButtonId::load_saved_game:
        // The flag tells whether a saved game exists for the player's current level. Without one
        // the campaign screen still opens, but gets false, just as it does after the comics.
        controller.push_screen(controller.campaign_screen(session.has_saved_game(progress->current().level.level)));
        break;
    case ContinueSavedGameScreen::ButtonId::start_new_game:
        // Saved games go together with the progress; one left behind could be found by
        // has_saved_game later and offered to the new campaign.
        session.delete_saved_games();
        progress->reset();
        show_opening_comics();
        break;
    default:
        break;
    }
}

void MainMenuScreen::show_opening_comics()
{
    session_controller()->push_screen(boost::make_shared<ComicsScreen>(
        screen_system(), "data/Gui/Comics/start", "menu/comics/start", [this] { on_opening_comics_done(); }));
}

// False fits both ways that lead here: either the time was still zero or the saved games have just
// been deleted.
void MainMenuScreen::on_opening_comics_done()
{
    SessionControllerBase& controller = *session_controller();
    controller.push_screen(controller.campaign_screen(false));
}

void MainMenuScreen::on_options()
{
    SessionControllerBase& controller = *session_controller();
    boost::shared_ptr<OptionsScreen> screen = controller.options_screen();
    // The id of the answer is ignored: whichever button closes the options, the screen is simply
    // popped.
    screen->set_on_answer([this](OptionsScreen::ButtonId) { on_options_closed(); });
    controller.push_modal_screen(screen);
}

void MainMenuScreen::on_options_closed() { screen_system().pop_screen(); }

void MainMenuScreen::on_results()
{
    SessionControllerBase& controller = *session_controller();
    controller.push_modal_screen(controller.best_results_screen());
}

void MainMenuScreen::on_exit()
{
    SessionControllerBase& controller = *session_controller();
    boost::shared_ptr<ConfirmCloseGameScreen> screen = controller.confirm_close_game_screen();
    screen->set_on_accept([this] { on_exit_accepted(); });
    controller.push_modal_screen(screen);
}

void MainMenuScreen::on_exit_accepted() { screen_system().pop_screen(); }

// The current profile is not cleared here; only the choice of player is opened over the menu.
void MainMenuScreen::on_logoff()
{
    SessionControllerBase& controller = *session_controller();
    controller.push_modal_screen(controller.select_player_screen());
}

std::vector<CatalogueRecord> MainMenuScreen::write_objects_catalogue(const logic::ObjsDataManager& objects)
{
    // The gui:: is needed: without it the name would find this member first and the call would
    // recurse without end.
    return gui::write_objects_catalogue(objects);
}

void MainMenuScreen::on_calculate()
{
    ProfileTimeMeasure scope("MainMenuScreen::on_calculate()");
    // This asks whether the key is down, not whether it was just pressed, so holding D writes the
    // catalogue at each calculation.
    if (core::settings::cheating.value() && ui_system().input().is_key_down(kKeyD))
        write_objects_catalogue(session_controller()->session().objs_data_manager());
    tovak::ui::BasicScreen::on_calculate();
    // Scaled by a thousandth: an update interval of 20 gives a dt of 0.02.
    const float dt = static_cast<float>(screen_system().update_interval()) * 0.001f;
    // Made only when the menu is active and on top with nothing waiting in the queue, so a menu
    // about to be covered by a player screen does not build them. Once made, they are updated
    // without regard to these conditions.
    if (!m_effects && is_active() && is_top() && screen_system().queue_empty())
        m_effects = std::make_unique<MainMenuEffects>();
    if (!m_effects)
        return;
    m_effects->update(dt, screen_system().mouse_position(), tovak::ui::is_3d_accelerated());
}

bool MainMenuScreen::background_covers_screen() const
{
    const tovak::ui::ScreenControl& root = control();
    // The cast gives null both for a missing background and for another kind of image, and either
    // counts as not covering.
    auto* picture = dynamic_cast<Engine::MemoryImage*>(root.background());
    // A picture with transparency, with alpha or with its bits marked as changed is not taken as
    // opaque: anything seen through it would leave traces of the former frame in a partly redrawn
    // area.
    if (picture == nullptr || picture->mBitsChanged || picture->mHasTrans || picture->mHasAlpha)
        return false;
    // Equal sizes mean no scaling, and the control must start at the corner and reach both far
    // edges. A picture of 1024 by 768 covers a screen of 800 by 600, but not the other way round.
    const tovak::ui::Size size = root.dimensions();
    return root.position() == tovak::ui::Point(0, 0) && size.width == picture->GetWidth()
        && size.height == picture->GetHeight() && size.width >= core::screen_width.value()
        && size.height >= core::screen_height.value();
}

bool MainMenuScreen::shown_parts(ShownParts& parts) const
{
    // Pointers are compared as addresses, so swapping an object shows as a change while altering
    // its content does not.
    const auto value_of = [](const void* pointer) { return reinterpret_cast<std::intptr_t>(pointer); };
    // Packs two numbers into one: 800 and 600 give 800 * 65536 + 600 = 52429400. With numbers of
    // screen size, different pairs give different values.
    const auto pair = [](int a, int b) { return static_cast<std::intptr_t>(a) * 65536 + b; };
    // What the rest of the screen shows: a change there draws the screen whole.
    const Engine::Rect screen(0, 0, core::screen_width.value(), core::screen_height.value());
    // The address of the effects is among the values, so making or dropping them redraws the whole
    // screen, and the widget count does the same when a child is added or removed.
    parts.add(screen,
        {value_of(m_effects.get()), value_of(control().background()), m_welcome_changes,
            settings::draw_control_rect.value(), pair(screen.mWidth, screen.mHeight),
            static_cast<std::intptr_t>(control().widget().mWidgets.size())});
    // Each button is listed with the whole screen as its area, not its own rectangle, because an
    // activated one also gets brackets drawn beside it that a smaller area would miss.
    for (int i = 0; i < 5; ++i) {
        const tovak::ui::ImageTextPushButton& shown = button(i);
        const tovak::ui::Point at = shown.position();
        const tovak::ui::Size size = shown.dimensions();
        parts.add(screen,
            {shown.is_visible(), shown.is_enabled(), shown.is_activated(), shown.is_selected(), shown.current_state(),
                value_of(shown.image()), pair(at.x, at.y), pair(size.width, size.height)});
    }
    // Without effects the answer is false although parts were already added, so a caller must not
    // use the list then.
    return m_effects && m_effects->shown_parts(parts);
}

bool MainMenuScreen::changed_areas(std::vector<Engine::Rect>& areas)
{
    // Partial drawing needs a record of the last drawing, the 2-D path and a covering background;
    // if one is lacking, no areas are offered.
    if (m_shown.size() == 0 || tovak::ui::is_3d_accelerated() || !background_covers_screen())
        return false;
    // Only a temporary list for the comparison: m_shown is refilled nowhere but in
    // on_screen_control_draw, so it keeps describing the last drawing.
    ShownParts now;
    return shown_parts(now) && m_shown.changed_areas(now, areas);
}

void MainMenuScreen::on_screen_control_draw(Engine::Graphics& g)
{
    ProfileTimeMeasure scope("MainMenuScreen::on_screen_control_draw");
    // Recorded before anything is drawn, from the same state the drawing below uses. The second
    // clear matters because shown_parts may fail after it has filled part of the list, and an
    // empty record is what changed_areas tests for.
    m_shown.clear();
    if (!shown_parts(m_shown))
        m_shown.clear();
    // From here on the order is back to front: title picture, effects, texts and emblems, version,
    // brackets. A missing title picture is skipped and the rest is still drawn.
    if (core::SharedImage background = m_images.get_image("data\\Gui\\Backgrounds\\menu-title"))
        g.DrawImage(background.get(), 0, 0);
    if (m_effects)
        m_effects->draw(g);
    m_welcome.draw(g);
    m_publisher.draw(g);
    m_developer.draw(g);

    tovak::ui::Skin* common = tovak::ui::common_skin();
    // The version is optional: with no common skin, or no such font in it, nothing is drawn.
    if (Engine::Font* font = common != nullptr ? common->find_font(main_menu_path("/version/font")) : nullptr) {
        const std::wstring version = to_wide_string(Engine::gApplication->mProductVersion);
        g.SetFont(font);
        g.SetColor(common->color(main_menu_path("/version")));
        // Set flush with the right edge, with only y taken from the skin: on a screen 800 wide a
        // version 90 wide starts at 710.
        g.DrawString(version, core::screen_width.value() - font->GetStringWidth(version),
            common->position(main_menu_path("/version")).y);
    }

    // The log-off button is left out, so it gets neither brackets nor a debug rectangle.
    const tovak::ui::ImageTextPushButton* framed[] = {m_play.get(), m_options.get(), m_results.get(), m_exit.get()};
    for (const tovak::ui::ImageTextPushButton* framed_button : framed) {
        const tovak::ui::Point at = framed_button->position();
        const tovak::ui::Size size = framed_button->dimensions();
        if (framed_button->is_activated()) {
            core::SharedImage left = m_images.get_image("data\\Gui\\Buttons\\main-menu-bracket-left");
            core::SharedImage right = m_images.get_image("data\\Gui\\Buttons\\main-menu-bracket-right");
            // Both or none, so a single bracket never stands alone.
            if (left && right) {
                // Centres the bracket on the button's height: one 60 high beside a button 40 high
                // starts 10 above it. The right bracket shares this top.
                const int top = at.y - (left->GetCelHeight() - size.height) / 2;
                g.DrawImage(left.get(), at.x - left->GetCelWidth(), top);
                g.DrawImage(right.get(), at.x + size.width, top);
            }
        }
        if (settings::draw_control_rect.value()) {
            g.SetColor(Engine::Color(255, 255, 255));
            g.DrawRect(at.x, at.y, size.width, size.height);
        }
    }
}

} // namespace tovak::brakken::gui
