/*
 * Pins down the exact numbers behind colours, rectangles, image cels and animation timing, without
 * creating an application or a display. Colours and rectangles run through tables of inputs and
 * expected results. Outlines are drawn on a RecordingImage, whose list of calls shows the geometry
 * of each fill, so no pixels need comparing. Image attributes are checked after copying, and frame
 * maps and delays after Compute has derived them from the animation type and the delays given. The
 * tests share no state, so their order does not matter.
 */
#include "RecordingImage.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageAnimInfo.h"
#include "engine/types/Color.h"
#include "engine/types/Rect.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(ColorTest, ConstructorsFollowThePackedLayout)
{
    // A single packed value with a zero alpha byte counts as opaque: 0x00FF0000 gets alpha 255,
    // while 0x01000000 keeps its 1. Full transparency therefore needs a form with a separate
    // alpha, as in 0x123456 with 0.
    struct Case {
        Color color;
        int r, g, b, a;
    } cases[] = {
        {Color(), 0, 0, 0, 255},
        {Color(0x00FF0000), 255, 0, 0, 255},
        {Color(static_cast<int>(0x80FF0000u)), 255, 0, 0, 128},
        {Color(0x01000000), 0, 0, 0, 1},
        {Color(0x123456, 0), 0x12, 0x34, 0x56, 0},
        {Color(1, 2, 3), 1, 2, 3, 255},
        {Color(1, 2, 3, 4), 1, 2, 3, 4},
        {Color::OpaqueFrom(Color(9, 8, 7, 6)), 9, 8, 7, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.color.GetRed(), c.r);
        EXPECT_EQ(c.color.GetGreen(), c.g);
        EXPECT_EQ(c.color.GetBlue(), c.b);
        EXPECT_EQ(c.color.GetAlpha(), c.a);
    }
}

TEST(ColorTest, ToIntPacksWithoutMaskingAndComparesAllComponents)
{
    EXPECT_EQ(Color(255, 0, 0, 255).ToInt(), 0xFFFF0000u);
    EXPECT_EQ(Color(0x12, 0x34, 0x56, 0x78).ToInt(), 0x78123456u);
    // Red 256 carries into the alpha byte.
    EXPECT_EQ(Color(256, 0, 0, 0).ToInt(), 0x01000000u);
    EXPECT_TRUE(Color::White == Color(255, 255, 255, 255));
    EXPECT_TRUE(Color::Black == Color(0, 0, 0, 255));
    EXPECT_TRUE(Color(1, 2, 3, 4) != Color(1, 2, 3, 5));
    EXPECT_FALSE(Color(1, 2, 3, 4) != Color(1, 2, 3, 4));
}

TEST(RectTest, IntersectionKeepsZeroSizesAndDropsNegativeOnes)
{
    // Touching edges leave an empty strip: the first right edge is 10 and the second rectangle
    // starts at 10, so the width is 0 and the height 5 stays. Starting at 11 would make the width
    // -1, and the whole result becomes zero, position included.
    struct Case {
        Rect a, b, expected;
    } cases[] = {
        {Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), Rect(10, 0, 0, 5)},
        {Rect(0, 0, 10, 10), Rect(11, 0, 5, 5), Rect(0, 0, 0, 0)},
        {Rect(0, 0, 10, 10), Rect(2, 3, 4, 20), Rect(2, 3, 4, 7)},
        {Rect(-5, -5, 10, 10), Rect(0, 0, 10, 10), Rect(0, 0, 5, 5)},
        {Rect(0, 0, 10, 10), Rect(0, 20, 10, 10), Rect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Intersection(c.b), c.expected);
        // Swapping the operands must not change the result.
        EXPECT_EQ(c.b.Intersection(c.a), c.expected);
    }
    // The same rule in fractions: 1.5 - 1.5 gives width 0, which is kept, while 1 - 1.25 is
    // negative and yields the default rectangle.
    EXPECT_EQ(DoubleRect(0, 0, 1.5, 1.5).Intersection(DoubleRect(1.5, 0.5, 2, 2)), DoubleRect(1.5, 0.5, 0, 1));
    EXPECT_EQ(DoubleRect(0, 0, 1, 1).Intersection(DoubleRect(1.25, 0, 2, 2)), DoubleRect());
}

