// A player's first session recorded as a demo on the sample data, headless, and replayed: the
// same screens come on top, the same players are saved and the menu ends greeting the last one.
// With BRAKKEN_DEMO_OUT naming a folder, the demo and the recording's trace are kept there (the
// replay by the real program checks against them, tests/game/check-demo-replay.sh).
#include "gui/ConfirmScreens.h"
#include "gui/LoadingScreen.h"
#include "gui/LogoScreen.h"
#include "gui/MainMenuScreen.h"
#include "gui/PlayerScreens.h"
#include "platform/Trace.h"
#include "tests/game/GameAppFixture.h"

#include <filesystem>
#include <sstream>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

// The screens that came on top, in order, from a trace.
std::vector<std::string> tops(const std::string& trace)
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

    // The sample data's menu: change player and exit; the player list's new button.
    static constexpr int kChangePlayerX = 400, kChangePlayerY = 501;
    static constexpr int kExitX = 400, kExitY = 448;
    static constexpr int kNewX = 400, kNewY = 438;

    std::string out;
};

TEST_F(DemoTest, APlayersFirstSessionReplaysToTheSameEnd)
{
    const std::string demo = out + "/first-session.dmo";
    trace_into(out + "/recorded");
    start("-record \"-demofile=" + demo + "\"");
    ASSERT_TRUE(step_until([this] { return top_as<LogoScreen>() != nullptr; }));
    pause();
    click(400, 300); // the logos are cut short
    ASSERT_TRUE(step_until_top<NewPlayerScreen>());
    pause();
    type("Ann");
    pause();
    key(platform::VK_RETURN);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    pause();
    click(kChangePlayerX, kChangePlayerY);
    ASSERT_TRUE(step_until_top<SelectPlayerScreen>());
    pause();
    click(kNewX, kNewY);
    ASSERT_TRUE(step_until_top<NewPlayerScreen>());
    pause();
    type("Bob");
    pause();
    key(platform::VK_RETURN);
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    EXPECT_EQ(top_as<MainMenuScreen>()->welcome().text(), L"Welcome, Bob!");
    pause();
    click(kExitX, kExitY);
    ASSERT_TRUE(step_until_top<ConfirmCloseGameScreen>());
    pause();
    key(platform::VK_RETURN);
    ASSERT_TRUE(step_until([this] { return app->mShutdown.load(); }));
    app.reset();
    const std::vector<std::string> recorded = tops(out + "/recorded/trace.txt");
    ASSERT_FALSE(recorded.empty());

    // The replay starts from nothing saved, as on another machine.
    for (const auto& entry : std::filesystem::directory_iterator(user().Path()))
        std::filesystem::remove_all(entry.path());
    trace_into(out + "/replayed");
    start("-play \"-demofile=" + demo + "\"");
    std::wstring greeting;
    for (int i = 0; i < 200000 && !app->mShutdown; ++i) {
        app->UpdateUntilFrame();
        if (auto* menu = top_as<MainMenuScreen>())
            greeting = menu->welcome().text();
    }
    ASSERT_TRUE(app->mShutdown) << "the replay ends the program as the recording did";
    app.reset();
    EXPECT_EQ(tops(out + "/replayed/trace.txt"), recorded);
    EXPECT_EQ(greeting, L"Welcome, Bob!");
    tovak::brakken::core::Profiles saved;
    ASSERT_TRUE(saved.load(save_folder() + "saves/profiles.dat"));
    EXPECT_EQ(saved.size(), 2u);
    EXPECT_TRUE(saved.contains("Ann"));
    EXPECT_TRUE(saved.contains("Bob"));
}

} // namespace
} // namespace gametest
