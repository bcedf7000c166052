/*
 * Checks what Graphics passes to its destination image once translation, clipping, scale, colour
 * and draw mode have been applied. Draws go to a RecordingImage, whose list of calls is compared
 * by operation name and rectangle, or to a MemoryImage where the covered pixels themselves matter.
 * Graphics keeps its state from one draw to the next, so the steps within a test depend on their
 * order, and the recorded list is cleared between steps to let the indices start at 0 again.
 */
#include "engine/graphics/Graphics.h"

#include "RecordingImage.h"
#include "engine/graphics/Matrix3.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/Transform2D.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

TEST(GraphicsTest, StateDefaultsStackAndNullDestination)
{
    Graphics none(nullptr);
    EXPECT_EQ(none.mClipRect, Rect(0, 0, 0, 0));
    none.SetColor(Color::White);
    none.FillRect(0, 0, 10, 10); // goes nowhere

    RecordingImage image(40, 30);
    Graphics g(&image);
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 40, 30));
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    EXPECT_TRUE(g.mWriteColoredString);
    EXPECT_FALSE(g.GetFastStretch());

    g.PopState(); // empty stack: nothing changes
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 40, 30));
    g.PushState();
    g.Translate(5, 6);
    // The clip is given in translated coordinates: (0, 0) becomes (5, 6), and since the result
    // lies inside the image its size stays 10 by 10.
    g.ClipRect(0, 0, 10, 10);
    g.SetColor(Color(1, 2, 3));
    EXPECT_EQ(g.mClipRect, Rect(5, 6, 10, 10));
    // The copy takes over the current clip but not the saved states: its stack is empty although g
    // has one pushed. The caller owns the copy and must delete it.
    Graphics* copy = g.CreateCopy();
    EXPECT_TRUE(copy->mStateStack.empty());
    EXPECT_EQ(copy->mClipRect, Rect(5, 6, 10, 10));
    delete copy;
    g.PopState();
    EXPECT_EQ(g.mTransX, 0.0f);
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 40, 30));
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    g.PushState(); // destroyed with a pushed state: freed (ASan)
}

TEST(GraphicsTest, FillsAndOutlinesAreTranslatedAndClipped)
{
    RecordingImage image(40, 30);
    Graphics g(&image);
    g.Translate(3, 4);
    g.SetColor(Color(255, 0, 0, 0));
    g.FillRect(0, 0, 5, 5);
    g.DrawRect(0, 0, 5, 5);
    EXPECT_TRUE(image.mCalls.empty()); // alpha 0 never reaches the image

    g.SetColor(Color(255, 0, 0, 255));
    g.SetDrawMode(DRAWMODE_ADDITIVE);
    // Translation comes first and moves the rectangle to (-7, -6). Clipping at 0 then leaves -7 +
    // 15 = 8 columns and -6 + 15 = 9 rows.
    g.FillRect(Rect(-10, -10, 15, 15));
    ASSERT_EQ(image.mCalls.size(), 1u);
    EXPECT_EQ(image.mCalls[0].mRect, Rect(0, 0, 8, 9));
    EXPECT_EQ(image.mCalls[0].mDrawMode, DRAWMODE_ADDITIVE);

    image.mCalls.clear();
    image.mRecordDrawRect = true;
    g.DrawRect(0, 0, 10, 10); // wholly inside: one outline of the image
    ASSERT_EQ(image.Only("DrawRect").size(), 1u);
    EXPECT_EQ(image.mCalls[0].mRect, Rect(3, 4, 10, 10));

    image.mCalls.clear();
    // The outline starts at (33, 4), so its right edge is column 43 and its bottom edge row 14.
    // The image ends at column 39, which leaves runs of 7. The sides cover rows 5 to 13 because
    // the top and bottom runs already hold the corners. A side that is clipped away still arrives
    // as an empty fill.
    g.DrawRect(30, 0, 10, 10); // reaching outside: four clipped fills
    std::vector<RecordingImage::Call> fills = image.Only("FillRect");
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0].mRect, Rect(33, 4, 7, 1));
    EXPECT_EQ(fills[1].mRect, Rect(33, 14, 7, 1));
    EXPECT_EQ(fills[2].mRect, Rect(33, 5, 1, 9));
    EXPECT_EQ(fills[3].mRect, Rect(0, 0, 0, 0)); // right edge at x 43 is outside

    // On a memory image the outline of (0, 0, 10, 10) covers 11 by 11 pixels.
    MemoryImage memory;
    memory.Create(20, 20);
    Graphics m(&memory);
    m.SetColor(Color::White);
    m.DrawRect(0, 0, 10, 10);
    int count = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (memory.GetBits()[y * 20 + x] != 0) {
                EXPECT_TRUE(x <= 10 && y <= 10 && (x == 0 || y == 0 || x == 10 || y == 10));
                ++count;
            }
    // Four sides of 11 pixels share 4 corners: 4 * 11 - 4 = 40.
    EXPECT_EQ(count, 40);
}

