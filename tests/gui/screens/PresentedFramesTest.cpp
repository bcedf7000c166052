// On the 2-D path each frame's draws tell the frame surface where they wrote (where pages are
// flipped, only where they changed it): the presentation carries only that, and the field puts
// back only what was drawn over its kept bottom. The same play shown that way and with every
// frame copied on whole shows the same pictures, frame for frame, in a window and on the full
// screen: still frames, an object taken, the pointer moving, the panel's clock ticking, pixels
// written through a lock of the frame surface by a writer that tells nobody, and the break menu
// opened and closed.
#include "Targets.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/MemoryImage.h"
#include "gui/screens/AnswerScreens.h"
#include "platform/Clock.h"
#include "platform/DirectDraw.h"
#include "tests/gui/screens/SampleLevelFixture.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace gametest {
namespace {

using namespace tovak::brakken;

class PresentedFramesTest : public SampleLevelTest {
protected:
    struct Shown {
        std::string what;
        std::vector<uint32_t> pixels;
        bool told; // the frame surface was told where the frame's draws went
    };

    // The sample's first level on the 2-D path, in a window or on the full screen (its 16-bit
    // mode, pages flipped), played by one script; every frame as shown.
    std::vector<Shown> play(bool record, bool full_screen)
    {
        std::vector<Shown> shown;
        platform::ManualClock run_clock{5'000'000};
        platform::SetClock(&run_clock);
        configure_user({{"screen/@full_screen", full_screen ? "true" : "false"}, {"screen/@acceleration_3d", "false"}});
        open_level("chapter1/level1", 0);
        Engine::DDInterface& display = *app->mDDInterface;
        EXPECT_FALSE(display.mIs3D) << "the level is drawn on the 2-D path";
        display.mRecordDraws = record;
        // The pointer moved, and the software cursor with it as the cursor's thread moves it.
        const auto point = [&](int x, int y) {
            move(x, y);
            display.SetCursorPos(x, y);
        };
        const auto frames = [&](const std::string& what, int count) {
            for (int i = 0; i < count; ++i) {
                step(1);
                const platform::FrameBuffer& frame = app->presented_frame();
                shown.push_back({what + " " + std::to_string(i), {frame.pixels.begin(), frame.pixels.end()},
                    display.mDrawRecord.Told()});
            }
        };
        // The pointer drawn by the program into each frame, as with the custom cursors.
        point(400, 300);
        for (Engine::Image*& slot : app->mCursorImages)
            slot = &m_pointer;
        app->EnableCustomCursors(true);
        frames("still", 4);
        EXPECT_EQ(display.mCursorImage, &m_pointer) << "the pointer is drawn into the frame";

        const std::vector<logic::MaterialObj*> targets = logicplay::next_targets(desktop().game());
        float x = 0.0f, y = 0.0f;
        EXPECT_TRUE(!targets.empty() && logicplay::reach_point(desktop().game(), *targets.front(), x, y));
        click(static_cast<int>(x), static_cast<int>(y));
        frames("object taken", 12);

        for (int i = 0; i < 4; ++i) {
            point(420 + 37 * i, 310 + 23 * i);
            frames("pointer moved " + std::to_string(i), 1);
        }

        for (int i = 0; i < 2; ++i) {
            run_clock.AdvanceMilliseconds(1000);
            frames("clock ticked " + std::to_string(i), 2);
        }

        // Over the field, whose kept bottom is put back only where draws went: the pointer then
        // drawn over it shows whether the frame surface still holds the write.
        write_untold(display, 0x00FF00FFu);
        frames("after an untold write", 2);
        point(400, 212);
        frames("pointer over the untold write", 2);

        key(platform::VK_ESCAPE);
        frames("break menu opening", 14);
        EXPECT_TRUE(ready_on_top<gui::GameBreakScreen>());
        if (auto* menu = top_as<gui::GameBreakScreen>())
            menu->report(gui::GameBreakScreen::ButtonId::continue_game);
        frames("break menu closing", 14);

        // The next play starts afresh, as a test of its own would.
        TearDown();
        SetUp();
        return shown;
    }

    void SetUp() override
    {
        SampleLevelTest::SetUp();
        // A pointer with opaque, see-through and half-seen pixels.
        std::vector<uint32_t> pixels(24 * 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                pixels[static_cast<size_t>(y) * 24 + x] = x + y < 24 ? 0xFFFFFFFFu : (x > y ? 0x80FF2000u : 0);
        m_pointer.SetBits(pixels.data(), 24, 24);
    }

    // A bar across the frame surface, written through a lock of its own.
    static void write_untold(Engine::DDInterface& display, uint32_t color)
    {
        platform::dd::Surface& surface = *display.mDrawSurface;
        platform::dd::SurfaceDesc2 desc;
        ASSERT_EQ(surface.Lock(nullptr, &desc, platform::dd::DDLOCK_WAIT, nullptr), platform::dd::DD_OK);
        const size_t bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
        for (int y = 200; y < 220; ++y) {
            auto* row = static_cast<uint8_t*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch;
            for (int x = 100; x < 700; ++x)
                std::memcpy(row + x * bytes, &color, bytes);
        }
        surface.Unlock(nullptr);
    }

    Engine::MemoryImage m_pointer;
};

TEST_F(PresentedFramesTest, FramesShownFromTheirDrawsEqualFramesCopiedOnWhole)
{
    for (const bool full_screen : {false, true}) {
        SCOPED_TRACE(full_screen ? "full screen" : "in a window");
        const std::vector<Shown> whole = play(false, full_screen);
        const std::vector<Shown> told = play(true, full_screen);
        ASSERT_EQ(told.size(), whole.size());
        for (size_t i = 0; i < told.size(); ++i) {
            ASSERT_EQ(told[i].pixels.size(), whole[i].pixels.size()) << told[i].what;
            size_t differing = 0;
            for (size_t p = 0; p < told[i].pixels.size(); ++p)
                differing += told[i].pixels[p] != whole[i].pixels[p] ? 1 : 0;
            EXPECT_EQ(differing, 0u) << "frame " << i << ": " << told[i].what;
            EXPECT_FALSE(whole[i].told) << told[i].what;
            // Still frames and a moving pointer are told of; the break menu's fading and the untold
            // write make frames copied on whole.
            if (told[i].what.rfind("still", 0) == 0 || told[i].what.rfind("pointer moved", 0) == 0) {
                EXPECT_TRUE(told[i].told) << told[i].what;
            }
        }
    }
}

} // namespace
} // namespace gametest
