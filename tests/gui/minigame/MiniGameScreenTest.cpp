// The mini-game host screen on the real screen system, headless, with the sample data: a fake game
// that completes, needs a shuffle or asks for a cursor on demand shows the pause rule, the focus,
// the completion road, the close button, the progress bar and the keys; the sample boards show the
// making by type name and each game's event.
#include "gui/minigame/MiniGameScreen.h"

#include "Core/CursorManager.h"
#include "Core/GameActionListeners.h"
#include "Core/ObjsSettings.h"
#include "Core/PlaySession.h"
#include "Core/Profile.h"
#include "Core/ProgressCampaignPlayer.h"
#include "MiniGamesXml.h"
#include "SoundRecorder.h"
#include "gears/Gears.h"
#include "gears/GearsSettings.h"
#include "gui/minigame/MiniGameParts.h"
#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/GamePauseScreen.h"
#include "gui/screens/MessageScreens.h"
#include "library/ui/Skin.h"
#include "library/ui/XmlFile.h"
#include "library/ui/gui/MiniGameBase.h"
#include "library/ui/gui/ScreenControl.h"
#include "linematch/LineMatch.h"
#include "linematch/LineMatchSettings.h"
#include "logic/GameAction.h"
#include "logic/GameSettings.h"
#include "minigames/SettingsFile.h"
#include "pipe/PipeConnection.h"
#include "pipe/PipeSettings.h"
#include "platform/Trace.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleSettings.h"
#include "tests/game/GameAppFixture.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/support/minigames/IdleMiniGame.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace gametest {
namespace {

using namespace tovak::brakken;
namespace math = tovak::math;
using gui::MiniGameParts;
using gui::MiniGameScreen;
using Log = std::vector<std::string>;

// A game whose state the test sets: complete, cursor kind, and a log of the buttons it got.
class FakeGame : public TestSupport::IdleMiniGame {
public:
    // The log is kept by reference and must outlive the game.
    explicit FakeGame(Log& log) : m_log(log) { }
    void on_select_press() override { m_log.push_back("select press"); }
    void on_select_release() override { m_log.push_back("select release"); }
    void on_context_press() override { m_log.push_back("context press"); }
    void on_context_release() override { m_log.push_back("context release"); }
    bool is_complete() override { return complete; }
    // The cursor is passed on at each update, so a value the test sets shows only after the next
    // step.
    void on_update(float) override { set_cursor_kind(cursor); }

    // Set by the test and asked for by the host, which acts on it during a later step.
    bool complete = false;
    int cursor = 0;

private:
    // The fixture's log, which the host's callbacks write to as well. One list for both gives the
    // order of events between game and host.
    Log& m_log;
};

// What the fake line-matching parts answer.
struct FakeBoard {
    float target = 0.0f;
    // Stays true until the shuffle callback clears it.
    bool needs_shuffle = false;
    // The state the host writes to the trace; none while empty.
    std::string state;
};

class MiniGameScreenTest : public GameAppTest {
protected:
    void SetUp() override
    {
        GameAppTest::SetUp();
        // The sink is global. The recorder takes its place before the app starts, so sounds asked
        // for from then on are counted.
        tovak::minigames::set_sound_sink(&sounds);
        use_sample_data();
    }
    void TearDown() override
    {
        // One test switches this global setting off, and the tests after it need it on again.
        logic::game_settings().auto_mission_complete = true;
        // The recorder dies with the fixture, so the global pointer to it must go first.
        tovak::minigames::set_sound_sink(nullptr);
        GameAppTest::TearDown();
    }

    // Brings the app to the main menu with a player in the session. Most tests call it first,
    // since open() and progress() both need a current profile.
    void start_as_player(const std::map<std::string, std::string>& settings = {})
    {
        std::map<std::string, std::string> all = {{"debug/@skip_logo", "true"}};
        // insert keeps keys that are already there, so a setting passed in adds to the logo entry
        // but can't replace it.
        all.insert(settings.begin(), settings.end());
        configure(all);
        start();
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(step_until_top<gui::NewPlayerScreen>());
        type("Ann");
        key(platform::VK_RETURN);
        ASSERT_TRUE(step_until_top<gui::MainMenuScreen>());
    }

