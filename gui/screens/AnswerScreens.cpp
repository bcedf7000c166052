/*
 * Builds the answer dialogs from tables of button paths and ids. A press or Escape ends in report,
 * which hands the id to the stored callback, and the typed layer casts it to the screen's own
 * enum. The numbers in the tables below must therefore match the enum values in the header. No
 * answer closes the dialog here.
 */
#include "gui/screens/AnswerScreens.h"

#include "gui/screens/WavePushScreenEffect.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "library/ui/gui/ScreenControl.h"

namespace tovak::brakken::gui {

AnswerScreen::AnswerScreen(ScreenSystem& system, const std::string& dialog_key, const std::vector<Button>& buttons,
    int escape_answer, bool with_wave)
    : ModalScreenWithText(system, dialog_key), m_escape_answer(escape_answer), m_wave(with_wave)
{
    for (const Button& button : buttons) {
        m_buttons.push_back(std::make_unique<tovak::ui::ImageTextPushButton>(control(), dialog_key + button.path));
        // The callback outlives the loop, so it keeps a copy of the id and not a reference to the
        // button entry.
        const int id = button.id;
        m_buttons.back()->set_callback([this, id] { report(id); });
    }
}

AnswerScreen::~AnswerScreen() = default;

void AnswerScreen::report(int id)
{
    if (m_answer)
        m_answer(id);
}

void AnswerScreen::on_escape_key()
{
    // kNoAnswer is -1, so that value cannot serve as the id of an answer Escape should give.
    if (m_escape_answer != kNoAnswer)
        report(m_escape_answer);
}

tovak::ui::PushScreenEffect* AnswerScreen::create_push_effect()
{
    // A null effect is returned for the dialogs built without the wave.
    return m_wave ? new WavePushScreenEffect(this) : nullptr;
}

// Escape gives 0, the same answer as the cancel button.
ContinueSavedGameScreen::ContinueSavedGameScreen(ScreenSystem& system)
    : TypedAnswerScreen(
        system, "menu/continue-saved-game", {{"/load-saved-game", 1}, {"/start-new-game", 2}, {"/cancel", 0}}, 0, true)
{
}

// Escape gives 1, which is continue_game and not exit.
GameBreakScreen::GameBreakScreen(ScreenSystem& system)
    : TypedAnswerScreen(system, "menu/game-break", {{"/continue", 1}, {"/options", 2}, {"/exit", 0}}, 1, true)
{
}

SelectGameModeScreen::SelectGameModeScreen(ScreenSystem& system)
    : TypedAnswerScreen(
        system, "menu/select-gamemode", {{"/campaign", 0}, {"/single", 1}, {"/back", 2}}, kNoAnswer, false)
{
}

MissionFailedScreen::MissionFailedScreen(ScreenSystem& system)
    : TypedAnswerScreen(system, "menu/mission-failed", {{"/restart", 0}}, kNoAnswer, false)
{
}

} // namespace tovak::brakken::gui
