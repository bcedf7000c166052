/*
 * Checks that the mouse cursor shows on the primary surface and leaves no trace when it moves. The
 * fixture presents a patterned frame in a window on a larger desktop, keeps a copy of the primary,
 * and each test then compares later reads of the primary with that copy. A position names the
 * middle of the cursor: the 32 x 32 image starts 16 pixels left of and above it, and the 64 x 64
 * area saved for restoring starts 32 pixels before it. Redraw puts the cursor on while presenting,
 * SetCursorPos moves it between frames, and the draw surface must never contain it. The last test
 * repeats this in full-screen mode, where the primary has the size of the frame and no window
 * offset.
 */
#include "DDTestDisplay.h"

#include <thread>

using namespace platform::dd;
using Engine::Color;
using Engine::DDImage;
using Engine::MemoryImage;
using Engine::Rect;

namespace {

constexpr int kOriginX = 30, kOriginY = 40;
// The images are given as ARGB with an alpha of 0xFF, but the primary reads back with a zero top
// byte, so the expected value differs from the 0xFFFF0000 put in.
constexpr uint32_t kCursorRed = 0x00FF0000; // raw XRGB8888 of the cursor's colour

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDisplay.Settings().mWidth = 200;
        mDisplay.Settings().mHeight = 150;
        // A window away from the desktop's corner makes a mix-up of client and screen coordinates
        // visible, and unequal offsets do the same for swapped axes.
        Engine::DisplaySeam::GetStandInWindow().mClientX = kOriginX;
        Engine::DisplaySeam::GetStandInWindow().mClientY = kOriginY;
        ASSERT_EQ(mDisplay->Init(nullptr, true), 0);
        // A background where every pixel differs, so that any misplaced copy shows.
        std::vector<uint32_t> noise(200 * 150);
        for (size_t i = 0; i < noise.size(); ++i)
            noise[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
        MemoryImage background;
        background.SetBits(noise.data(), 200, 150);
        mDisplay->GetScreenImage()->Blit(&background, 0, 0, Rect(0, 0, 200, 150), Color::White, 0);
        ASSERT_TRUE(mDisplay->Redraw());
        // Taken after a frame was presented and before a cursor image is set, so it holds the
        // desktop around the window as well as the clean frame.
        mBackground = Primary();
        // A 32 x 32 red cursor.
        std::vector<uint32_t> red(32 * 32, 0xFFFF0000u);
        mCursor.SetBits(red.data(), 32, 32);
    }