    // A host of the fake game; `line_matching` adds the bar, the shuffle and the debug keys.
    boost::shared_ptr<MiniGameScreen> open(const std::string& type, bool line_matching = false)
    {
        // The player knows the mini-games: no lesson covers the screen.
        for (int32_t lesson = 6; lesson <= 9; ++lesson)
            progress()->set_lesson_shown(lesson);
        // Handed to the screen, which gets its game through it. line_matching is captured by value
        // because the callable may outlive this call, while the rest is reached through the
        // fixture.
        auto maker = [this, line_matching](const gui::MiniGameHostFunctions&) {
            MiniGameParts parts;
            parts.settings = std::make_unique<tovak::ui::MiniGameSettingsBase>();
            auto made = std::make_unique<FakeGame>(log);
            // The plain pointer is taken before ownership moves into the parts. It is good only as
            // long as that screen lives, and each open() replaces it.
            game = made.get();
            parts.game = std::move(made);
            // Without these the functions stay empty, and the host runs with no bar to wait for
            // and no shuffle to offer.
            if (line_matching) {
                parts.progress_target = [this] { return board.target; };
                parts.needs_shuffle = [this] { return board.needs_shuffle; };
                parts.shuffle = [this] {
                    log.push_back("shuffle");
                    // The shuffled board has a move again. If the flag stayed up, the host would
                    // find the need still there after the dialog closed.
                    board.needs_shuffle = false;
                };
            }
            // Set for both kinds of host, so the key tests can use a plain one.
            parts.debug_key = [this](int key) { log.push_back("debug " + std::to_string(key)); };
            parts.board_state = [this] { return board.state; };
            return parts;
        };
        boost::shared_ptr<MiniGameScreen> screen(new MiniGameScreen(screens(), "menu/mini_game", type, maker));
        // The callbacks are set before the screen is pushed, so none can be missed. Their order in
        // the log is what the closing tests check.
        screen->set_on_complete([this] { log.push_back("on complete"); });
        screen->set_on_exit([this] { log.push_back("on exit"); });
        screen->set_on_close_request([this] { log.push_back("on close request"); });
        controller().push_modal_screen(screen);
        // An EXPECT, since the ASSERT form returns without a value and can't be used in a function
        // that returns the screen.
        EXPECT_TRUE(step_until_top<MiniGameScreen>());
        return screen;
    }

    // Collects actions of one kind from the session. It needs the app running, and each call
    // subscribes once more, so calling it twice for one kind would record each action twice.
    void listen(int kind)
    {
        controller().session().game_action_listeners().subscribe(
            kind, [this](const logic::GameAction& action) { events.push_back(action.kind); });
    }

    boost::shared_ptr<core::CampaignPlayer> progress()
    {
        return controller().session().current_profile()->get_property<core::CampaignPlayer>();
    }

    // Clicks the middle of a control.
    void click_control(const tovak::ui::Control& control)
    {
        const tovak::ui::Point at = control.absolute_position();
        const tovak::ui::Size size = control.dimensions();
        click(at.x + size.width / 2, at.y + size.height / 2);
    }

    // Clicks the completion dialog's continue button.
    void accept_completion()
    {
        // Returns nothing to click unless the completion dialog is the top screen, so the test
        // must have waited for it.
        auto* dialog = top_as<gui::LevelCompleteScreen>();
        ASSERT_NE(dialog, nullptr);
        const tovak::ui::Point at = dialog->control().absolute_position();
        // The skin gives the button's corner relative to the dialog. The added 20 and 15 move the
        // click from the corner into the button.
        const math::Point2<int> button = tovak::ui::skin()->position("menu/LevelCompleteScreen/continue");
        click(at.x + button.x + 20, at.y + button.y + 15);
    }