TEST(GraphicsTest, ClipLineCutsAgainstTheClipRect)
{
    RecordingImage image(8, 8);
    Graphics g(&image);
    // The clip covers pixels 0 to 7, and a cut line ends on the last pixel, 7, not on the edge at
    // 8. The second case runs right to left but comes back left to right, so the ends can be
    // swapped. A line with both ends beyond the same edge is invisible, as with y 20 and 9.
    struct Case {
        double x1, y1, x2, y2;
        bool visible;
        double ex1, ey1, ex2, ey2;
    } cases[] = {
        {-10, 5, 10, 5, true, 0, 5, 7, 5},
        {10, 5, -10, 5, true, 0, 5, 7, 5},
        {-10, -1, -1, 5, false, 0, 0, 0, 0},
        {1, 20, 5, 9, false, 0, 0, 0, 0},
        {2, -2, 2, 20, true, 2, 0, 2, 7},
        {-4, -4, 12, 12, true, 0, 0, 7, 7},
        {1, 1, 3, 2, true, 1, 1, 3, 2},
    };
    for (const Case& c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        ASSERT_EQ(g.ClipLine(x1, y1, x2, y2), c.visible) << c.x1 << "," << c.y1;
        if (!c.visible)
            continue;
        EXPECT_DOUBLE_EQ(x1, c.ex1);
        EXPECT_DOUBLE_EQ(y1, c.ey1);
        EXPECT_DOUBLE_EQ(x2, c.ex2);
        EXPECT_DOUBLE_EQ(y2, c.ey2);
    }

    g.Translate(1, 0);
    g.SetColor(Color(0, 0, 0, 0)); // lines have no alpha test
    // Translation gives x from -19 to 21, which is cut to 0 and 7. The recorded rectangle holds
    // the two end points, (0, 3) and (7, 3), not a position and a size.
    g.DrawLine(-20, 3, 20, 3);
    ASSERT_EQ(image.mCalls.size(), 1u);
    EXPECT_EQ(image.mCalls[0].mRect, Rect(0, 3, 7, 3));
}

