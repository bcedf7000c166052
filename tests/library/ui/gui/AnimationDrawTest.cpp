// An animation spot's drawing follows the display: rotation only through 3-D hardware, scaling
// either way, and the additive mode only for its own draw.
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "library/ui/gui/AnimationSpot.h"
#include "tests/engine/app/AppBaseFixture.h"

namespace {

using tovak::ui::AnimationSpot;

class AnimationDrawTest : public apptest::AppBaseTest {
protected:
    // A 10 x 4 white cell rotated a quarter turn about its middle, drawn into a 20 x 20 picture;
    // whether the pixel above the cell's rectangle is lit.
    bool DrawsAboveTheCell(bool hardware)
    {
        apptest::TestApp& app = MakeRunningApp();
        app.mDDInterface->mIs3D = hardware;
        EXPECT_EQ(app.UsesHardware3D(), hardware);
        Engine::MemoryImage cell;
        cell.Create(10, 4);
        cell.FillRect(Engine::Rect(0, 0, 10, 4), Engine::Color(255, 255, 255), 0);
        AnimationSpot spot;
        spot.set_image(&cell);
        spot.set_position({5, 8});
        spot.set_rotation(1.5707964f);
        spot.set_additive();
        spot.play();
        Engine::MemoryImage target;
        target.Create(20, 20);
        Engine::Graphics g(&target);
        spot.draw(g);
        EXPECT_EQ(g.GetDrawMode(), 0);
        EXPECT_NE(target.GetBits()[9 * 20 + 10], 0u); // the middle is lit either way
        return target.GetBits()[5 * 20 + 10] != 0;
    }
};

TEST_F(AnimationDrawTest, RotationNeedsHardware)
{
    EXPECT_TRUE(DrawsAboveTheCell(true));
    EXPECT_FALSE(DrawsAboveTheCell(false));
}

TEST_F(AnimationDrawTest, ScalingWithoutHardwareStretchesAboutTheMiddle)
{
    Engine::MemoryImage cell;
    cell.Create(10, 10);
    cell.FillRect(Engine::Rect(0, 0, 10, 10), Engine::Color(255, 255, 255), 0);
    AnimationSpot spot;
    spot.set_image(&cell);
    spot.set_position({5, 5});
    spot.set_scale(2.0f);
    spot.play();
    Engine::MemoryImage target;
    target.Create(30, 30);
    Engine::Graphics g(&target);
    spot.draw(g);
    // Left 5 - trunc(-0.5 x ((1 - 2) x 10 + 1)) = 1, width 20.
    EXPECT_EQ(target.GetBits()[10 * 30 + 0], 0u);
    EXPECT_NE(target.GetBits()[10 * 30 + 1], 0u);
    EXPECT_NE(target.GetBits()[10 * 30 + 20], 0u);
    EXPECT_EQ(target.GetBits()[10 * 30 + 21], 0u);
    spot.stop();
    target.ClearBits();
    spot.draw(g); // not playing: nothing
    EXPECT_EQ(target.GetBits()[10 * 30 + 10], 0u);
}

} // namespace