    minigametest::SoundRecorder sounds;
    Log log;
    // Not owned: it points into the parts of the screen opened last.
    FakeGame* game = nullptr;
    // The fake parts read this through the fixture when called, so a change in the middle of a
    // test reaches the host at its next step.
    FakeBoard board;
    std::vector<int> events;
};

TEST_F(MiniGameScreenTest, AModalAbovePausesTheGameAndItsPopResumesIt)
{
    start_as_player();
    auto screen = open("pipe");
    EXPECT_FALSE(game->is_paused());
    // Any modal would do here; this one is just a screen the controller can make.
    controller().push_modal_screen(controller().confirm_remove_results_screen());
    step(3);
    EXPECT_TRUE(game->is_paused());
    screens().pop_screen();
    ASSERT_TRUE(step_until_top<MiniGameScreen>());
    // The game is resumed by the host's own update after it is on top again, not by the pop
    // itself.
    step(2);
    EXPECT_FALSE(game->is_paused());
}

TEST_F(MiniGameScreenTest, AFocusLossPausesAndOpensThePauseOnceTheFocusBackLeavesItOpen)
{
    start_as_player();
    auto screen = open("pipe");
    app->FocusLost();
    step(5);
    EXPECT_TRUE(game->is_paused());
    ASSERT_NE(top_as<gui::GamePauseScreen>(), nullptr);
    // The focus loss must add one pause and no more, though the app goes on stepping without
    // focus.
    EXPECT_EQ(screens().stack_size(), 3u); // the menu, the host and one pause
    app->FocusGained();
    step(5);
    EXPECT_NE(top_as<gui::GamePauseScreen>(), nullptr);
    EXPECT_TRUE(game->is_paused());
    // The pause has to be settled as the top screen before it gets the key that closes it.
    ASSERT_TRUE(step_until_top<gui::GamePauseScreen>());
    key(platform::VK_SPACE);
    ASSERT_TRUE(step_until_top<MiniGameScreen>());
    step(2);
    EXPECT_FALSE(game->is_paused());
}

TEST_F(MiniGameScreenTest, CompletionPostsPlaysAndShowsTheDialogWhoseAcceptanceClosesBoth)
{
    struct Case {
        const char* type;
        const char* texts;
    };
    // The two types differ only in the texts of the dialog: the puzzle takes those of a completed
    // object, the pipe those of an opened lock.
    for (const Case& c : {Case{"puzzle", "menu/ObjectComplete"}, Case{"pipe", "menu/LockOpen"}}) {
        SCOPED_TRACE(c.type);
        // The app is started in the first round only. Subscribing again in the second would record
        // its event twice.
        if (!app) {
            start_as_player();
            listen(logic::action_mini_game_completed);
        }
        // The app and the fixture carry over from the round before, so the records are emptied
        // before a new screen can write to them.
        log.clear();
        events.clear();
        sounds.clear();
        auto screen = open(c.type);
        game->complete = true;
        ASSERT_TRUE(step_until_top<gui::LevelCompleteScreen>());
        // The kind that action_mini_game_completed was subscribed under, posted exactly once.
        EXPECT_EQ(events, std::vector<int>{15});
        EXPECT_EQ(sounds.count("data//sound//game//mini_game_complete"), 1);
        auto* dialog = top_as<gui::LevelCompleteScreen>();
        EXPECT_EQ(dialog->title().text(), tovak::ui::skin()->text(std::string(c.texts) + "/@title"));
        EXPECT_EQ(dialog->text().text(), tovak::ui::skin()->text(std::string(c.texts) + "/@text"));
        // The game still reports itself complete under the dialog; these steps give the host the
        // chance to post again, which it must not.
        step(5);
        EXPECT_EQ(events.size(), 1u) << "the covered screen completes once";
        accept_completion();
        ASSERT_TRUE(step_until_top<gui::MainMenuScreen>());
        // The completion comes before the request to close, and "on exit" is absent because it
        // belongs to leaving unfinished.
        EXPECT_EQ(log, (Log{"on complete", "on close request"}));
    }
}

TEST_F(MiniGameScreenTest, TheCloseButtonExitsPopsAndItsClickNeverReachesTheGame)
{
    start_as_player();
    auto screen = open("gears");
    const tovak::ui::Control& button = screen->close_button();
    const math::Point2<int> offset = tovak::ui::skin()->offset("menu/game/interface/close_dyn_obj");
    // Placed from the right edge: on a screen 800 wide, a button of 40 with an offset of 10 stands
    // at 750.
    EXPECT_EQ(button.position().x, screen->control().dimensions().width - button.dimensions().width - offset.x);
    EXPECT_EQ(button.position().y, offset.y);
    click_control(button);
    ASSERT_TRUE(step_until_top<gui::MainMenuScreen>());
    // No "select press" or "select release" stands in the log, so the button kept the click to
    // itself.
    EXPECT_EQ(log, (Log{"on exit", "on close request"}));
}

TEST_F(MiniGameScreenTest, TheTraceGivesTheCloseButtonsBoxBeforeTheFirstStateAndEachNewState)
{
    start_as_player();
    platform::test::ScratchFolder folder;
    // Tracing is on before the screen opens, otherwise the line with the button's box would be
    // lost.
    platform::SetTraceFolder(folder / "trace", false);
    auto screen = open("gears");
    step(2);
    // The repeated "1 2" must add no line: a state is written when it changes, not at each step.
    for (const char* state : {"1 2", "1 2", "3 4"}) {
        board.state = state;
        step(2);
    }
    platform::SetTraceFolder("");
    std::vector<std::string> lines;
    std::istringstream trace(platform::test::Slurp(folder / "trace/trace.txt"));
    // Other trace lines are passed over. Of the ones kept, the first field up to the space is cut
    // off, leaving text that starts with "board".
    for (std::string line; std::getline(trace, line);)
        if (line.find(" board") != std::string::npos)
            lines.push_back(line.substr(line.find(' ') + 1));
    const tovak::ui::Control& button = screen->close_button();
    const std::string box = std::to_string(button.position().x) + "," + std::to_string(button.position().y) + ","
        + std::to_string(button.dimensions().width) + "," + std::to_string(button.dimensions().height);
    // The two steps before a state was set wrote none, because an empty state isn't traced.
    EXPECT_EQ(lines, (std::vector<std::string>{"board-controls gears " + box, "board gears 1 2", "board gears 3 4"}));
}

TEST_F(MiniGameScreenTest, ClicksAndRightClicksReachTheGame)
{
    start_as_player();
    auto screen = open("pipe");
    click(400, 300);
    // The right button is posted straight to the window's input, pressed and then released at the
    // same point.
    post(window().Input().MouseButtonEvent(platform::MouseButton::Right, true, 1, 400, 300));
    post(window().Input().MouseButtonEvent(platform::MouseButton::Right, false, 1, 400, 300));
    step(3);
    EXPECT_EQ(log, (Log{"select press", "select release", "context press", "context release"}));
}

TEST_F(MiniGameScreenTest, WithoutAutomaticCompletionNoDialogOpens)
{
    start_as_player();
    // A global setting, put back by TearDown.
    logic::game_settings().auto_mission_complete = false;
    auto screen = open("pipe");
    game->complete = true;
    // The game is complete in all of these steps, long enough for a dialog to open if the setting
    // were ignored.
    step(20);
    EXPECT_NE(top_as<MiniGameScreen>(), nullptr);
}

TEST_F(MiniGameScreenTest, LineMatchingCompletesOnlyOnceTheBarShowsExactlyOne)
{
    start_as_player();
    auto screen = open("linematch", true);
    board.target = 1.0f;
    game->complete = true;
    // Goal and completion are both reported at once, but the bar runs up to its target over
    // several frames and the host waits for it.
    step(2);
    EXPECT_LT(screen->shown_progress(), 1.0f);
    EXPECT_NE(top_as<MiniGameScreen>(), nullptr) << "no dialog in the frame the goal is reached";
    ASSERT_TRUE(step_until_top<gui::LevelCompleteScreen>(600));
    // Exact equality: the bar ends on its target and doesn't stop just short of it.
    EXPECT_EQ(screen->shown_progress(), 1.0f);
}

TEST_F(MiniGameScreenTest, AGoalOfZeroAimsTheBarAtOneAndReachesTheDialog)
{
    // The arguments are what is done and the goal. A goal of zero gives 1 instead of dividing by
    // zero, 5 of 10 gives 0.5, and 30 of 10 is held at 1.
    EXPECT_EQ(gui::linematch_progress_target(0, 0), 1.0f);
    EXPECT_EQ(gui::linematch_progress_target(5, 0), 1.0f);
    EXPECT_EQ(gui::linematch_progress_target(5, 10), 0.5f);
    EXPECT_EQ(gui::linematch_progress_target(30, 10), 1.0f);
    start_as_player();
    auto screen = open("linematch", true);
    board.target = gui::linematch_progress_target(0, 0);
    game->complete = true;
    ASSERT_TRUE(step_until_top<gui::LevelCompleteScreen>(600));
    // 0 / 0 would be NaN, which equals nothing, so a bar aimed at it could never show the 1 the
    // dialog waits for.
    EXPECT_FALSE(std::isnan(screen->shown_progress()));
}

TEST_F(MiniGameScreenTest, TheBarStandsLeftOfItsAnchorByWhatIsMissing)
{
    struct Case {
        float progress;
        int x;
    };
    // The anchor less the missing share of the width: at 0.25 that is 100 - 200 x 0.75 = -50. Only
    // a full bar stands on its anchor at 100.
    for (const Case& c : {Case{0.0f, -100}, Case{0.25f, -50}, Case{1.0f, 100}})
        EXPECT_EQ(gui::progress_bar_left(100, 200, c.progress), c.x) << c.progress;
}

TEST_F(MiniGameScreenTest, ABoardWithoutAMoveOffersTheShuffleAndItsAcceptanceShufflesAndResumes)
{
    start_as_player();
    auto screen = open("linematch", true);
    board.needs_shuffle = true;
    ASSERT_TRUE(step_until_top<gui::LineMatchNeedShuffleScreen>());
    EXPECT_TRUE(game->is_paused());
    // Return accepts the offer, and the shuffle runs as the dialog closes.
    key(platform::VK_RETURN);
    ASSERT_TRUE(step_until_top<MiniGameScreen>());
    step(2);
    // Exactly one entry: the shuffle ran once, and the key reached the dialog and not the game.
    EXPECT_EQ(log, Log{"shuffle"});
    EXPECT_FALSE(game->is_paused());
}

TEST_F(MiniGameScreenTest, ThePlayersTimeGrowsWhileTheGameIsPaused)
{
    start_as_player();
    auto screen = open("pipe");
    key(platform::VK_SPACE);
    ASSERT_TRUE(step_until_top<gui::GamePauseScreen>());
    EXPECT_TRUE(game->is_paused());
    // Read after the pause is confirmed, so whatever is added from here on was added while the
    // game stood still.
    const float before = progress()->current().time;
    step(10);
    EXPECT_GT(progress()->current().time, before);
}

TEST_F(MiniGameScreenTest, TheGamesCursorKindsMapToTheCursorManagers)
{
    struct Case {
        int game;
        int puzzle;
        int other;
    };
    // The flag tells whether the game is the puzzle. Kinds 1 and 2 map alike for all, kind 3 is 6
    // for the puzzle and 0 elsewhere, 11 gives -1, and 5, which has no entry of its own, falls
    // back to 0.
    for (const Case& c : {Case{1, 11, 11}, Case{2, 12, 12}, Case{3, 6, 0}, Case{11, -1, -1}, Case{5, 0, 0}}) {
        EXPECT_EQ(gui::mini_game_cursor(c.game, true), c.puzzle) << c.game;
        EXPECT_EQ(gui::mini_game_cursor(c.game, false), c.other) << c.game;
    }
}

// The game's hand stays the game's: whichever way the screen goes, the screen below gets the
// pointer back (with custom cursors, the pictures the player sees).
TEST_F(MiniGameScreenTest, TheGamesCursorGoesWithItsScreen)
{
    // Both ways out run in one app, so the second round also starts from whatever cursor the first
    // left behind.
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed ? "completed" : "closed");
        if (!app)
            start_as_player({{"screen/@custom_cursors", "true"}});
        ASSERT_TRUE(screens().cursor_manager().custom_cursors());
        auto screen = open("gears");
        game->cursor = 1;
        // The kind travels from the field through the game's update to the host and on to the
        // manager, so it needs steps to arrive.
        step(3);
        ASSERT_EQ(screens().cursor_manager().kind(), CursorManager::hand);
        if (completed) {
            game->complete = true;
            ASSERT_TRUE(step_until_top<gui::LevelCompleteScreen>());
            accept_completion();
        } else {
            click_control(screen->close_button());
        }
        ASSERT_TRUE(step_until_top<gui::MainMenuScreen>());
        // The screen below gets a few updates of its own before the cursor is checked.
        step(3);
        EXPECT_EQ(screens().cursor_manager().kind(), CursorManager::pointer);
    }
}

