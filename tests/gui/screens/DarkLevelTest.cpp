// The sample campaign's dark level as a new player meets it: the study by night, one candle on
// the wall burning, the torch the player carries following the pointer; a click lights another
// candle at once.
#include "engine/graphics/MemoryImage.h"
#include "gui/render/Lighting.h"
#include "logic/Game.h"
#include "tests/gui/screens/SampleLevelFixture.h"

namespace gametest {
namespace {

using namespace tovak::brakken::gui;

class DarkLevelTest : public SampleLevelTest {
protected:
    // The light map's green: the darkness's where no light falls.
    uint32_t light_at(int x, int y) const
    {
        const Engine::MemoryImage& map = *desktop().lighting().light_map();
        return (map.PixelAt(x, y) >> 8) & 0xFFu;
    }
};

TEST_F(DarkLevelTest, OneCandleBurnsTheTorchFollowsThePointerAndAClickLightsAnother)
{
    open_level("chapter1/level7", 9); // a level id of its own; the campaign plays the attic in a later group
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