TEST(ImageTest, DrawRectOutlinesThroughFourFills)
{
    RecordingImage image(20, 20);
    image.DrawRect(Rect(5, 5, 0, 0), Color::White, 0);
    ASSERT_EQ(image.mCalls.size(), 4u);
    EXPECT_EQ(image.mCalls[0].mRect, Rect(5, 5, 1, 1));
    EXPECT_EQ(image.mCalls[1].mRect, Rect(5, 5, 1, 1));
    // With height 0 the sides get 0 - 1 = -1 and are still passed on as fills.
    EXPECT_EQ(image.mCalls[2].mRect, Rect(5, 6, 1, -1));
    EXPECT_EQ(image.mCalls[3].mRect, Rect(5, 6, 1, -1));

    image.mCalls.clear();
    image.DrawRect(Rect(1, 2, 3, 4), Color::White, 1);
    ASSERT_EQ(image.mCalls.size(), 4u);
    // The outline spans one pixel more than the size: width 3 gives rows of 4, and the bottom row
    // lies at 2 + 4 = 6. The sides start one below the top and are 4 - 1 = 3 high, so no corner is
    // filled twice, which would show with a translucent colour.
    EXPECT_EQ(image.mCalls[0].mRect, Rect(1, 2, 4, 1));
    EXPECT_EQ(image.mCalls[1].mRect, Rect(1, 6, 4, 1));
    EXPECT_EQ(image.mCalls[2].mRect, Rect(1, 3, 1, 3));
    EXPECT_EQ(image.mCalls[3].mRect, Rect(4, 3, 1, 3));
    EXPECT_EQ(image.mCalls[3].mDrawMode, 1);
}

TEST(ImageTest, CelRectsAndCopiedAttributes)
{
    Image image;
    image.mWidth = 128;
    image.mHeight = 64;
    image.mNumCols = 4;
    image.mNumRows = 2;
    // A cel is 128 / 4 = 32 by 64 / 2 = 32. Number 5 falls in column 5 % 4 = 1 of row 5 / 4 = 1,
    // hence the position 32, 32.
    EXPECT_EQ(image.GetCelRect(5), Rect(32, 32, 32, 32));
    EXPECT_EQ(image.GetCelRect(0), Rect(0, 0, 32, 32));

    image.mAnimInfo = new ImageAnimInfo();
    image.mAnimInfo->mFrameMap = {3, 1};
    Image copy(image);
    EXPECT_EQ(copy.mWidth, 128);
    EXPECT_EQ(copy.mNumCols, 4);
    ASSERT_NE(copy.mAnimInfo, nullptr);
    // The copy gets an animation object of its own with equal content, so neither image depends on
    // the other's lifetime.
    EXPECT_NE(copy.mAnimInfo, image.mAnimInfo);
    EXPECT_EQ(copy.mAnimInfo->mFrameMap, image.mAnimInfo->mFrameMap);

    Image other;
    other.mWidth = 7;
    other.CopyAttributes(&image);
    // CopyAttributes takes over the grid and the animation but leaves the size alone.
    EXPECT_EQ(other.mWidth, 7);
    EXPECT_EQ(other.mNumRows, 2);
    ASSERT_NE(other.mAnimInfo, nullptr);
    other.CopyAttributes(&copy);
    Image plain;
    // A source without animation removes the one already held instead of leaving it in place.
    other.CopyAttributes(&plain);
    EXPECT_EQ(other.mAnimInfo, nullptr);
}

TEST(ImageAnimInfoTest, ComputeBuildsFrameMapsAndDelays)
{
    ImageAnimInfo pingPong;
    pingPong.mAnimType = ANIMTYPE_PINGPONG;
    pingPong.mFrameDelay = 10;
    pingPong.Compute(4, 0, 0);
    // The way back leaves out both end cels, so four cels give six frames and 6 * 10 = 60.
    EXPECT_EQ(pingPong.mFrameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(pingPong.mNumCels, 6);
    EXPECT_EQ(pingPong.mTotalAnimTime, 60);

    ImageAnimInfo delays;
    delays.mAnimType = ANIMTYPE_LOOP;
    delays.mFrameDelay = 20;
    delays.mPerFrameDelay = {0, 50};
    delays.Compute(3, 0, 0);
    // A zero entry and a missing one are both filled from mFrameDelay: 20 + 50 + 20 = 90.
    EXPECT_EQ(delays.mPerFrameDelay, (std::vector<int>{20, 50, 20}));
    EXPECT_EQ(delays.mTotalAnimTime, 90);

    ImageAnimInfo ends;
    ends.mFrameDelay = 0; // raised to 1
    ends.Compute(0, 7, 9); // one cel at least
    EXPECT_EQ(ends.mNumCels, 1);
    EXPECT_EQ(ends.mFrameDelay, 1);
    // The single frame is both first and last, and the end delay of 9 wins over the begin delay of
    // 7.
    EXPECT_EQ(ends.mPerFrameDelay, (std::vector<int>{9}));
    EXPECT_EQ(ends.mTotalAnimTime, 9);

    ImageAnimInfo beginEnd;
    beginEnd.mFrameDelay = 5;
    beginEnd.Compute(4, 100, 200);
    // Begin and end delays replace those of the first and last frame only: 100 + 5 + 5 + 200 =
    // 310.
    EXPECT_EQ(beginEnd.mPerFrameDelay, (std::vector<int>{100, 5, 5, 200}));
    EXPECT_EQ(beginEnd.mTotalAnimTime, 310);
}