TEST_F(MiniGameScreenTest, DebugKeysOnlyWhileCheating)
{
    start_as_player({{"debug/@cheating", "true"}});
    auto screen = open("gears");
    // With cheating on, the host passes these four codes on to the parts' debug_key, in the order
    // pressed.
    for (const uint32_t k : {69u, 80u, 71u, 83u})
        key(k);
    step(3);
    EXPECT_EQ(log, (Log{"debug 69", "debug 80", "debug 71", "debug 83"}));
    // This key brings up the completion dialog although the fake game never reported itself
    // complete.
    key(67);
    EXPECT_TRUE(step_until_top<gui::LevelCompleteScreen>());
}

TEST_F(MiniGameScreenTest, NoDebugKeysWithoutCheating)
{
    start_as_player();
    auto screen = open("gears");
    // The same five keys as in the cheating test: none may reach the log, and the last may not
    // complete the game.
    for (const uint32_t k : {69u, 80u, 71u, 83u, 67u})
        key(k);
    step(10);
    EXPECT_TRUE(log.empty());
    EXPECT_NE(top_as<MiniGameScreen>(), nullptr);
}

TEST_F(MiniGameScreenTest, EachSampleBoardMakesItsGameWhichPostsItsOwnEvent)
{
    start_as_player();
    struct Case {
        const char* type;
        int kind;
    };
    const std::string file = tovak::minigames::settings_file_name();
    auto document = tovak::minigames::load_settings_file(file);
    // Each type with the action kind its own event must post.
    for (const Case& c : {Case{"gears", 16}, Case{"puzzle", 17}, Case{"pipe", 18}, Case{"linematch", 19}}) {
        SCOPED_TRACE(c.type);
        std::vector<int> posted;
        gui::MiniGameHostFunctions host;
        host.mouse_position = [] { return math::Point2<int>{0, 0}; };
        host.post_event = [&posted](int32_t kind) { posted.push_back(kind); };
        MiniGameParts parts = gui::make_mini_game_parts(c.type, *document, file, std::string(c.type) + "_sample", host);
        ASSERT_NE(parts.game, nullptr);
        // The settings are of one class only, so just one of the casts below succeeds and fills
        // this; if none did, the assertion after them would stop the test.
        tovak::minigames::GameEvent event;
        if (auto* s = dynamic_cast<tovak::gears::GearsSettings*>(parts.settings.get()))
            event = s->m_on_gear_attached;
        if (auto* s = dynamic_cast<tovak::puzzle::PuzzleSettings*>(parts.settings.get()))
            event = s->m_on_piece_attached;
        if (auto* s = dynamic_cast<tovak::pipe::PipeSettings*>(parts.settings.get()))
            event = s->m_on_turn_started;
        if (auto* s = dynamic_cast<tovak::linematch::LineMatchSettings*>(parts.settings.get()))
            event = s->m_game_event;
        ASSERT_TRUE(event);
        // Called directly, which checks how the event is wired to post_event without having to
        // play the board.
        event();
        EXPECT_EQ(posted, std::vector<int>{c.kind});
        // Only line matching has a bar to fill, and only the gears take debug keys.
        EXPECT_EQ(static_cast<bool>(parts.progress_target), std::string(c.type) == "linematch");
        EXPECT_EQ(static_cast<bool>(parts.debug_key), std::string(c.type) == "gears");
        // The same board by the other road, where the function finds the settings file itself. The
        // screen is never pushed, so the pointer here is its owner.
        boost::shared_ptr<MiniGameScreen> screen(
            gui::create_minigame_screen(screens(), c.type, std::string(c.type) + "_sample"));
        EXPECT_EQ(screen->type_name(), c.type);
        EXPECT_NE(screen->mini_game(), nullptr);
    }
}

