#pragma once
// Sessions recorded as demos on the sample data, headless, and replayed: the screens that came on
// top in a trace, and the recording's and the replay's folders. With BRAKKEN_DEMO_OUT naming a
// folder, the demo and the recording's trace are kept there (the replay by the real program
// checks against them, tests/game/check-demo-replay.sh).
#include "gui/ConfirmScreens.h"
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
        if (platform::GetEnvironment("BRAKKEN_DEMO_OUT").empty())
            std::filesystem::remove_all(out);
    }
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

    // The sample data's menu: change player and exit; the player list's new button.
    static constexpr int kChangePlayerX = 400, kChangePlayerY = 501;
    static constexpr int kExitX = 400, kExitY = 448;
    static constexpr int kNewX = 400, kNewY = 438;

    std::string out;
};

} // namespace gametest
