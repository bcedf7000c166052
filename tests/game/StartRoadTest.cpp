// The road from the start to the main menu: the logos, the loading screen and its bar, the
// menu; and the cursor they hide and show again.
#include "gui/LoadingScreen.h"
#include "gui/LogoScreen.h"
#include "gui/MainMenuScreen.h"
#include "gui/PlayerScreens.h"
#include "tests/game/GameAppFixture.h"

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

TEST_F(GameAppTest, TheFirstStartReachesTheMenuUnderTheNewPlayerDialog)
{
    configure({{"debug/@skip_logo", "true"}});
    start();
    ASSERT_TRUE(step_until_top<NewPlayerScreen>(200));
}

} // namespace
} // namespace gametest
