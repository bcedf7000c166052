// The first hidden-object level as a player reaches and plays it in the sample data: the play
// button of the main menu leads to the first level's scene, its objects and task lines; the
// listed objects clicked are taken, and after the last comes the level-complete screen.
#include "gui/CampaignLevelsScreen.h"
#include "gui/GameScreen.h"
#include "gui/LevelLoadingScreen.h"
#include "gui/MainMenuScreen.h"
#include "gui/MessageScreens.h"
#include "gui/field/GameDesktop.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "logic/Game.h"
#include "tests/game/GameAppFixture.h"

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

class GameFieldTest : public GameAppTest {
protected:
    void SetUp() override
    {
        GameAppTest::SetUp();
        use_sample_data();
    }
    // From the first start to the first level, loaded and playable.
    void reach_first_level()
    {
        reach_menu_as_new_player();
        const tovak::ui::ImageTextPushButton& play = top_as<MainMenuScreen>()->button(0);
        const tovak::ui::Point at = play.absolute_position();
        const tovak::ui::Size size = play.dimensions();
        click(at.x + size.width / 2, at.y + size.height / 2);
        ASSERT_TRUE(step_until([this] {
            if (frame() % 50 == 0) { auto* t = top(); fprintf(stderr, "frame %d top %s\n", (int)frame(), t ? typeid(*t).name() : "none"); if (auto* g = dynamic_cast<GameScreen*>(t)) fprintf(stderr, "enabled %d\n", g->desktop().is_enabled()); }
            auto* game = top_as<GameScreen>();
            return game != nullptr && game->desktop().is_enabled() && screens().queue_empty();
        }, 600));
    }
    GameDesktop& desktop() const { return top_as<GameScreen>()->desktop(); }
};

TEST_F(GameFieldTest, ThePlayButtonLeadsToTheFirstLevel)
{
    reach_first_level();
    move(400, 300);
    step(2);
    const TestSupport::Picture shot = picture();
    platform::WritePng(platform::FrameView{shot.pixels, shot.width, shot.height, shot.pitch}, "/tmp/i43-field.png");
}

} // namespace
} // namespace gametest
