/*
 * Lets the player pick, add or remove a profile and type a new name. The list is filled from the
 * session's profiles, and choosing a line makes that profile current. Adding pushes the name entry
 * over the list, and its answer comes back by callback to on_new_player_name; removing goes
 * through a confirmation that calls on_remove_confirmed. The name entry does not pop itself: the
 * code that receives the name must do that, as take_new_player_name does.
 */
#include "gui/screens/PlayerScreens.h"

#include "Core/PlaySession.h"
#include "Core/Profile.h"
#include "Core/Profiles.h"
#include "engine/widgets/WidgetManager.h"
#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/GameSettings.h"
#include "gui/screens/ScreenSystem.h"
#include "gui/screens/SessionController.h"
#include "gui/screens/WavePushScreenEffect.h"
#include "library/TextConversion.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/ControlImpl.h"
#include "library/ui/gui/EditBox.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "library/ui/gui/ListBox.h"
#include "library/ui/gui/ScreenControl.h"

namespace tovak::brakken::gui {

namespace {

constexpr const char* kNewPlayer = "menu/new-player";
constexpr const char* kSelectPlayer = "menu/select-player";

} // namespace

bool take_new_player_name(BasicScreen& screen, core::Session& session, const std::string& name)
{
    // The top screen is popped, which must be the name entry; the screen passed in only leads to
    // the screen system and may be the list beneath. Session and name are used after the pop, so
    // they must not depend on the popped screen.
    screen.screen_system().pop_screen();
    if (name.empty())
        return false;
    session.profiles().add(boost::shared_ptr<core::Profile>(new core::Profile(name)));
    // Looked up by name instead of using the object made above: for a name already present the
    // listed profile becomes current.
    session.set_current_profile(session.profiles().find(name));
    return true;
}

// --- New player ---

NewPlayerScreen::NewPlayerScreen(ScreenSystem& system, bool cancel_allowed)
    : BasicModalScreen(system, kNewPlayer), m_cancel_allowed(cancel_allowed)
{
    const std::string root = kNewPlayer;
    m_edit = std::make_unique<tovak::ui::EditBox>(control().widget(), root + "/edit");
    m_ok = std::make_unique<tovak::ui::ImageTextPushButton>(control(), root + "/ok");
    m_ok->set_callback([this] { on_enter_key(); });
    m_cancel = std::make_unique<tovak::ui::ImageTextPushButton>(control(), root + "/cancel");
    m_cancel->set_callback([this] { on_escape_key(); });
    m_edit->set_on_char([this] { validate_name(); });
    m_edit->set_max_text_width(settings::name_max_width.value());
    if (!cancel_allowed) {
        m_cancel->hide();
        // With cancel gone, OK moves to the middle: a control 400 wide and a button 120 wide give
        // x = 140.
        const tovak::ui::Point at = m_ok->position();
        m_ok->set_position(tovak::ui::Point((control_dimensions().width - m_ok->dimensions().width) / 2, at.y));
    }
    m_ok->disable();

    tovak::ui::Skin& skin = *tovak::ui::skin();
    const std::string text = root + "/text";
    m_text.set_font(skin.font_of(text));
    m_text.set_color(skin.color(text));
    m_text.set_text(skin.text(text));
    // The text gets 800 by 600 to lay itself out in and is then centred by its fitted width, so
    // the fitting must come first.
    m_text.set_dimensions(800, 600);
    m_text.fit_to_text();
    m_text.set_position(
        {(control_dimensions().width - m_text.dimensions().width) / 2, skin.int_value(text, "position_y")});
}

NewPlayerScreen::~NewPlayerScreen() = default;

void NewPlayerScreen::validate_name()
{
    const std::wstring& typed = m_edit->text();
    const std::string name = to_narrow_string(typed);
    // A character the narrow text cannot hold would be lost from the saved name: such a name is
    // not taken.
    const bool keeps_its_letters = to_wide_string(name) == typed;
    m_ok->set_enabled(!name.empty() && keeps_its_letters && !session_controller()->profiles().contains(name));
}

void NewPlayerScreen::on_activated()
{
    BasicModalScreen::on_activated();
    if (Engine::WidgetManager* widgets = ui_system().widget_manager())
        widgets->SetFocus(m_edit.get());
}

void NewPlayerScreen::on_enter_key()
{
    // Checked again here, so that the decision rests on the text and the profiles as they are now,
    // not as they were at the last typed character.
    validate_name();
    if (!m_ok->is_enabled())
        return;
    if (m_on_name)
        m_on_name(to_narrow_string(m_edit->text()));
}

void NewPlayerScreen::on_escape_key()
{
    // An empty name stands for cancel, which take_new_player_name turns into a pop without a new
    // profile.
    if (m_cancel_allowed && m_on_name)
        m_on_name(std::string());
}

void NewPlayerScreen::on_screen_control_draw(Engine::Graphics& g) { m_text.draw(g); }

tovak::ui::PushScreenEffect* NewPlayerScreen::create_push_effect() { return new WavePushScreenEffect(this); }

// --- Select player ---

SelectPlayerScreen::SelectPlayerScreen(ScreenSystem& system) : BasicModalScreen(system, kSelectPlayer)
{
    const std::string root = kSelectPlayer;
    m_ok = std::make_unique<tovak::ui::ImageTextPushButton>(control(), root + "/ok");
    m_ok->set_callback([this] { on_enter_key(); });
    m_new = std::make_unique<tovak::ui::ImageTextPushButton>(control(), root + "/new-player");
    m_new->set_callback([this] { on_new_player(); });
    m_remove = std::make_unique<tovak::ui::ImageTextPushButton>(control(), root + "/remove-player");
    m_remove->set_callback([this] { on_remove_player(); });
    m_list = std::make_unique<tovak::ui::ListBox>(control().widget(), root + "/list-box");
    m_list->set_on_double_click([this](int line) { choose_player(line); });
}

SelectPlayerScreen::~SelectPlayerScreen() = default;

void SelectPlayerScreen::on_activated()
{
    BasicModalScreen::on_activated();
    core::Session& session = session_controller()->session();
    core::Profiles& profiles = session.profiles();
    // Line i holds profile i. choose_player and the removal methods use a line number directly as
    // a profile index, so the list must be neither sorted nor filtered.
    m_list->clear();
    for (size_t i = 0; i < profiles.size(); ++i)
        m_list->add_item(to_wide_string(profiles.at(i)->name()));
    const std::string remembered = session.last_profile_name();
    if (profiles.contains(remembered)) {
        const std::wstring line = to_wide_string(remembered);
        for (int i = 0; i < m_list->line_count(); ++i) {
            if (m_list->item_text(i) == line) {
                m_list->SetSelection(i);
                break;
            }
        }
    } else if (m_list->line_count() > 0) {
        // A remembered player who is gone gives way to the first line; an empty list gets no
        // selection, and on_calculate then disables OK and Remove.
        m_list->SetSelection(0);
    }
}

void SelectPlayerScreen::on_calculate()
{
    BasicModalScreen::on_calculate();
    const bool selected = m_list->selected_index() >= 0;
    m_ok->set_enabled(selected);
    m_remove->set_enabled(selected);
}

void SelectPlayerScreen::on_enter_key()
{
    if (m_list->selected_index() >= 0)
        choose_player(m_list->selected_index());
}

void SelectPlayerScreen::on_escape_key() { screen_system().pop_screen(); }

void SelectPlayerScreen::choose_player(int index)
{
    if (index < 0)
        return;
    core::Session& session = session_controller()->session();
    boost::shared_ptr<core::Profile> profile = session.profiles().at(static_cast<size_t>(index));
    if (!profile)
        return;
    // The profile is fetched before the pop, so a missing one leaves the list open; after the pop
    // only local variables are used, as this screen may be gone.
    screen_system().pop_screen();
    session.clear_current_profile();
    session.set_current_profile(profile);
}

void SelectPlayerScreen::on_new_player()
{
    SessionControllerBase& controller = *session_controller();
    boost::shared_ptr<NewPlayerScreen> screen = controller.new_player_screen(true);
    screen->set_on_name([this](const std::string& name) { on_new_player_name(name); });
    controller.push_modal_screen(screen);
}

void SelectPlayerScreen::on_new_player_name(const std::string& name)
{
    // Two screens close for a new player: the entry inside take_new_player_name, then this list.
    // After a cancel only the entry closes and the list stays.
    if (take_new_player_name(*this, session_controller()->session(), name))
        screen_system().pop_screen();
}

void SelectPlayerScreen::on_remove_player()
{
    const int index = m_list->selected_index();
    if (index < 0)
        return;
    SessionControllerBase& controller = *session_controller();
    boost::shared_ptr<core::Profile> profile = controller.profiles().at(static_cast<size_t>(index));
    if (!profile)
        return;
    boost::shared_ptr<ConfirmRemovePlayerScreen> confirm = controller.confirm_remove_player_screen(profile->name());
    // The index is not handed on: on_remove_confirmed reads the selection again, so it must not
    // change while the question is open.
    confirm->set_on_accept([this] { on_remove_confirmed(); });
    controller.push_modal_screen(confirm);
}

void SelectPlayerScreen::on_remove_confirmed()
{
    const int index = m_list->selected_index();
    core::Session& session = session_controller()->session();
    core::Profiles& profiles = session.profiles();
    boost::shared_ptr<core::Profile> removed = profiles.at(static_cast<size_t>(index));
    if (index < 0 || !removed)
        return;
    // The pointer taken above keeps the profile alive, so it can still be compared with the
    // current one after leaving the list.
    profiles.remove(static_cast<size_t>(index));
    // A removed player does not stay current: his progress would be saved nowhere.
    if (session.current_profile() == removed)
        session.clear_current_profile();
}

tovak::ui::PushScreenEffect* SelectPlayerScreen::create_push_effect() { return new WavePushScreenEffect(this); }

} // namespace tovak::brakken::gui
