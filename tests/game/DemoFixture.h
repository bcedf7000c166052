#pragma once
// Sessions recorded as demos on the sample data, headless, and replayed: the screens that came on
// top in a trace, and the recording's and the replay's folders. With BRAKKEN_DEMO_OUT naming a
// folder, the demo and the recording's trace are kept there and the tests only record: the real
// program replays them and checks against them (tests/game/check-demo-replay.sh).
#include "gui/screens/ComicsScreen.h"
#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/LogoScreen.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/PlayerScreens.h"
#include "platform/Trace.h"
#include "tests/game/GameAppFixture.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace gametest {

// The screens that came on top, in order, from a trace.
inline std::vector<std::string> tops(const std::string& trace)
{
    std::vector<std::string> screens;
    std::istringstream lines(platform::test::Slurp(trace));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t at = line.find(" top ");
        if (at != std::string::npos)
            screens.push_back(line.substr(at + 5));
    }
    return screens;
}

class DemoTest : public GameAppTest {
protected:
    void SetUp() override
    {
        GameAppTest::SetUp();
        use_sample_data();
        const std::string kept = platform::GetEnvironment("BRAKKEN_DEMO_OUT");
        out = kept.empty() ? user() / "../" + std::filesystem::path(user().Path()).filename().string() + "-demo" : kept;
        std::filesystem::create_directories(out);
    }
    void TearDown() override
    {
        platform::SetTraceFolder("");
        GameAppTest::TearDown();
        if (!program_replays())
            std::filesystem::remove_all(out);
    }
    // True when the real program replays what is recorded here, so the headless replay is left out.
    static bool program_replays() { return !platform::GetEnvironment("BRAKKEN_DEMO_OUT").empty(); }
    void trace_into(const std::string& folder)
    {
        std::filesystem::remove_all(folder);
        platform::SetTraceFolder(folder, false);
    }
    // Idle frames, as a player takes them between two actions.
    void pause() { step(8); }

    // Exit from the menu, confirmed; true when the program ended.
    bool exit_from_menu()
    {
        pause();
        click(kExitX, kExitY);
        if (!step_until_top<tovak::brakken::gui::ConfirmCloseGameScreen>())
            return false;
        pause();
        key(platform::VK_RETURN);
        const bool ended = step_until([this] { return app->mShutdown.load(); });
        app.reset();
        return ended;
    }
    // The replay starts from nothing saved, as on another machine.
    void start_replay(const std::string& demo, const std::string& trace)
    {
        for (const auto& entry : std::filesystem::directory_iterator(user().Path()))
            std::filesystem::remove_all(entry.path());
        trace_into(trace);
        start("-play \"-demofile=" + demo + "\"");
    }

    // Replays the demo to its end; true when the program ended as the recording did.
    bool replay_to_end(const std::string& demo, const std::string& trace)
    {
        start_replay(demo, trace);
        for (int i = 0; i < 400000 && !app->mShutdown; ++i)
            app->UpdateUntilFrame();
        const bool ended = app->mShutdown;
        app.reset();
        return ended;
    }
    // Records from the first start: the logos cut short by a click (the real program reads none
    // of the test's settings), the new player "Ann" made, up to the main menu.
    void record_as_new_player(const std::string& demo, const std::string& trace)
    {
        using namespace tovak::brakken::gui;
        trace_into(trace);
        start("-record \"-demofile=" + demo + "\"");
        ASSERT_TRUE(step_until([this] { return top_as<LogoScreen>() != nullptr; }));
        pause();
        click(400, 300);
        ASSERT_TRUE(step_until_top<NewPlayerScreen>());
        pause();
        type("Ann");
        key(platform::VK_RETURN);
        ASSERT_TRUE(step_until_top<MainMenuScreen>());
        pause();
    }
    // The menu's play button, then the opening story's three pages as a player reads them (each
    // picture glides into its place before the click); the story waits for its last click.
    void play_and_read_opening_story()
    {
        click(400, 286);
        ASSERT_TRUE(step_until_top<tovak::brakken::gui::ComicsScreen>());
        for (int page = 0; page < 3; ++page) {
            step(40);
            click(702, 560);
            step(30);
        }
    }

    // The sample data's menu: change player and exit; the player list's new button.
    static constexpr int kChangePlayerX = 400, kChangePlayerY = 501;
    static constexpr int kExitX = 400, kExitY = 448;
    static constexpr int kNewX = 400, kNewY = 438;

    std::string out;
};

} // namespace gametest