    static std::vector<uint32_t> Primary()
    {
        Surface* primary = AcquirePrimary();
        std::vector<uint32_t> raw = DDTest::Raw(primary);
        primary->Release();
        return raw;
    }
    // Whether primary pixel (client x, y) shows the cursor.
    static bool CursorAt(const std::vector<uint32_t>& primary, int x, int y)
    {
        // The desktop is 1024 pixels wide, so client (25, 25) is screen (55, 65), index 65 * 1024
        // + 55 = 66615.
        return primary[static_cast<size_t>(y + kOriginY) * 1024 + x + kOriginX] == kCursorRed;
    }
    // The primary equals the background everywhere outside the client rectangle `except`.
    void ExpectBackgroundOutside(const Rect& except)
    {
        std::vector<uint32_t> now = Primary();
        // Mismatches are counted and reported once, not pixel by pixel. Pixels inside the
        // rectangle are not looked at, which is why the tests pair this with CursorAt.
        int wrong = 0;
        for (int y = 0; y < 768; ++y) {
            for (int x = 0; x < 1024; ++x) {
                int cx = x - kOriginX, cy = y - kOriginY;
                bool inside = cx >= except.mX && cx < except.mX + except.mWidth && cy >= except.mY
                    && cy < except.mY + except.mHeight;
                size_t i = static_cast<size_t>(y) * 1024 + x;
                if (!inside && now[i] != mBackground[i])
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    DDTest::Display mDisplay;
    MemoryImage mCursor;
    std::vector<uint32_t> mBackground;
};

TEST_F(CursorTest, SettingTheImage)
{
    EXPECT_TRUE(mDisplay->SetCursorImage(&mCursor));
    // The result tells whether the image changed: setting the same one again gives false, and
    // taking it away counts as a change.
    EXPECT_FALSE(mDisplay->SetCursorImage(&mCursor));
    EXPECT_TRUE(mDisplay->SetCursorImage(nullptr));
    // The flag is raised by hand to pose as a leftover from an earlier cursor; drawing without an
    // image has to drop it.
    mDisplay->mHasOldCursorArea = true;
    mDisplay->DrawCursorTo(mDisplay->mPrimarySurface, true);
    EXPECT_FALSE(mDisplay->mHasOldCursorArea);
    mDisplay->SetCursorPos(10, 10);
    EXPECT_EQ(Primary(), mBackground);
}

TEST_F(CursorTest, AreaIsClippedToThePresentation)
{
    mDisplay->SetCursorImage(&mCursor);
    mDisplay->SetCursorPos(10, 10);
    EXPECT_TRUE(mDisplay->mHasOldCursorArea);
    std::vector<uint32_t> shown = Primary();
    // Area (-22, -22, 64, 64); the image stands at (-6, -6), so 26 x 26 of it is visible.
    EXPECT_TRUE(CursorAt(shown, 0, 0));
    // The image ends at -6 + 32 = 26, exclusive, so 25 is its last column and row and 26 the first
    // of the background.
    EXPECT_TRUE(CursorAt(shown, 25, 25));
    EXPECT_FALSE(CursorAt(shown, 26, 10));
    EXPECT_FALSE(CursorAt(shown, 10, 26));
    ExpectBackgroundOutside(Rect(0, 0, 26, 26));
    // The saved background sits at offset (22, 22) of the old area and covers (0, 0, 42, 42).
    std::vector<uint32_t> saved = DDTest::Raw(mDisplay->mOldCursorArea);
    // Client (0, 0) is found at index 22 * 64 + 22 = 1430 of the saved area, and (41, 41) at 63 *
    // 64 + 63 = 4095, its last pixel.
    for (int y = 0; y < 42; ++y)
        for (int x = 0; x < 42; ++x)
            ASSERT_EQ(saved[static_cast<size_t>(y + 22) * 64 + x + 22],
                mBackground[static_cast<size_t>(y + kOriginY) * 1024 + x + kOriginX]);
}

TEST_F(CursorTest, MovingRestoresTheBackground)
{
    mDisplay->SetCursorImage(&mCursor);
    mDisplay->SetCursorPos(100, 80);
    mDisplay->SetCursorPos(105, 80); // 59 x 64 of the two areas overlap
    std::vector<uint32_t> shown = Primary();
    EXPECT_TRUE(CursorAt(shown, 89, 64));
    EXPECT_TRUE(CursorAt(shown, 120, 95));
    // Column 88 was covered while the image stood at 84 to 115; after the move it starts at 89, so
    // this pixel must have been restored.
    EXPECT_FALSE(CursorAt(shown, 88, 70));
    ExpectBackgroundOutside(Rect(89, 64, 32, 32));

    // The old area spans columns 73 to 136 and the new one starts at 170 - 32 = 138. The image
    // starts at row 124, which leaves 26 rows above the window's bottom at 150.
    mDisplay->SetCursorPos(170, 140); // no overlap: the old area comes back unchanged
    ExpectBackgroundOutside(Rect(154, 124, 32, 26));
    mDisplay->SetCursorPos(20, 20);
    ExpectBackgroundOutside(Rect(4, 4, 32, 32));
    EXPECT_EQ(mDisplay->mCursorX.load(), 20);
}

TEST_F(CursorTest, FrameDrawsTheCursorWhileItIsPresented)
{
    mDisplay->SetCursorImage(&mCursor);
    int blits = CallCount("Blt");
    // Raising the flag by hand poses as a frame in progress, during which a move may only leave
    // its position for that frame to pick up.
    mDisplay->mRedrawing = true;
    mDisplay->SetCursorPos(50, 60);
    mDisplay->mRedrawing = false;
    EXPECT_EQ(CallCount("Blt"), blits); // only recorded
    EXPECT_EQ(mDisplay->mNextCursorX.load(), 50);

    std::vector<uint32_t> screen = DDTest::Raw(mDisplay->mDrawSurface);
    ASSERT_TRUE(mDisplay->Redraw());
    EXPECT_TRUE(mDisplay->mHasOldCursorArea);
    EXPECT_EQ(mDisplay->mCursorX.load(), 50);
    ExpectBackgroundOutside(Rect(34, 44, 32, 32));
    EXPECT_TRUE(CursorAt(Primary(), 34, 44));
    EXPECT_EQ(DDTest::Raw(mDisplay->mDrawSurface), screen); // the frame itself stays clean

    // This move can only restore the background if the frame saved what lay beneath the cursor it
    // drew.
    mDisplay->SetCursorPos(150, 100);
    ExpectBackgroundOutside(Rect(134, 84, 32, 32));
}

TEST_F(CursorTest, CursorThreadAndFramesTogether)
{
    mDisplay->SetCursorImage(&mCursor);
    std::vector<uint32_t> screen = DDTest::Raw(mDisplay->mDrawSurface);
    // Positions stay within 20 to 179 across and 20 to 129 down, so the image always lies wholly
    // inside the 200 x 150 window while its saved area is often clipped.
    std::thread cursor([this] {
        for (int i = 0; i < 300; ++i)
            mDisplay->SetCursorPos(20 + (i * 37) % 160, 20 + (i * 53) % 110);
    });
    for (int frame = 0; frame < 40; ++frame)
        ASSERT_TRUE(mDisplay->Redraw());
    cursor.join();
    // Where the two threads' last steps fell is unknown, so after the join one more move brings
    // the cursor to a known place before the pixels are compared.
    mDisplay->SetCursorPos(100, 75);
    EXPECT_EQ(DDTest::Raw(mDisplay->mDrawSurface), screen);
    ExpectBackgroundOutside(Rect(84, 59, 32, 32));
    EXPECT_TRUE(CursorAt(Primary(), 84, 59));
}

} // namespace

namespace {

TEST(FullScreenCursor, DrawnIntoTheBackBufferAndMovedOnThePrimary)
{
    DDTest::Display display;
    display.Settings().mWidth = 200;
    display.Settings().mHeight = 150;
    display.Settings().mFullScreenBits = 32;
    ASSERT_EQ(display->Init(nullptr, false), 0);
    display->GetScreenImage()->FillRect(Rect(0, 0, 200, 150), Color(0, 0, 200), 0);
    // The edges of this rectangle run through all three cursor positions below, so a background
    // restored at the wrong offset would show.
    display->GetScreenImage()->FillRect(Rect(60, 40, 80, 70), Color(0, 200, 0), 0);
    std::vector<uint32_t> frame = DDTest::Raw(display->mDrawSurface);
    MemoryImage cursor;
    std::vector<uint32_t> red(32 * 32, 0xFFFF0000u);
    red[0] = 0; // a transparent corner shows the frame
    cursor.SetBits(red.data(), 32, 32);
    display->SetCursorImage(&cursor);
    // Set directly, without SetCursorPos, so that Redraw alone brings the cursor onto the screen.
    display->mNextCursorX = 50;
    display->mNextCursorY = 60;
    ASSERT_TRUE(display->Redraw());

    auto expectFrameWithCursorAt = [&](int left, int top) {
        Surface* primary = AcquirePrimary();
        std::vector<uint32_t> shown = DDTest::Raw(primary);
        primary->Release();
        ASSERT_EQ(shown.size(), frame.size());
        int wrong = 0;
        for (int y = 0; y < 150; ++y) {
            for (int x = 0; x < 200; ++x) {
                size_t i = static_cast<size_t>(y) * 200 + x;
                // The top-left pixel is transparent in the image and must show the frame at every
                // position.
                bool cursorPixel = x >= left && x < left + 32 && y >= top && y < top + 32 && !(x == left && y == top);
                if (shown[i] != (cursorPixel ? kCursorRed : frame[i]))
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << left << "," << top;
    };
    expectFrameWithCursorAt(34, 44);
    EXPECT_EQ(DDTest::Raw(display->mDrawSurface), frame);
    display->SetCursorPos(60, 70);
    expectFrameWithCursorAt(44, 54);
    // The first move overlapped the old area by 54 x 54 pixels; this one has no overlap, so the
    // whole old area must come back.
    display->SetCursorPos(150, 100);
    expectFrameWithCursorAt(134, 84);
}

} // namespace
