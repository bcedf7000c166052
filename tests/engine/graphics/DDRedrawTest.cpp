/*
 * Draws onto the screen image, presents it with Redraw and checks what arrived on the primary
 * surface. The parameterised cases run on each set-up in kSetups, windowed and full screen, with a
 * fixture that fills in the settings first and calls Init in SetUp. They compare raw pixels of the
 * primary's client area with the draw surface and track how much was written. The remaining cases
 * build their own display and use the call log, call counts and injected faults to check partial
 * copies, beam timing, video memory, clearing and the hardware test.
 */
#include "DDTestDisplay.h"
#include "engine/graphics/D3DInterface.h"
#include "engine/graphics/D3DTester.h"
#include "engine/graphics/Graphics.h"
#include "engine/toolbox/DirectXErrors.h"

#include <algorithm>

using namespace platform::dd;
using Engine::Color;
using Engine::DDImage;
using Engine::Rect;

namespace {

// The primary's raw values inside `area` (in primary coordinates).
std::vector<uint32_t> PrimaryRegion(const Rect& area)
{
    // The caller owns a reference to the primary and has to give it back, which happens once the
    // pixels are copied out.
    Surface* primary = AcquirePrimary();
    EXPECT_NE(primary, nullptr);
    std::vector<uint32_t> all = DDTest::Raw(primary), out;
    // Raw leaves out the pitch gap, so a row starts at y * Width(). The index is not checked, so
    // `area` has to lie wholly on the primary.
    for (int y = area.mY; y < area.mY + area.mHeight; ++y)
        for (int x = area.mX; x < area.mX + area.mWidth; ++x)
            out.push_back(all[static_cast<size_t>(y) * primary->Width() + x]);
    primary->Release();
    return out;
}

void DrawPattern(DDImage* screen)
{
    // The bars overlap and differ in all three channels, so a shifted copy or swapped channels
    // show up. The last one ends at column 92 and row 54, which a 100x100 screen holds.
    for (int i = 0; i < 8; ++i)
        screen->FillRect(Rect(i * 9, i * 5, 30, 20), Color(i * 30, 255 - i * 30, i * 17), 0);
    screen->DrawLine(0, 99, 99, 0, Color(255, 255, 0), 0);
}

// The constructor only prepares settings; Init waits for SetUp, because it reads those settings
// and because ASSERT cannot be used in a constructor.
class DDRedrawTest : public ::testing::TestWithParam<DDTest::Setup> {
protected:
    DDRedrawTest() : mDisplay(DDTest::ConfigFor(GetParam()))
    {
        mDisplay.Settings().mWidth = 100;
        mDisplay.Settings().mHeight = 100;
        mDisplay.Settings().mFullScreenBits = 16;
        if (GetParam().mWindowed) {
            // A window away from the desktop's corner makes Redraw add the client offset; a
            // picture presented at 0,0 would not match ClientArea.
            Engine::DisplaySeam::GetStandInWindow().mClientX = 10;
            Engine::DisplaySeam::GetStandInWindow().mClientY = 20;
        }
    }
    void SetUp() override { ASSERT_EQ(mDisplay->Init(nullptr, GetParam().mWindowed), 0); }
    Rect ClientArea() const { return GetParam().mWindowed ? Rect(10, 20, 100, 100) : Rect(0, 0, 100, 100); }

