#include "engine/graphics/Matrix3.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/raster/SoftwareTriangleFillers.h"
#include "tests/engine/graphics/MemoryImages.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using TestSupport::ImageOf;
using TestSupport::UniformImage;

namespace {

int CountOf(MemoryImage& image, uint32_t pixel, Rect* bounds = nullptr)
{
    int count = 0, minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    for (int y = 0; y < image.mHeight; ++y)
        for (int x = 0; x < image.mWidth; ++x)
            if (image.GetBits()[y * image.mWidth + x] == pixel) {
                ++count;
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
    if (bounds)
        *bounds = Rect(minX, minY, maxX - minX + 1, maxY - minY + 1);
    return count;
}

} // namespace

TEST(MemoryImageTrianglesTest, MatrixBlitDrawsTheSourceRectCentredOnThePosition)
{
    InitSoftwareTriangleFillers();
    MemoryImage source = UniformImage(8, 6, 0xFFFF0000);
    MemoryImage dest = UniformImage(20, 20, 0xFF000000);
    Matrix3 identity;
    // The source rect (2, 1, 4, 4) centred on (10, 10): pixels 8..11 in both directions.
    dest.BlitMatrix(
        &source, 10.0f, 10.0f, identity, Rect(0, 0, 20, 20), Color::White, DRAWMODE_NORMAL, Rect(2, 1, 4, 4), false);
    Rect bounds;
    EXPECT_EQ(CountOf(dest, 0xFFFF0000, &bounds), 16);
    EXPECT_EQ(bounds, Rect(8, 8, 4, 4));
    EXPECT_TRUE(source.mDrawn);

    // Scaled by 2 (x 2..17) and clipped: the rasteriser's clip edge is at x + width - 1,
    // and the right edge of a fill is exclusive, so columns 2..8 are drawn.
    MemoryImage clipped = UniformImage(20, 20, 0xFF000000);
    Matrix3 twice;
    twice.Scale(2, 2);
    clipped.BlitMatrix(
        &source, 10.0f, 10.0f, twice, Rect(0, 0, 10, 20), Color::White, DRAWMODE_NORMAL, Rect(0, 0, 8, 6), false);
    EXPECT_EQ(CountOf(clipped, 0xFFFF0000, &bounds), 7 * 12);
    EXPECT_EQ(bounds, Rect(2, 4, 7, 12));

    // A clip reaching outside the destination is held inside it; a plain image draws nothing.
    MemoryImage edge = UniformImage(4, 4, 0xFF000000);
    edge.BlitMatrix(
        &source, 0.0f, 0.0f, twice, Rect(-10, -10, 100, 100), Color::White, DRAWMODE_NORMAL, Rect(0, 0, 8, 6), false);
    EXPECT_EQ(edge.GetBits()[16], MemoryImage::GuardWord);
    Image plain;
    plain.mWidth = plain.mHeight = 4;
    MemoryImage untouched = UniformImage(4, 4, 0xFF000000);
    untouched.BlitMatrix(&plain, 2.0f, 2.0f, identity, Rect(0, 0, 4, 4), Color::White, 0, Rect(0, 0, 4, 4), false);
    EXPECT_EQ(CountOf(untouched, 0xFF000000), 16);
}

TEST(MemoryImageTrianglesTest, TexturedTrianglesAreMovedByTheOffset)
{
    InitSoftwareTriangleFillers();
    MemoryImage source = UniformImage(4, 4, 0xFF00FF00);
    MemoryImage dest = UniformImage(20, 20, 0xFF000000);
    // Two triangles of a 4 x 4 square at (0, 0), moved by (5, 6).
    TexturedVertex vertices[6] = {
        {0, 0, 0, 0, 0},
        {4, 0, 1, 0, 0},
        {0, 4, 0, 1, 0},
        {4, 0, 1, 0, 0},
        {4, 4, 1, 1, 0},
        {0, 4, 0, 1, 0},
    };
    dest.BlitTexturedTriangles(&source, vertices, 2, Rect(0, 0, 20, 20), Color::White, 0, 5.0f, 6.0f, false);
    Rect bounds;
    EXPECT_EQ(CountOf(dest, 0xFF00FF00, &bounds), 16);
    EXPECT_EQ(bounds, Rect(5, 6, 4, 4));
}

TEST(MemoryImageTrianglesTest, TextureCoordinatesBeyondTheSourceReadOnlyItsPixels)
{
    // A source rect reaching past every edge of the image, and triangles whose texture
    // positions run beyond 0..1, nearest and filtered: the destination's guard word stays
    // and nothing outside either picture is read (ASan).
    InitSoftwareTriangleFillers();
    MemoryImage source = UniformImage(6, 5, 0x80FF8000);
    Matrix3 turned;
    turned.Rotate(0.4f);
    turned.Scale(1.5f, 1.5f);
    for (bool blend : {false, true}) {
        MemoryImage dest = UniformImage(30, 30, 0xFF000000);
        dest.BlitMatrix(&source, 15.0f, 15.0f, turned, Rect(0, 0, 30, 30), Color::White, DRAWMODE_NORMAL,
            Rect(-4, -3, 14, 11), blend);
        TexturedVertex vertices[3] = {{1, 1, -0.7f, -0.9f, 0}, {29, 2, 1.8f, -0.2f, 0}, {3, 28, 0.3f, 2.1f, 0}};
        dest.BlitTexturedTriangles(
            &source, vertices, 1, Rect(0, 0, 30, 30), Color(200, 100, 50, 180), 0, 0.0f, 0.0f, blend);
        EXPECT_EQ(dest.GetBits()[30 * 30], MemoryImage::GuardWord);
        EXPECT_GT(30 * 30 - CountOf(dest, 0xFF000000), 100);
    }
}
