/*
 * Builds the question dialogs on one base class, which wires its buttons to the same two handlers
 * the Enter and Escape keys use, so a click and a key take one path. Each handler pops the dialog
 * first and then reports the answer, through the accept callback or the on_declined() hook. The
 * derived screens choose the skin key, the cancel button and the wave, and two of them add a
 * cancel callback or a drawn name.
 */
#include "gui/screens/ConfirmScreens.h"

#include "gui/screens/ScreenSystem.h"
#include "gui/screens/WavePushScreenEffect.h"
#include "library/TextConversion.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "library/ui/gui/ScreenControl.h"

namespace tovak::brakken::gui {

ConfirmScreen::ConfirmScreen(ScreenSystem& system, const std::string& dialog_key, bool with_cancel, bool with_wave)
    : ModalScreenWithText(system, dialog_key), m_wave(with_wave)
{
    m_ok = std::make_unique<tovak::ui::ImageTextPushButton>(control(), dialog_key + "/ok");
    m_ok->set_callback([this] { on_enter_key(); });
    if (with_cancel) {
        m_cancel = std::make_unique<tovak::ui::ImageTextPushButton>(control(), dialog_key + "/cancel");
        m_cancel->set_callback([this] { on_escape_key(); });
    }
}

ConfirmScreen::~ConfirmScreen() = default;

void ConfirmScreen::on_enter_key()
{
    screen_system().pop_screen();
    if (m_accept)
        m_accept();
}

// Escape closes the dialog even when it was built without a cancel button.
void ConfirmScreen::on_escape_key()
{
    screen_system().pop_screen();
    on_declined();
}

tovak::ui::PushScreenEffect* ConfirmScreen::create_push_effect()
{
    return m_wave ? new WavePushScreenEffect(this) : nullptr;
}

LineMatchNeedShuffleScreen::LineMatchNeedShuffleScreen(ScreenSystem& system)
    : ConfirmScreen(system, "menu/linematch_need_shuffle", false, false)
{
}

ConfirmCloseGameScreen::ConfirmCloseGameScreen(ScreenSystem& system)
    : ConfirmScreen(system, "menu/confirm-close-game", true, true)
{
}

void ConfirmCloseGameScreen::on_declined()
{
    // This is the class's own callback; it hides the base's private button pointer of the same
    // name.
    if (m_cancel)
        m_cancel();
}

ConfirmRemovePlayerScreen::ConfirmRemovePlayerScreen(ScreenSystem& system, const std::string& player_name)
    : ConfirmScreen(system, "menu/confirm-remove-player", true, true)
{
    tovak::ui::Skin& skin = *tovak::ui::skin();
    const std::string path = dialog_key() + "/name";
    m_name.set_font(skin.font_of(path + "/font"));
    m_name.set_color(skin.color(path));
    m_name.set_text(to_wide_string(player_name));
    const math::Dimensions2<int> size = m_name.text_size();
    // The font must be set before the text is measured, as x comes from the measured width: a name
    // 120 wide in a dialog 400 wide starts at 140.
    m_name.set_position({(control_dimensions().width - size.width) / 2, skin.position(path).y});
    m_name.set_dimensions(size.width, size.height);
}

void ConfirmRemovePlayerScreen::on_screen_control_draw(Engine::Graphics& g)
{
    ModalScreenWithText::on_screen_control_draw(g);
    m_name.draw(g);
}

ConfirmRemoveResultsScreen::ConfirmRemoveResultsScreen(ScreenSystem& system)
    : ConfirmScreen(system, "menu/confirm-remove-results", true, true)
{
}

LineMatchNeedShuffleScreen* create_linematch_need_shuffle_screen(ScreenSystem& system)
{
    return new LineMatchNeedShuffleScreen(system);
}

} // namespace tovak::brakken::gui