TEST(GraphicsTest, ImageDrawsForwardTheRightRectangles)
{
    RecordingImage dest(100, 100);
    RecordingImage source(10, 10);
    Graphics g(&dest);
    g.SetColor(Color(1, 2, 3, 4));

    // A source rectangle that reaches past the image is refused as a whole, not cut to fit.
    g.DrawImage(&source, 3, 3, Rect(0, 0, 11, 10)); // one pixel wider than the image
    g.DrawImage(&source, 3, 3, Rect(0, 1, 10, 10)); // one pixel below
    EXPECT_TRUE(dest.mCalls.empty());

    // The image lands at (-2, 95), so two columns fall off the left and five rows off the bottom.
    // The source rectangle skips the same two columns, which keeps the remaining pixels in place.
    g.Translate(-2, 95);
    g.DrawImage(&source, 0, 0);
    ASSERT_EQ(dest.mCalls.size(), 1u);
    EXPECT_EQ(dest.mCalls[0].mRect, Rect(0, 95, 8, 5));
    EXPECT_EQ(dest.mCalls[0].mSrc, Rect(2, 0, 8, 5));
    EXPECT_EQ(dest.mCalls[0].mColor, Color::White); // not colorizing

    dest.mCalls.clear();
    g.Translate(2, -95);
    g.SetColorizeImages(true);
    g.DrawImageMirrored(&source, 95, 0, Rect(0, 0, 10, 10), true);
    ASSERT_EQ(dest.mCalls.size(), 1u);
    EXPECT_EQ(dest.mCalls[0].mOp, "BlitMirrored");
    EXPECT_EQ(dest.mCalls[0].mRect, Rect(95, 0, 5, 10));
    EXPECT_EQ(dest.mCalls[0].mSrc, Rect(5, 0, 5, 10)); // the right half shows at the left
    EXPECT_EQ(dest.mCalls[0].mColor, Color(1, 2, 3, 4));

    dest.mCalls.clear();
    // The scale applies to the position as well as the size: 3 * 2 = 6 and 10 * 2 = 20.
    g.mScaleX = g.mScaleY = 2.0f;
    g.DrawImage(&source, 3, 3, Rect(0, 0, 10, 10));
    g.DrawImage(&source, 3, 3); // the whole image falls back to the scaled form
    ASSERT_EQ(dest.mCalls.size(), 2u);
    EXPECT_EQ(dest.mCalls[0].mOp, "BlitStretched");
    EXPECT_EQ(dest.mCalls[0].mRect, Rect(6, 6, 20, 20));
    EXPECT_EQ(dest.mCalls[1].mRect, Rect(6, 6, 20, 20));

    dest.mCalls.clear();
    g.mScaleX = g.mScaleY = 1.0f;
    g.SetFastStretch(true);
    g.Translate(1, 1);
    g.DrawImage(&source, 2, 2, 30, 40);
    g.DrawImage(&source, Rect(0, 0, 5, 5), Rect(1, 1, 2, 2));
    g.DrawImageAtFloat(&source, 0.5f, 0.25f);
    g.DrawImageRotated(&source, 4, 5, 0.5);
    // The odd size shows that the centre is halved in whole pixels: 5 / 2 = 2 and 3 / 2 = 1. A
    // centre of 2.5 would be recorded as 5, not 4.
    Rect part(0, 0, 5, 3);
    g.DrawImageRotated(&source, 4, 5, 0.5, &part);
    g.DrawImageMatrix(&source, Matrix3(), part, 2.0f, 3.0f);
    ASSERT_EQ(dest.mCalls.size(), 6u);
    EXPECT_EQ(dest.mCalls[0].mRect, Rect(3, 3, 30, 40));
    EXPECT_EQ(dest.mCalls[0].mSrc, Rect(0, 0, 10, 10));
    EXPECT_TRUE(dest.mCalls[0].mFlag);
    EXPECT_EQ(dest.mCalls[1].mRect, Rect(1, 1, 5, 5));
    EXPECT_EQ(dest.mCalls[2].mX, 1.5f);
    EXPECT_EQ(dest.mCalls[2].mY, 1.25f);
    EXPECT_EQ(dest.mCalls[3].mRect, Rect(10, 10, 0, 0)); // centre (5, 5), doubled by the recorder
    EXPECT_EQ(dest.mCalls[4].mRect, Rect(4, 2, 0, 0)); // centre (2, 1)
    EXPECT_EQ(dest.mCalls[4].mSrc, part);
    EXPECT_EQ(dest.mCalls[5].mX, 3.0f);
    EXPECT_EQ(dest.mCalls[5].mClip, Rect(0, 0, 100, 100));
}

