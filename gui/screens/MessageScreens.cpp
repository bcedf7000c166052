/*
 * Builds two text dialogs, each with one continue button under its own dialog key. The completed
 * level gets its callback when made, the lost life through set_on_accept, and an empty callback is
 * not called.
 */
#include "gui/screens/MessageScreens.h"

#include "gui/screens/WavePushScreenEffect.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "library/ui/gui/ScreenControl.h"

namespace tovak::brakken::gui {

LevelCompleteScreen::LevelCompleteScreen(ScreenSystem& system, const Callback& on_continue)
    : ModalScreenWithText(system, "menu/LevelCompleteScreen"), m_on_continue(on_continue)
{
    m_continue = std::make_unique<tovak::ui::ImageTextPushButton>(control(), dialog_key() + "/continue");
    m_continue->set_callback([this] {
        if (m_on_continue)
            m_on_continue();
    });
}

LevelCompleteScreen::~LevelCompleteScreen() = default;

// A new effect at each call; this screen neither keeps nor deletes it.
tovak::ui::PushScreenEffect* LevelCompleteScreen::create_push_effect() { return new WavePushScreenEffect(this); }

LoseLifeScreen::LoseLifeScreen(ScreenSystem& system) : ModalScreenWithText(system, "menu/lose-life")
{
    m_continue = std::make_unique<tovak::ui::ImageTextPushButton>(control(), dialog_key() + "/continue");
    // Takes the same way as the Escape key, so both end in accept.
    m_continue->set_callback([this] { on_escape_key(); });
}

LoseLifeScreen::~LoseLifeScreen() = default;

void LoseLifeScreen::accept()
{
    if (m_accept)
        m_accept();
}

} // namespace tovak::brakken::gui