// A board beyond the screen's reach, or whose ends name a gear type or an axis it lacks.
TEST_F(MiniGameScreenTest, ABoardItsGameCannotHoldIsRefusedNamingItsFileAndKey)
{
    start_as_player();
    const auto sample = tovak::minigames::load_settings_file(tovak::minigames::settings_file_name());
    struct Case {
        const char* type;
        const char* key;
        const char* value;
    };
    // One value per case is broken: a size, an index or a position. The last is the largest 32-bit
    // signed number, where adding even one cell's width would overflow.
    const Case cases[] = {
        {"gears", "gears_sample/gears/gear0/@n", "20000"},
        {"gears", "gears_sample/ends/start/@gear", "9"},
        {"gears", "gears_sample/ends/finish/@point", "99"},
        {"puzzle", "puzzle_sample/@image_pos", "5000;0"},
        {"pipe", "pipe_sample/board/@pos", "0;-5000"},
        {"linematch", "linematch_sample/board/@pos", "2147483647;0"},
    };
    platform::test::ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The whole sample is copied and a single key overwritten, so a refusal can come only from
        // that key.
        minigametest::MiniGamesXml xml;
        for (const auto& [key, value] : sample->values())
            xml.set(key, value.text());
        xml.set(c.key, c.value);
        // Named after the type, so the three gears cases write the same file one after another,
        // each loaded again before use.
        const std::string file = folder / (std::string(c.type) + ".xml");
        const auto document = xml.load(file);
        gui::MiniGameHostFunctions host;
        host.mouse_position = [] { return math::Point2<int>{0, 0}; };
        try {
            gui::make_mini_game_parts(c.type, *document, file, std::string(c.type) + "_sample", host);
            // Unlike FAIL this doesn't leave the test, so the remaining cases still run.
            ADD_FAILURE() << "the board was made";
        } catch (const std::runtime_error& error) {
            const std::string text = error.what();
            // rfind from position 0 can match only at the start, so this checks the beginning of
            // the message, file, board and key, and leaves the reason after it open.
            EXPECT_EQ(text.rfind(file + ": Mini-game board \"" + c.type + "_sample\": \"" + c.key + "\"", 0), 0u)
                << text;
        }
    }
}