TEST(GraphicsTest, DrawImageTransformPicksTheSimplestBlit)
{
    RecordingImage dest(100, 100);
    RecordingImage source(10, 8);
    Graphics g(&dest);
    Rect src(0, 0, 10, 8);

    Transform2D moved;
    moved.Translate(3, 4);
    // The point (20, 20) is where the centre of the source goes, so half the drawn size is
    // subtracted: (5, 4) here, (10, 8) for the doubled image.
    g.DrawImageTransform(&source, moved, src, 20, 20);
    Transform2D turned;
    turned.Rotate(0.25f);
    turned.Translate(1, 2);
    g.DrawImageTransform(&source, turned, src, 20, 20);
    Transform2D mirrored;
    mirrored.Scale(-1, 1);
    g.DrawImageTransform(&source, mirrored, src, 20, 20);
    Transform2D doubled;
    doubled.Scale(2, 2);
    g.DrawImageTransform(&source, doubled, src, 20, 20);
    Transform2D complex;
    complex.Rotate(0.25f);
    complex.Scale(2, 2);
    g.DrawImageTransform(&source, complex, src, 20, 20);
    Transform2D moved2;
    moved2.Translate(0.75f, 0);
    // The last argument keeps the fraction of the position: 0.75 + 20 - 5 + 0.5 = 16.25 is not
    // truncated.
    g.DrawImageTransform(&source, moved2, src, 20, 20, true);

    ASSERT_EQ(dest.mCalls.size(), 6u);
    EXPECT_EQ(dest.mCalls[0].mOp, "Blit");
    EXPECT_EQ(dest.mCalls[0].mRect, Rect(18, 20, 10, 8)); // trunc(3 + 20 - 5 + 0.5), trunc(4 + 20 - 4 + 0.5)
    EXPECT_EQ(dest.mCalls[1].mOp, "BlitRotated");
    EXPECT_EQ(dest.mCalls[1].mX, 16.0f); // trunc(20 + 1 - 5 + 0.5)
    EXPECT_EQ(dest.mCalls[1].mY, 18.0f);
    EXPECT_EQ(dest.mCalls[1].mRect, Rect(10, 8, 0, 0)); // centre (5, 4)
    EXPECT_FLOAT_EQ(static_cast<float>(dest.mCalls[1].mAngle), 0.25f);
    EXPECT_EQ(dest.mCalls[2].mOp, "BlitMirrored");
    EXPECT_EQ(dest.mCalls[2].mRect, Rect(15, 16, 10, 8));
    EXPECT_EQ(dest.mCalls[3].mOp, "BlitStretched");
    EXPECT_EQ(dest.mCalls[3].mRect, Rect(10, 12, 20, 16));
    EXPECT_EQ(dest.mCalls[4].mOp, "BlitMatrix");
    EXPECT_EQ(dest.mCalls[5].mOp, "BlitAtFloat");
    EXPECT_FLOAT_EQ(dest.mCalls[5].mX, 16.25f);
}

TEST(GraphicsTest, ImageBoxTilesTheRectangleExactlyOnce)
{
    MemoryImage dest;
    dest.Create(120, 60);
    MemoryImage source;
    // Blue 1 turns the destination into a counter: a gap between tiles leaves 0 and an overlap
    // gives 2.
    std::vector<uint32_t> pixels(30 * 30, 0xFF000001u);
    source.SetBits(pixels.data(), 30, 30);
    // Each blit adds 1 to the blue of every pixel it covers.
    Graphics g(&dest);
    g.SetDrawMode(DRAWMODE_ADDITIVE);
    g.Translate(5, 7);
    g.DrawImageBox(Rect(0, 0, 100, 40), &source);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            bool inside = x >= 5 && x < 105 && y >= 7 && y < 47;
            ASSERT_EQ(dest.GetBits()[y * 120 + x] & 0xFF, inside ? 1u : 0u) << x << "," << y;
        }

    // 4 corners, 8 tiles across twice, 2 tiles down twice and 16 centre tiles.
    RecordingImage recording(120, 60);
    // The tile counts follow from cells of 10 by 10, a third of the image each way: between the
    // corners remain 100 - 20 = 80 pixels across, or 8 tiles, and 40 - 20 = 20 down, or 2 tiles.
    RecordingImage image(30, 30);
    Graphics r(&recording);
    r.DrawImageBox(Rect(0, 0, 100, 40), &image);
    EXPECT_EQ(recording.Only("Blit").size(), 4u + 16u + 4u + 16u);
    int area = 0;
    for (const RecordingImage::Call& c : recording.mCalls)
        area += c.mRect.mWidth * c.mRect.mHeight;
    EXPECT_EQ(area, 100 * 40);
    // One rectangle has width 0, so nothing is added to the 40 calls.
    r.DrawImageBox(Rect(0, 0, 0, 5), Rect(0, 0, 50, 50), &image);
    EXPECT_EQ(recording.mCalls.size(), 40u);
}
