// The nine dialogs and the two answer screens of the player's choices, one table: what Enter,
// Escape and each button do to the dialog (popped or left for its opener to close) and which
// callback they run with which value; the same without callbacks; and the pause, which ends only
// while it is on top and lets the program sleep.
#include "gui/screens/AnswerScreens.h"
#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/GamePauseScreen.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/MessageScreens.h"
#include "gui/screens/PlayerScreens.h"
#include "tests/game/GameAppFixture.h"

#include <functional>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

using Log = std::vector<std::string>;

// How a dialog is made, with callbacks that write into the log (or none).
using Maker = std::function<boost::shared_ptr<BasicScreen>(ScreenSystem& system, Log* log)>;

// An input: Enter, Escape, space, or a click on a button by its place in the dialog's row.
struct Input {
    // Goes only into the failure messages; run() chooses between key and click by the next field
    // alone.
    const char* name;
    uint32_t key; // 0 for a click
    int button; // the button's place; -1 anywhere
};

// One row of the table. popped tells whether the dialog has left the screen stack by itself two
// frames after the input, and logged is the single line its callback must have written.
struct Case {
    const char* dialog;
    Input input;
    bool popped;
    const char* logged; // "" for no callback
};

// The button place is unused for a key, since run() looks at it only when key is 0; it still shows
// in the failure text, as in "Enter 0".
constexpr Input kEnter{"Enter", platform::VK_RETURN, 0};
constexpr Input kEscape{"Escape", platform::VK_ESCAPE, 0};
constexpr Input kSpace{"space", platform::VK_SPACE, 0};
// The key of 0 is what makes run() click instead of pressing a key.
Input button(int place) { return {"button", 0, place}; }

void note(Log* log, const std::string& text)
{
    if (log != nullptr)
        log->push_back(text);
}

// A maker of the controller's for a dialog that answers with its ButtonId.
template <class Screen>
Maker answer_maker(boost::shared_ptr<Screen> (SessionControllerBase::*make)())
{
    // The member pointer is captured by value, so the maker stays valid after answer_maker() has
    // returned.
    return [make](ScreenSystem& system, Log* log) -> boost::shared_ptr<BasicScreen> {
        // The outer parentheses are needed because a call binds tighter than the .* operator.
        boost::shared_ptr<Screen> d = ((*system.session_controller()).*make)();
        // The answer is logged as the number of its enumerator, so the "answer N" rows of cases()
        // depend on the order and values of each screen's ButtonId.
        if (log)
            d->set_on_accept(
                [log](typename Screen::ButtonId id) { note(log, "answer " + std::to_string(static_cast<int>(id))); });
        return d;
    };
}

const std::map<std::string, Maker>& makers()
{
    // Built once, on the first call. The keys must match the dialog names in cases() exactly:
    // run() looks them up with at(), which throws for a name that is not here.
    static const std::map<std::string, Maker> makers = {
        {"shuffle",
            [](ScreenSystem& system, Log* log) {
                boost::shared_ptr<LineMatchNeedShuffleScreen> d(create_linematch_need_shuffle_screen(system));
                if (log)
                    d->set_on_accept([log] { note(log, "accept"); });
                return d;
            }},
        {"close",
            [](ScreenSystem& system, Log* log) {
                auto d = system.session_controller()->confirm_close_game_screen();
                if (log) {
                    // Accept and cancel write different words, so a row can tell which one ran.
                    // The makers of the two "remove" dialogs log accept only, so their "" rows for
                    // Escape and the second button say just that accept did not run.
                    d->set_on_accept([log] { note(log, "accept"); });
                    d->set_on_cancel([log] { note(log, "cancel"); });
                }
                return d;
            }},
        {"remove player",
            [](ScreenSystem& system, Log* log) {
                auto d = system.session_controller()->confirm_remove_player_screen("Bob");
                if (log)
                    d->set_on_accept([log] { note(log, "accept"); });
                return d;
            }},
        {"remove results",
            [](ScreenSystem& system, Log* log) {
                auto d = system.session_controller()->confirm_remove_results_screen();
                if (log)
                    d->set_on_accept([log] { note(log, "accept"); });
                return d;
            }},
        {"continue saved game", answer_maker(&SessionControllerBase::continue_saved_game_screen)},
        {"break", answer_maker(&SessionControllerBase::game_break_screen)},
        {"game mode", answer_maker(&SessionControllerBase::select_game_mode_screen)},
        {"mission failed", answer_maker(&SessionControllerBase::mission_failed_screen)},
        {"pause",
            [](ScreenSystem& system, Log* log) {
                auto d = system.session_controller()->pause_screen();
                if (log)
                    d->set_on_resume([log] { note(log, "resume"); });
                return d;
            }},
        {"level complete",
            [](ScreenSystem& system, Log* log) {
                // This screen takes its callback in the constructor, so the run without callbacks
                // passes an empty Callback where the other makers skip a setter.
                boost::shared_ptr<LevelCompleteScreen> d(new LevelCompleteScreen(system,
                    log ? LevelCompleteScreen::Callback([log] { note(log, "continue"); })
                        : LevelCompleteScreen::Callback()));
                return d;
            }},
        {"life lost",
            [](ScreenSystem& system, Log* log) {
                auto d = system.session_controller()->lose_life_screen();
                if (log)
                    d->set_on_accept([log] { note(log, "accept"); });
                return d;
            }},
    };
    return makers;
}