TEST_F(MiniGameScreenTest, AWrongTypeNameOrAMissingFileMakesNoScreen)
{
    start_as_player();
    try {
        // Type names are case-sensitive: "linematch" is known, "LineMatch" is not. The function
        // hands out an owning pointer, so a screen made by mistake is freed before the failure is
        // reported.
        delete gui::create_minigame_screen(screens(), "LineMatch", "linematch_sample");
        FAIL() << "made a screen";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Incorrect mini-game type: LineMatch");
    }
}

// A fixture of its own, because the other one lays out the sample data, and with it the settings
// file, in its SetUp.
class MiniGameScreenTestData : public GameAppTest { };

TEST_F(MiniGameScreenTestData, WithoutTheSettingsFileTheErrorNamesIt)
{
    configure({{"debug/@skip_logo", "true"}});
    start();
    step(3);
    try {
        delete gui::create_minigame_screen(screens(), "linematch", "board");
        FAIL() << "made a screen";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Could not load: data/logic/levels/mini_games.xml");
    }
}

TEST_F(MiniGameScreenTest, GoldenLineMatchingHostWithTheBarHalfFull)
{
    start_as_player();
    auto screen = open("linematch", true);
    board.target = 0.5f;
    // The bar comes to rest on its target exactly, so the picture is taken of a still bar and not
    // of one in motion.
    ASSERT_TRUE(step_until([&] { return screen->shown_progress() == 0.5f; }, 600));
    // The pointer is put at a fixed spot near the corner, so its place is the same for each
    // comparison; the steps after it let the screen take that in before the picture is made.
    move(10, 590);
    step(2);
    EXPECT_TRUE(TestSupport::MatchesGolden("minigame/host-linematch-half", picture()));
}

} // namespace
} // namespace gametest
