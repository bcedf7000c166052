// The sample campaign's dark level as a new player meets it: the study by night, one candle on
// the wall burning, the torch the player carries following the pointer; a click lights another
// candle at once.
#include "Core/LevelActionData.h"
#include "Core/PlaySession.h"
#include "Core/ProgressCampaignPlayer.h"
#include "Core/ProgressLevelID.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "gui/GameScreen.h"
#include "gui/SessionController.h"
#include "gui/field/GameDesktop.h"
#include "gui/render/Lighting.h"
#include "logic/Game.h"
#include "tests/game/GameAppFixture.h"

namespace gametest {
namespace {

using namespace tovak::brakken::gui;
namespace core = tovak::brakken::core;

class DarkLevelTest : public GameAppTest {
protected:
    void SetUp() override
    {
        GameAppTest::SetUp();
        use_sample_data();
    }
    void open_dark_level()
    {
        reach_menu_as_new_player();
        mark_every_lesson_taught();
        // The campaign gives a group's first level its lives and tips.
        core::CampaignPlayer::PlayRecord& record
            = controller().session().current_profile()->get_property<core::CampaignPlayer>()->current();
        record.fouls = 3;
        record.tips = 3;
        Engine::SeedRuntimeRand(1);
        // The tenth level of the chapter's first group.
        SessionControllerBase::LevelScreen level = controller().make_level_screen(
            core::LevelID(0, 0, 9), core::levels_folder() + "/chapter1/level7");
        controller().push_screen(level.screen);
        ASSERT_TRUE(step_until(
            [this] {
                auto* game = top_as<GameScreen>();
                return game != nullptr && game->desktop().is_enabled() && screens().queue_empty();
            },
            600));
        step(2);
    }
    GameDesktop& desktop() const { return top_as<GameScreen>()->desktop(); }
    // The light map's green: the darkness's where no light falls.
    uint32_t light_at(int x, int y) const
    {
        const Engine::MemoryImage& map = *desktop().lighting().light_map();
        return (map.PixelAt(x, y) >> 8) & 0xFFu;
    }
};

TEST_F(DarkLevelTest, OneCandleBurnsTheTorchFollowsThePointerAndAClickLightsAnother)
{
    open_dark_level();
    const Lighting& lighting = desktop().lighting();
    ASSERT_TRUE(lighting.is_active());
    EXPECT_EQ(lighting.lights_count(), 4u) << "the three candles and the candlestick";
    EXPECT_TRUE(desktop().game().held_items().contains("torch")) << "a new player carries the torch";
    move(400, 300);
    step(3);
    EXPECT_LT(light_at(110, 163), 0x40u) << "the left candle is out";
    EXPECT_TRUE(TestSupport::MatchesGolden("game/dark-level-candle-torch", picture()));

    // The left candle's sconce: its flame's light opens the darkness in the same frame.
    const int before = lighting.rebuilds();
    click(110, 222);
    step(1);
    EXPECT_EQ(lighting.rebuilds(), before + 1);
    EXPECT_GT(light_at(110, 163), 0xC0u);
}

} // namespace
} // namespace gametest
