/*
 * Checks how the primary surface reaches a presenter, using a headless one that counts frames and
 * keeps the last. Drawing on the primary or choosing another source rectangle marks the picture as
 * changed, and Present then passes on just the chosen part.
 */
#include "platform/DirectDrawPresentation.h"

#include "platform/DirectDraw.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/HeadlessPresenter.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform::dd;

namespace {

TEST(DirectDrawPresentation, ShowsTheWindowsPartOfThePrimaryWhenItChanged)
{
    DisplayConfig config;
    config.desktopWidth = 64;
    config.desktopHeight = 48;
    ResetDisplayEnvironment(config);
    platform::HeadlessPresenter presenter;
    {
        // The inner block ends the presentation before the environment is reset, while the
        // presenter it refers to outlives it.
        PrimaryPresentation presentation(presenter);
        EXPECT_FALSE(presentation.Present(true)); // no primary yet

        DirectDraw* draw = nullptr;
        ASSERT_EQ(DirectDrawCreateEx(nullptr, &draw, InterfaceId::DirectDraw7, nullptr), DD_OK);
        SurfaceDesc2 desc;
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        Surface* primary = nullptr;
        ASSERT_EQ(draw->CreateSurface(&desc, &primary, nullptr), DD_OK);
        // Right and bottom are exclusive, so this part is 20 wide and 15 high.
        DDRect client{10, 5, 30, 20};
        presentation.SetSourceRect(&client);
        ASSERT_TRUE(presentation.Present());
        EXPECT_EQ(presenter.PresentedFrames(), 1u);
        EXPECT_FALSE(presentation.Changed());
        ASSERT_TRUE(presentation.Present()); // nothing changed: nothing presented
        EXPECT_EQ(presenter.PresentedFrames(), 1u);

        // A blit from another thread marks the picture; the main thread presents it.
        BltFx fill;
        fill.dwFillColor = 0x00123456;
        // A single pixel: 12,6 on the primary less the corner 10,5 lands at 2,1 in the frame, and
        // its neighbour at 1,1 stays black.
        DDRect spot{12, 6, 13, 7};
        std::thread painter([&] { EXPECT_EQ(primary->Blt(&spot, nullptr, nullptr, DDBLT_COLORFILL, &fill), DD_OK); });
        painter.join();
        EXPECT_TRUE(presentation.Changed());
        ASSERT_TRUE(presentation.Present());
        EXPECT_EQ(presenter.PresentedFrames(), 2u);
        const platform::FrameBuffer& frame = presenter.LastFrame();
        EXPECT_EQ(frame.width, 20);
        EXPECT_EQ(frame.height, 15);
        EXPECT_EQ(frame.At(2, 1), 0x00123456u);
        EXPECT_EQ(frame.At(1, 1), 0u);

        // Reaches past the 64 by 48 primary on both axes; Present refuses it rather than showing
        // the part that overlaps.
        DDRect outside{50, 40, 70, 50};
        presentation.SetSourceRect(&outside);
        EXPECT_FALSE(presentation.Present());
        // Null selects the whole primary again, hence the width of 64.
        presentation.SetSourceRect(nullptr);
        ASSERT_TRUE(presentation.Present());
        EXPECT_EQ(presenter.LastFrame().width, 64);
        primary->Release();
        draw->Release();
    }
    ResetDisplayEnvironment();
}

} // namespace
