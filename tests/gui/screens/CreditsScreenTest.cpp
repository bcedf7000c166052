// The credits: the scene starts only once no screen change waits, the title's absence is
// reported on every frame, and OK or Escape close the screen.
#include "gui/screens/CreditsScreen.h"

#include "gui/screens/ConfirmScreens.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/SessionController.h"
#include "tests/Core/LogCapture.h"
#include "tests/game/GameAppFixture.h"

#include <boost/make_shared.hpp>
#include <filesystem>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

using CreditsScreenTest = GameAppTest;

TEST_F(CreditsScreenTest, TheSceneStartsOnceNoScreenChangeWaits)
{
    reach_menu_as_known_player();
    auto credits = boost::make_shared<CreditsScreen>(screens());
    controller().push_screen(credits);
    controller().push_modal_screen(controller().confirm_close_game_screen()); // in the same frame
    ASSERT_TRUE(step_until_top<ConfirmCloseGameScreen>());
    EXPECT_FALSE(credits->has_effects()) << "covered by the question";
    key(platform::VK_ESCAPE);
    step(2);
    EXPECT_EQ(top(), credits.get());
    EXPECT_TRUE(credits->has_effects());
    key(platform::VK_ESCAPE);
    step(2);
    EXPECT_NE(top_as<MainMenuScreen>(), nullptr);
}

TEST_F(CreditsScreenTest, WithoutTheTitlePictureEachFrameReportsIt)
{
    std::filesystem::remove(program() / "data/gui/backgrounds/menu-title.png");
    reach_menu_as_known_player();
    auto credits = boost::make_shared<CreditsScreen>(screens());
    controller().push_screen(credits);
    step(2);
    coretest::LogCapture log;
    picture();
    picture();
    const std::string& text = log.text();
    const size_t first = text.find("EXPECT: title\n");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find("EXPECT: title\n", first + 1), std::string::npos);
    click(400, 565); // OK
    step(2);
    EXPECT_NE(top_as<MainMenuScreen>(), nullptr);
}

} // namespace
} // namespace gametest
