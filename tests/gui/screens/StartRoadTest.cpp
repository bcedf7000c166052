// The road from the start to the main menu: the logos, the loading screen and its bar, the menu;
// the cursor they hide and show again; and a resource that does not load.
#include "GameMain.h"
#include "gui/screens/LoadingScreen.h"
#include "gui/screens/LogoScreen.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/PlayerScreens.h"
#include "library/ui/gui/ImagePushButton.h"
#include "library/ui/gui/StaticImage.h"
#include "tests/game/GameAppFixture.h"

#include <algorithm>
#include <regex>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

// Two runs in one test: app.reset() ends the first game before the second is configured and
// started, so both count their steps from a fresh start.
TEST_F(GameAppTest, TheLogoComesInTheSecondFrameAndWithoutItTheLoadingInTheThird)
{
    start();
    step();
    EXPECT_EQ(top(), nullptr);
    step();
    ASSERT_NE(top_as<LogoScreen>(), nullptr);
    EXPECT_EQ(top_as<LogoScreen>()->logo_count(), 2u) << "the publisher's and the developer's";
    app.reset();

    configure({{"debug/@skip_logo", "true"}});
    start();
    step(2);
    // The logo screen is still pushed when logos are skipped, only with none in it, so it keeps
    // its place in the second frame and the loading screen follows one step later.
    ASSERT_NE(top_as<LogoScreen>(), nullptr);
    EXPECT_EQ(top_as<LogoScreen>()->logo_count(), 0u) << "skipped logos are not read";
    step();
    EXPECT_NE(top_as<LoadingScreen>(), nullptr);
}

TEST_F(GameAppTest, TheBarGrowsOneResourceAFrameAndTheMenuFollowsTwoFramesAfterTheLast)
{
    // With a player saved the road ends in the main menu; without one it can lead to
    // NewPlayerScreen instead.
    save_players({"Ann"}, "Ann");
    configure({{"debug/@skip_logo", "true"}, {"loading_screen/@loading_tick", "0"}});
    start();
    ASSERT_TRUE(step_until([this] { return top_as<LoadingScreen>() != nullptr; }));
    // The frame that pushed it ran its first step already.
    const LoadingScreen& loading = *top_as<LoadingScreen>();
    // The first width is read before any further step, so the loop below adds only six more to
    // make seven.
    std::vector<int> widths{loading.progress().dimensions().width};
    for (int i = 1; i < 7; ++i) {
        // The picture is taken before this turn's step: at i == 3 three widths are recorded and
        // the bar stands at 85.
        if (i == 3) {
            EXPECT_TRUE(TestSupport::MatchesGolden("game/loading-three-of-seven", picture()));
        }
        step();
        widths.push_back(loading.progress().dimensions().width);
    }
    // Each width is 200 * n / 7 rounded down: three of seven give 85.7, so 85, and only the
    // seventh fills the 200.
    EXPECT_EQ(widths, (std::vector<int>{28, 57, 85, 114, 142, 171, 200}));
    EXPECT_TRUE(loading.is_done());
    step();
    EXPECT_EQ(top_as<MainMenuScreen>(), nullptr);
    step();
    EXPECT_NE(top_as<MainMenuScreen>(), nullptr);
}

TEST_F(GameAppTest, TheLoadingEndsWhenNothingIsLeftShortOfTheCount)
{
    save_players({"Ann"}, "Ann");
    configure({{"debug/@skip_logo", "true"}, {"loading_screen/@loading_tick", "0"}});
    start();
    // One of the seven is loaded before the loading screen counts: only six are left to load.
    Engine::ResourceManager& resources = *app->resource_manager();
    for (const auto& [id, record] : resources.ImageMap()) {
        if (id == "common/one")
            resources.LoadImageResource(static_cast<Engine::ResourceManager::ImageRes*>(record.get()));
    }
    ASSERT_TRUE(step_until([this] { return top_as<LoadingScreen>() != nullptr; }));
    // Twelve steps leave room for the six loads and the frames that lead to the menu; a screen
    // that held out for a seventh load would run past them.
    EXPECT_TRUE(step_until([this] { return top_as<MainMenuScreen>() != nullptr; }, 12));
}

TEST_F(GameAppTest, WithoutClosingByItselfTheLoadingWaitsForItsContinueButton)
{
    configure({{"debug/@skip_logo", "true"}, {"loading_screen/@close_auto", "false"}});
    start();
    ASSERT_TRUE(
        step_until([this] { return top_as<LoadingScreen>() != nullptr && top_as<LoadingScreen>()->is_done(); }));
    const LoadingScreen& loading = *top_as<LoadingScreen>();
    EXPECT_TRUE(loading.continue_button().is_visible());
    // Five steps are more than the two after which a screen that closes by itself gives way to the
    // menu.
    step(5);
    EXPECT_EQ(top(), &loading) << "it waits";
    click(400, 555);
    EXPECT_TRUE(step_until_top<NewPlayerScreen>(10));
}

TEST_F(GameAppTest, TheLogoHidesTheSystemCursorOnceAndTheLoadingShowsItOnce)
{
    configure({{"debug/@skip_logo", "true"}});
    configure_user({{"screen/@full_screen", "false"}, {"screen/@custom_cursors", "false"}});
    start();
    // Only changes are recorded, beginning with the count before the first step. A second hide in
    // a later frame would add -2 to the list, and a second show would add 1.
    std::vector<int> counts{window().CursorDisplayCount()};
    while (top_as<MainMenuScreen>() == nullptr && top_as<NewPlayerScreen>() == nullptr && counts.size() < 200) {
        step();
        if (counts.back() != window().CursorDisplayCount())
            counts.push_back(window().CursorDisplayCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{0, -1, 0}));
}

TEST_F(GameAppTest, AResourceThatDoesNotLoadEndsTheRunWithTheManagersError)
{
    std::filesystem::remove(program() / "data/gui/common/three.png");
    configure({{"debug/@skip_logo", "true"}});
    configure_user({{"screen/@full_screen", "false"}});
    // run_game makes its own app through the factory, so the picture is removed and the settings
    // written beforehand, and start() is not called.
    EXPECT_EQ(tovak::brakken::run_game([] { return std::make_unique<TestGameApp>(); }), 255);
    const auto& boxes = platform::GetHeadlessMessageBoxSink().Shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(L"Failed to load image: data/gui/common/three"), std::wstring::npos)
        << platform::WideToUtf8(boxes[0].text);
}

} // namespace
} // namespace gametest