const std::vector<Case>& cases()
{
    // The number of an answer need not be the button's place: for "continue saved game" the places
    // 0, 1, 2 answer 1, 2, 0, and Escape answers 0 like the last button. For "break" Escape
    // answers 1, like the first.
    static const std::vector<Case> table = {
        {"shuffle", kEnter, true, "accept"},
        {"shuffle", kEscape, true, ""},
        {"shuffle", button(0), true, "accept"},
        {"close", kEnter, true, "accept"},
        {"close", kEscape, true, "cancel"},
        {"close", button(0), true, "accept"},
        {"close", button(1), true, "cancel"},
        {"remove player", kEnter, true, "accept"},
        {"remove player", kEscape, true, ""},
        {"remove player", button(0), true, "accept"},
        {"remove player", button(1), true, ""},
        {"remove results", kEnter, true, "accept"},
        {"remove results", kEscape, true, ""},
        {"remove results", button(0), true, "accept"},
        {"remove results", button(1), true, ""},
        {"continue saved game", kEnter, false, ""},
        {"continue saved game", kEscape, false, "answer 0"},
        {"continue saved game", button(0), false, "answer 1"},
        {"continue saved game", button(1), false, "answer 2"},
        {"continue saved game", button(2), false, "answer 0"},
        {"break", kEnter, false, ""},
        {"break", kEscape, false, "answer 1"},
        {"break", button(0), false, "answer 1"},
        {"break", button(1), false, "answer 2"},
        {"break", button(2), false, "answer 0"},
        {"game mode", kEnter, false, ""},
        {"game mode", kEscape, false, ""},
        {"game mode", button(0), false, "answer 0"},
        {"game mode", button(1), false, "answer 1"},
        {"game mode", button(2), false, "answer 2"},
        {"mission failed", kEnter, false, ""},
        {"mission failed", kEscape, false, ""},
        {"mission failed", button(0), false, "answer 0"},
        {"pause", kEnter, false, ""},
        {"pause", kEscape, false, ""},
        {"pause", kSpace, true, "resume"},
        {"pause", button(-1), true, "resume"},
        {"level complete", kEnter, false, ""},
        {"level complete", kEscape, false, ""},
        {"level complete", button(0), false, "continue"},
        {"life lost", kEnter, false, "accept"},
        {"life lost", kEscape, false, "accept"},
        {"life lost", button(0), false, "accept"},
    };
    return table;
}

class DialogsTest : public GameAppTest {
protected:
    // The player and the setting are stored before start(), so they are in place when the program
    // comes up. The main menu on top is the state every case begins from and run() returns to.
    void SetUp() override
    {
        GameAppTest::SetUp();
        save_players({"Ann"}, "Ann");
        configure({{"debug/@skip_logo", "true"}});
        start();
        ASSERT_TRUE(step_until_top<MainMenuScreen>());
    }

    // The point of a button of the test data's dialogs (400 x 200, centred): a row at y 150 of
    // 100-pixel buttons from x 30 every 120, or one alone at 120; -1 is a free spot.
    static std::pair<int, int> button_point(int place, int count)
    {
        // Just inside the dialog, whose top left corner is at (200, 200), and above the row of
        // buttons.
        if (place < 0)
            return {210, 210};
        // The dialog's corner plus the button's offset plus half its width: place 2 of three gives
        // x = 30 + 240 = 270 and the point (520, 365); a lone button gives (370, 365).
        const int x = count == 1 ? 120 : 30 + 120 * place;
        return {200 + x + 50, 200 + 150 + 15};
    }
    static int button_count(const std::string& dialog)
    {
        // The rfind() from position 0 is a test for a prefix and covers both "remove" dialogs. The
        // pause falls under 1, which has no effect, as its place of -1 returns before the count is
        // used.
        return dialog == "continue saved game" || dialog == "break" || dialog == "game mode" ? 3
            : dialog == "close" || dialog.rfind("remove", 0) == 0                            ? 2
                                                                                             : 1;
    }