    DDTest::Display mDisplay;
};

TEST_P(DDRedrawTest, FrameEqualsTheScreenImage)
{
    DDImage* screen = mDisplay->GetScreenImage();
    DrawPattern(screen);
    ASSERT_TRUE(mDisplay->Redraw());
    EXPECT_EQ(PrimaryRegion(ClientArea()), DDTest::Raw(mDisplay->mDrawSurface));

    // Presenting by copy instead of page flipping shows the same picture.
    mDisplay.Settings().mUsePageFlip = false;
    // The picture has to change here, otherwise the primary would match from the first Redraw even
    // if the copying path did nothing.
    screen->FillRect(Rect(40, 40, 10, 10), Color(1, 2, 3), 0);
    ASSERT_TRUE(mDisplay->Redraw());
    EXPECT_EQ(PrimaryRegion(ClientArea()), DDTest::Raw(mDisplay->mDrawSurface));
}

// The frame's draws reach the primary only where they changed the screen: a screen drawn over
// whole but the same as the frame before leaves the primary unwritten, a frame that changes one
// pixel writes no more than that pixel's row, and the primary shows each frame as drawn, also
// after pixels written through a lock that nobody told of or by a copy onto the screen.
TEST_P(DDRedrawTest, OnlyWhatTheFramesChangedReachesThePrimary)
{
    DDImage* screen = mDisplay->GetScreenImage();
    Surface* primary = AcquirePrimary();
    ASSERT_NE(primary, nullptr);
    struct Frame {
        const char* name;
        Color spot;
        bool untold; // a pixel written through a lock of the screen's surface
        bool filled; // a bar filled by a copy onto the screen's surface
        // With page flipping a change has to reach two pictures, one a frame, so the frame after a
        // changed pixel may still write one row and only the next must write none. Frames with -1
        // are still compared with the draw surface.
        int mostRowsWritten; // -1: any
    };
    const Frame frames[] = {
        {"first", Color(1, 2, 3), false, false, -1},
        {"the same", Color(1, 2, 3), false, false, -1},
        {"the same again", Color(1, 2, 3), false, false, -1},
        {"the same once more", Color(1, 2, 3), false, false, 0},
        {"one pixel changed", Color(200, 0, 0), false, false, 1},
        {"the same as the last", Color(200, 0, 0), false, false, 1}, // the flipped picture catches up
        {"the same still", Color(200, 0, 0), false, false, 0},
        {"an untold write", Color(200, 0, 0), true, false, -1},
        {"the same after it", Color(200, 0, 0), false, false, -1},
        {"a bar filled", Color(200, 0, 0), false, true, -1},
        {"the same without the bar", Color(200, 0, 0), false, false, -1},
        {"the same again without it", Color(200, 0, 0), false, false, -1},
        {"one pixel back", Color(1, 2, 3), false, false, -1},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.name);
        {
            Engine::Graphics g(screen);
            // Each frame paints the whole screen again, so a bound of 0 holds only if equal pixels
            // are left out. It also wipes the untold pixel or the bar of the frame before.
            g.SetColor(Color(20, 40, 60));
            g.FillRect(0, 0, 100, 100);
            for (int i = 0; i < 8; ++i) {
                g.SetColor(Color(i * 30, 255 - i * 30, i * 17));
                g.FillRect(i * 9, i * 5, 30, 20);
            }
            g.SetColor(frame.spot);
            // The spot lies below the bars, whose lowest row is 54, so changing its colour touches
            // row 80 and nothing else.
            g.FillRect(70, 80, 1, 1);
        }
        if (frame.untold) {
            SurfaceDesc desc;
            ASSERT_EQ(mDisplay->mDrawSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
            // Byte 4 of row 10 belongs to pixel 1 at 32 bits and to pixel 2 at 16 bits. Flipping
            // its bits changes the value whatever was drawn there.
            static_cast<uint8_t*>(desc.lpSurface)[static_cast<size_t>(desc.lPitch) * 10 + 4] ^= 0xFF;
            ASSERT_EQ(mDisplay->mDrawSurface->Unlock(nullptr), DD_OK);
        }
        if (frame.filled) {
            BltFx fx;
            fx.dwFillColor = 0x1234;
            const DDRect bar{10, 30, 90, 34};
            ASSERT_EQ(mDisplay->mDrawSurface->Blt(&bar, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
        }
        // The mark is taken right before Redraw, so only the writes of this one frame are counted.
        const uint64_t mark = primary->WriteMark();
        ASSERT_TRUE(mDisplay->Redraw());
        EXPECT_EQ(PrimaryRegion(ClientArea()), DDTest::Raw(mDisplay->mDrawSurface));
        std::vector<DDRect> written;
        const bool known = primary->WrittenSince(mark, ~uint64_t{0}, written);
        if (frame.mostRowsWritten < 0)
            continue;
        // Without this a primary that cannot tell its writes could pass with an empty list, as if
        // nothing had been written.
        ASSERT_TRUE(known);
        int rows = 0;
        // Heights are added up, so two rectangles on the same row count as two. The sum is never
        // less than the rows touched, which suits an upper bound.
        for (const DDRect& r : written)
            rows += r.Height();
        EXPECT_LE(rows, frame.mostRowsWritten);
    }
    primary->Release();
}

TEST_P(DDRedrawTest, PresentingFailureIsReported)
{
    // A window is presented by a blit and a full screen by a flip, so the fault goes to the call
    // that the set-up uses.
    InjectFault(GetParam().mWindowed ? "Blt" : "Flip", 1, DDERR_SURFACELOST);
    EXPECT_FALSE(mDisplay->Redraw());
    std::string name = GetParam().mWindowed ? "Redraw Windowed: " : "Redraw FullScreen Flip: ";
    EXPECT_EQ(mDisplay->mErrorString, name + Engine::GetDirectXErrorText(static_cast<uint32_t>(DDERR_SURFACELOST)));
    // The fault hits one call only, and the display must present again without another Init.
    EXPECT_TRUE(mDisplay->Redraw());
}

TEST_P(DDRedrawTest, PendingThreeDErrorTurnsThreeDOff)
{
    // 3-D is switched on after Init, so no device was started; the pending text alone makes Redraw
    // fail.
    mDisplay->mIs3D = true;
    Engine::gD3DErrorText = "DrawPrimitive: failed";
    int blits = CallCount("Blt") + CallCount("Flip");
    EXPECT_FALSE(mDisplay->Redraw());
    EXPECT_FALSE(mDisplay->mIs3D);
    // The error is noticed before anything is presented, so neither count moves.
    EXPECT_EQ(CallCount("Blt") + CallCount("Flip"), blits);
    // The text is a global that outlasts the call, and it would stop the next Redraw as well.
    Engine::gD3DErrorText.clear();
    EXPECT_TRUE(mDisplay->Redraw());
}

// The set-up's name becomes part of the test's name, so it may hold only letters, digits and
// underscores and must differ from the others.
INSTANTIATE_TEST_SUITE_P(Screens, DDRedrawTest, ::testing::ValuesIn(DDTest::kSetups),
    [](const auto& info) { return std::string(info.param.mName); });

TEST(DDRedraw, NotInitialisedDrawsNothing)
{
    DDTest::Display display;
    EXPECT_FALSE(display->Redraw());
}

TEST(DDRedraw, RectangleLimitsTheCopy)
{
    DDTest::Display display;
    display.Settings().mWidth = 100;
    display.Settings().mHeight = 100;
    ASSERT_EQ(display->Init(nullptr, true), 0);
    DrawPattern(display->GetScreenImage());
    Rect part(20, 30, 10, 5);
    EnableCallLog(true);
    ASSERT_TRUE(display->Redraw(&part));
    std::vector<std::string> log = TakeCallLog();
    EnableCallLog(false);
    // Source and target read the same because the window's client area starts at the desktop's
    // corner here.
    EXPECT_NE(std::find(log.begin(), log.end(), "Blt (20,30,10,5) <- (20,30,10,5)"), log.end());
    std::vector<uint32_t> shown = PrimaryRegion(Rect(0, 0, 100, 100));
    std::vector<uint32_t> drawn = DDTest::Raw(display->mDrawSurface);
    EXPECT_EQ(shown[35 * 100 + 25], drawn[35 * 100 + 25]);
    EXPECT_EQ(shown[10 * 100 + 10], 0u); // outside the rectangle nothing was copied
}

TEST(DDRedraw, BeamSplitAndItsGivingUp)
{
    DisplayConfig config;
    // Armed at 10, split at 60 (the middle is 50), then the beam wraps to 20.
    config.scanLines = {{DD_OK, 10}, {DD_OK, 60}, {DD_OK, 80}, {DD_OK, 20}};
    DDTest::Display display(config);
    platform::ManualClock clock;
    platform::SetClock(&clock);
    display.Settings().mWidth = 100;
    display.Settings().mHeight = 100;
    // Waiting for the real beam, with the soft variant off, leads Redraw to the scan line readings
    // set up above.
    display.Settings().mWaitForVSync = true;
    display.Settings().mSoftVSyncWindowed = false;
    ASSERT_EQ(display->Init(nullptr, true), 0);
    DrawPattern(display->GetScreenImage());

    EnableCallLog(true);
    ASSERT_TRUE(display->Redraw());
    std::vector<std::string> log = TakeCallLog();
    std::vector<std::string> blits;
    // Waits for the blank are kept along with the blits, so the comparison below also shows that a
    // split frame does not wait for one.
    std::copy_if(log.begin(), log.end(), std::back_inserter(blits),
        [](const std::string& line) { return line.rfind("Blt", 0) == 0 || line == "WaitForVerticalBlank"; });
    // Reading 10 lies above the middle and arms the split. At 60 the beam has passed row 50 and
    // the upper half is copied; 80 changes nothing, and at 20 the beam has wrapped, so the lower
    // half follows.
    EXPECT_EQ(
        blits, (std::vector<std::string>{"Blt (0,0,100,50) <- (0,0,100,50)", "Blt (0,50,100,50) <- (0,50,100,50)"}));
    EXPECT_EQ(display->mMissedBeamCount, 0);
    EXPECT_EQ(PrimaryRegion(Rect(0, 0, 100, 100)), DDTest::Raw(display->mDrawSurface));

    // The scan line no longer answers: three misses wait for the blank, then it is not asked again.
    for (int frame = 1; frame <= 5; ++frame) {
        // Counts run on over the frames, so each frame is judged by its difference from the values
        // taken here.
        int readings = CallCount("GetScanLine");
        int blanks = CallCount("WaitForVerticalBlank");
        ASSERT_TRUE(display->Redraw());
        EXPECT_EQ(CallCount("WaitForVerticalBlank"), blanks + 1);
        EXPECT_EQ(CallCount("GetScanLine") > readings, frame <= 3) << frame;
        // The count stops at 3, and from then on GetScanLine is left out: frames 4 and 5 only wait
        // for the blank.
        EXPECT_EQ(display->mMissedBeamCount, std::min(frame, 3));
    }
    EnableCallLog(false);
}

} // namespace

namespace {

TEST(DDRedraw, DrawSurfaceInVideoMemory)
{
    DDTest::Display display;
    display.Settings().mWidth = 100;
    display.Settings().mHeight = 100;
    ASSERT_EQ(display->Init(nullptr, true), 0);
    display->SetDrawSurfaceInVideoMemory(true);
    ASSERT_TRUE(display->mDrawInVideoMemory);
    // The image is fetched after the switch, since from then on the screen is drawn on the
    // secondary surface and no longer on mDrawSurface.
    DDImage* screen = display->GetScreenImage();
    ASSERT_NE(display->mSecondarySurface, nullptr);
    EXPECT_EQ(screen->mSurface, display->mSecondarySurface);
    EXPECT_TRUE(screen->mVideoMemory);
    EXPECT_TRUE(display->mSecondarySurface->Caps() & DDSCAPS_VIDEOMEMORY);
    DrawPattern(screen);
    ASSERT_TRUE(display->Redraw());
    EXPECT_EQ(PrimaryRegion(Rect(0, 0, 100, 100)), DDTest::Raw(display->mSecondarySurface));

    // Without room in video memory the screen stays in system memory.
    DisplayConfig small;
    // A 100x100 screen at 32 bits needs 40000 bytes, far more than this. Init still succeeds, and
    // the request for video memory is dropped without an error.
    small.videoMemoryTotal = 1000;
    DDTest::Display cramped(small);
    cramped.Settings().mWidth = 100;
    cramped.Settings().mHeight = 100;
    ASSERT_EQ(cramped->Init(nullptr, true), 0);
    cramped->SetDrawSurfaceInVideoMemory(true);
    EXPECT_FALSE(cramped->mDrawInVideoMemory);
    EXPECT_EQ(cramped->GetScreenImage()->mSurface, cramped->mDrawSurface);
}

TEST(DDRedraw, ClearSurfaceLeavesThePitchGap)
{
    DDTest::Display display;
    display.Settings().mWidth = 4;
    display.Settings().mHeight = 2;
    ASSERT_EQ(display->Init(nullptr, true), 0);
    Surface* surface = display->mDrawSurface;
    SurfaceDesc desc;
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    auto* bytes = static_cast<uint8_t*>(desc.lpSurface);
    // The fill covers the full pitch of both rows, gap included, so that bytes ClearSurface leaves
    // alone can be told from cleared ones.
    std::fill(bytes, bytes + desc.lPitch * 2, 0xAB);
    ASSERT_EQ(surface->Unlock(nullptr), DD_OK);
    display->ClearSurface(surface);
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    for (int y = 0; y < 2; ++y) {
        // A row holds 4 pixels of 4 bytes, so bytes 0 to 15 must be zero and those from 16 up to
        // the pitch must keep 0xAB.
        for (int i = 0; i < desc.lPitch; ++i)
            ASSERT_EQ(bytes[y * desc.lPitch + i], i < 16 ? 0 : 0xAB) << y << " " << i;
    }
    ASSERT_EQ(surface->Unlock(nullptr), DD_OK);
    // A null surface is accepted and must not crash.
    display->ClearSurface(nullptr);
}

TEST(DDRedraw, HardwareTestRunsOnceWhenAskedFor)
{
    DDTest::Display display;
    EXPECT_FALSE(display->RunHardwareTest(nullptr)); // neither the test nor automatic 3-D wanted
    display.Settings().mAutoEnable3D = true;
    display->mIs3D = true;
    InjectFault("CreateDevice", 1, DDERR_OUTOFVIDEOMEMORY);
    // True means that the test ran, not that it passed: here it ran and failed.
    EXPECT_TRUE(display->RunHardwareTest(nullptr));
    ASSERT_NE(display->mD3DTester, nullptr);
    EXPECT_EQ(display->mD3DTester->mFailureReason, "DXError - CreateDevice: DDERR_OUTOFVIDEOMEMORY");
    EXPECT_FALSE(display->mIs3D); // a failure reason keeps 3-D off
    // The settings still ask for 3-D, but the test is not run a second time.
    EXPECT_FALSE(display->RunHardwareTest(nullptr));
}

} // namespace
