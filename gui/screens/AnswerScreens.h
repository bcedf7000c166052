#pragma once
// The dialogs that answer with the id of the button pressed and leave closing to whoever asked:
// the offer to continue a saved game, the in-game break menu, the choice of game mode and the
// failed mission. Each button runs the answer callback with its id; Escape answers one of them
// on the first two and does nothing on the others; Enter does nothing.
#include "gui/screens/ModalScreenWithText.h"

#include <boost/function.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tovak::ui {
class ImageTextPushButton;
}

namespace tovak::brakken::gui {

class AnswerScreen : public ModalScreenWithText {
public:
    ~AnswerScreen() override;

    // Runs the answer callback with the id, when one is set.
    void report(int id);

    void on_escape_key() override;
    tovak::ui::PushScreenEffect* create_push_effect() override;

protected:
    struct Button {
        const char* path; // below the dialog key
        int id;
    };
    static constexpr int kNoAnswer = -1;

    AnswerScreen(ScreenSystem& system, const std::string& dialog_key, const std::vector<Button>& buttons,
        int escape_answer, bool with_wave);
    void set_answer(boost::function<void(int)> answer) { m_answer = std::move(answer); }
    void clear_answer() { m_answer.clear(); }

private:
    boost::function<void(int)> m_answer;
    std::vector<std::unique_ptr<tovak::ui::ImageTextPushButton>> m_buttons;
    int m_escape_answer;
    bool m_wave;
};

// An answer dialog whose callback takes its own ButtonId.
template <class Id>
class TypedAnswerScreen : public AnswerScreen {
public:
    using ButtonId = Id;
    using Callback = boost::function<void(ButtonId)>;

    void set_on_accept(const Callback& callback)
    {
        if (callback)
            set_answer([callback](int id) { callback(static_cast<ButtonId>(id)); });
        else
            clear_answer();
    }
    void report(ButtonId id) { AnswerScreen::report(static_cast<int>(id)); }

protected:
    using AnswerScreen::AnswerScreen;
};

enum class ContinueSavedGameAnswer { cancel = 0, load_saved_game = 1, start_new_game = 2 };
enum class GameBreakAnswer { exit = 0, continue_game = 1, options = 2 };
enum class SelectGameModeAnswer { campaign = 0, single = 1, back = 2 };
enum class MissionFailedAnswer { restart = 0 };

class ContinueSavedGameScreen : public TypedAnswerScreen<ContinueSavedGameAnswer> {
public:
    explicit ContinueSavedGameScreen(ScreenSystem& system);
};

class GameBreakScreen : public TypedAnswerScreen<GameBreakAnswer> {
public:
    explicit GameBreakScreen(ScreenSystem& system);
};

class SelectGameModeScreen : public TypedAnswerScreen<SelectGameModeAnswer> {
public:
    explicit SelectGameModeScreen(ScreenSystem& system);
};

class MissionFailedScreen : public TypedAnswerScreen<MissionFailedAnswer> {
public:
    explicit MissionFailedScreen(ScreenSystem& system);
};

} // namespace tovak::brakken::gui