    // The dialog shown, the input given, two frames run: whether it left the stack.
    bool run(const Case& c, Log* log)
    {
        // This pointer keeps the dialog alive after it is popped, so its address can still be
        // compared and looked up below.
        boost::shared_ptr<BasicScreen> dialog = makers().at(c.dialog)(screens(), log);
        controller().push_modal_screen(dialog);
        // The input is given only once the dialog is on top and its push effect is over. EXPECT is
        // used because the ASSERT macros cannot stand in a function that returns a value.
        EXPECT_TRUE(step_until([&] { return top() == dialog.get() && !has_push_effect(dialog.get()); }));
        if (c.input.key != 0) {
            key(c.input.key);
        } else {
            const auto [x, y] = button_point(c.input.button, button_count(c.dialog));
            click(x, y);
        }
        step(2);
        const bool popped = !screens().contains(dialog.get());
        // A dialog left for its opener to close is taken off here, in the opener's place;
        // otherwise it would lie over the menu when the next case starts.
        if (!popped)
            screens().pop_screen();
        step_until_top<MainMenuScreen>();
        return popped;
    }
};

TEST_F(DialogsTest, EachInputPopsOrLeavesTheDialogAndAnswersAsItsKindDoes)
{
    for (const Case& c : cases()) {
        // A fresh log for each case. The callbacks hold its bare address, so it has to outlive the
        // dialog's time on the stack, which ends within run().
        Log log;
        const bool popped = run(c, &log);
        const std::string what = std::string(c.dialog) + " / " + c.input.name + " " + std::to_string(c.input.button);
        EXPECT_EQ(popped, c.popped) << what;
        // The whole log is compared, so a callback that runs twice, or a second one beside the
        // expected one, fails the case too.
        EXPECT_EQ(log, *c.logged ? Log{c.logged} : Log{}) << what;
    }
}

TEST_F(DialogsTest, WithoutCallbacksTheDialogsCloseOrStayTheSame)
{
    // With a null log the makers set no callback. The same popped column must hold, so whether a
    // dialog closes may not depend on anyone listening.
    for (const Case& c : cases())
        EXPECT_EQ(run(c, nullptr), c.popped) << c.dialog << " / " << c.input.name;
}

TEST_F(DialogsTest, ThePauseEndsOnlyOnTopInItsNextStepAndTheProgramSleepsOnlyThen)
{
    Log log;
    boost::shared_ptr<GamePauseScreen> pause = controller().pause_screen();
    // The frame's number goes into the log, so that the check below pins the moment of the resume
    // as well as its happening once.
    pause->set_on_resume([&] { log.push_back("resume at " + std::to_string(frame())); });
    controller().push_modal_screen(pause);
    EXPECT_FALSE(app->is_sleeping()) << "not while it comes in";
    ASSERT_TRUE(step_until_top<GamePauseScreen>());
    EXPECT_TRUE(app->is_sleeping());

    auto cover = controller().lose_life_screen();
    controller().push_modal_screen(cover);
    ASSERT_TRUE(step_until_top<LoseLifeScreen>());
    EXPECT_FALSE(app->is_sleeping()) << "covered";
    pause->request_resume();
    // The refused request is not kept for later either: after the cover is popped, the pause must
    // come back to the top and not end by itself.
    EXPECT_FALSE(pause->resume_requested()) << "only the top screen ends";
    screens().pop_screen();
    ASSERT_TRUE(step_until_top<GamePauseScreen>());

    key(platform::VK_SPACE);
    // Read before the step, this is the number of the frame about to run. If frame() is 120 here,
    // the log must hold exactly "resume at 121".
    const uint64_t pressed = frame() + 1;
    step();
    EXPECT_EQ(log, Log{"resume at " + std::to_string(pressed)});
    // The callback runs in the first frame and the pause is required to be gone only after this
    // second one, which is why run() steps two frames before it looks at the stack.
    step();
    EXPECT_FALSE(screens().contains(pause.get()));
    EXPECT_FALSE(app->is_sleeping());
}

} // namespace
} // namespace gametest
