/*
 * Tests SoftwareDrawTriangleStrip, which cuts a strip into triangles, clips them, converts the
 * vertices to 16.16 and picks a filler from gSoftwareTriangleFillers. The fixture replaces the
 * whole table with recorders, so its tests read the filler index and arguments from gCalls and no
 * pixel is drawn. The tests without the fixture use the real fillers and look at pixels. The table
 * is global, so a test that changes it must save it after Table() has run and put it back before
 * it ends.
 */
#include "RasterTestSupport.h"
#include "engine/raster/SoftwareTriangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>

using namespace RasterTest;
using Engine::Color;
using Engine::Rect;
using Engine::TexturedVertex;

namespace {

// The arguments of one filler call. Vertices, texture and colour are copied, so the record doesn't
// depend on how long the caller's objects live; the texel pointer inside `texture` still refers to
// the caller's texels.
struct Call {
    int index;
    Engine::SoftwareTriangleVertex v[3];
    Engine::SoftwareTriangleTexture texture;
    Engine::SoftwareTriangleColor color;
    void* dest;
    uint32_t pitch;
};

// Global because a filler is a plain function pointer without a context argument, so a recorder
// has nowhere else to put its data.
std::vector<Call> gCalls;

// One function per table slot: the index is a template argument, since a filler isn't told which
// slot it was called from.
template <int Index>
void Record(const Engine::SoftwareTriangleVertex* v, void* dest, uint32_t pitch,
    const Engine::SoftwareTriangleTexture* texture, const Engine::SoftwareTriangleColor* color)
{
    // Both pointers are read without a test, so the entry has to pass a texture record and a
    // colour even for an untextured strip.
    gCalls.push_back({Index, {v[0], v[1], v[2]}, *texture, *color, dest, pitch});
}

template <std::size_t... I>
void InstallRecorders(std::index_sequence<I...>)
{
    ((Engine::gSoftwareTriangleFillers[I] = &Record<int(I)>), ...);
}

class EntryWithRecorders : public testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the copy, so that what is saved and later restored is the table ready for
        // use.
        Table();
        std::copy(std::begin(Engine::gSoftwareTriangleFillers), std::end(Engine::gSoftwareTriangleFillers), mSaved);
        InstallRecorders(std::make_index_sequence<128>());
        gCalls.clear();
    }
    // Without this the recorders would stay in the table and later tests would draw no pixels.
    void TearDown() override { std::copy(std::begin(mSaved), std::end(mSaved), Engine::gSoftwareTriangleFillers); }

    // Draws into a dummy destination and returns the filler calls.
    const std::vector<Call>& Draw(const std::vector<TexturedVertex>& strip, Rect clip = Rect(0, 0, 100, 100),
        const Engine::TextureView* texture = nullptr, const Color& color = Color::White, int format = 0x8888,
        bool blend = false, bool vertexColors = false)
    {
        gCalls.clear();
        // The pitch of 400 bytes is far more than mDest holds, which does no harm since the
        // recorders never write to it.
        Engine::SoftwareDrawTriangleStrip(
            strip.data(), int(strip.size()), texture, color, 0, clip, mDest, 400, format, blend, vertexColors);
        // The reference is to gCalls, which the next Draw clears. A test that draws again while it
        // still needs the first result must copy it into a vector.
        return gCalls;
    }

    uint32_t mDest[4];
    Engine::SoftwareTriangleFiller mSaved[128];
};

TexturedVertex At(float x, float y) { return TexturedVertex{x, y, 0, 0, 0}; }

// The whole pixel of a 16.16 coordinate, with the fraction dropped.
int32_t X(const Engine::SoftwareTriangleVertex& v) { return v.x >> 16; }

// Twice the signed area of the triangle. The tests use the sign: the product of two windings is
// positive when both triangles turn the same way.
double Winding(const Engine::SoftwareTriangleVertex* v)
{
    return double(v[1].x - v[0].x) * (v[2].y - v[0].y) - double(v[2].x - v[0].x) * (v[1].y - v[0].y);
}

} // namespace

TEST_F(EntryWithRecorders, StripOrderAlternates)
{
    std::vector<TexturedVertex> strip;
    for (int i = 0; i < 5; ++i)
        strip.push_back(At(10.0f + 10 * i, i % 2 ? 40.0f : 10.0f));
    // Fewer than three vertices make no triangle, and the empty strip must be accepted too.
    for (int count = 0; count < 3; ++count)
        EXPECT_TRUE(Draw(std::vector<TexturedVertex>(strip.begin(), strip.begin() + count)).empty()) << count;

    auto calls = Draw(std::vector<TexturedVertex>(strip.begin(), strip.begin() + 3));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(X(calls[0].v[0]), 10);
    EXPECT_EQ(X(calls[0].v[1]), 20);
    EXPECT_EQ(X(calls[0].v[2]), 30);

    calls = Draw(std::vector<TexturedVertex>(strip.begin(), strip.begin() + 4));
    ASSERT_EQ(calls.size(), 2u);
    // The swap keeps the winding equal along the strip: (20, 40), (40, 40), (30, 10) turns the
    // same way as the first triangle, whereas the order 1, 2, 3 would turn the other way.
    EXPECT_EQ(X(calls[1].v[0]), 20); // vertices 1, 3, 2
    EXPECT_EQ(X(calls[1].v[1]), 40);
    EXPECT_EQ(X(calls[1].v[2]), 30);
}

TEST_F(EntryWithRecorders, DroppedTriangleStillCountsForTheAlternation)
{
    // Triangle (1, 3, 2) lies left of the clip rectangle; (0, 1, 2) and (2, 3, 4)
    // reach into it.
    const std::vector<TexturedVertex> strip{At(50, 10), At(-10, 0), At(-10, 20), At(-20, 10), At(50, 30)};
    const auto& calls = Draw(strip);
    // Each of the two remaining triangles has just vertex 0 or vertex 4 inside the clip, so
    // cutting it at the left bound leaves a triangle again and makes a single call.
    ASSERT_EQ(calls.size(), 2u);
    Engine::SoftwareTriangleVertex original[2][3];
    for (int i = 0; i < 3; ++i) {
        const int first[3] = {0, 1, 2}, third[3] = {2, 3, 4};
        original[0][i] = Vertex(strip[first[i]].mX, strip[first[i]].mY);
        original[1][i] = Vertex(strip[third[i]].mX, strip[third[i]].mY);
    }
    // Clipping moves corners but keeps the way a triangle turns, so the unclipped corners tell
    // which winding to expect. If the dropped triangle didn't count, (2, 3, 4) would be taken as
    // an odd one and turned around, and the second product would be negative.
    EXPECT_GT(Winding(calls[0].v) * Winding(original[0]), 0);
    EXPECT_GT(Winding(calls[1].v) * Winding(original[1]), 0);
    // The two cut corners lie on the left bound at x 0 and vertex 4 at x 50, so the sum is about
    // 50.
    EXPECT_EQ(X(calls[1].v[0]) + X(calls[1].v[1]) + X(calls[1].v[2]) > 40, true); // holds vertex 4
}

TEST_F(EntryWithRecorders, ClippedPolygonIsDrawnAsAFan)
{
    // Cut by the left and the top bound into a pentagon.
    const auto& calls = Draw({At(-5, 5), At(5, -5), At(8, 8)}, Rect(0, 0, 10, 10));
    // A polygon of n corners gives n - 2 triangles. The edge from (-5, 5) to (5, -5) meets both
    // bounds at (0, 0), so two of the five corners coincide there, and they still count.
    ASSERT_EQ(calls.size(), 3u);
    for (size_t k = 0; k < calls.size(); ++k) {
        EXPECT_EQ(calls[k].v[0].x, calls[0].v[0].x);
        EXPECT_EQ(calls[k].v[0].y, calls[0].v[0].y);
        if (k + 1 < calls.size()) {
            // The last corner of one triangle is the second of the next, so the fan has neither
            // gaps nor overlaps.
            EXPECT_EQ(calls[k].v[2].x, calls[k + 1].v[1].x);
            EXPECT_EQ(calls[k].v[2].y, calls[k + 1].v[1].y);
        }
        for (const auto& v : calls[k].v) {
            EXPECT_GE(v.x, 0);
            EXPECT_GE(v.y, 0);
            EXPECT_LE(v.x, 9 << 16);
            EXPECT_LE(v.y, 9 << 16);
        }
    }
}

TEST_F(EntryWithRecorders, ClipBoundsAreTheLastPixels)
{
    // Clip (0, 0, 10, 10): bounds 0 and 9.
    auto calls = Draw({At(0, 0), At(9, 0), At(0, 9)}, Rect(0, 0, 10, 10));
    ASSERT_EQ(calls.size(), 1u);
    // A vertex exactly on the bound counts as inside and isn't cut.
    EXPECT_EQ(calls[0].v[1].x, 9 << 16);

    calls = Draw({At(0, 0), At(9.5f, 0), At(0, 9)}, Rect(0, 0, 10, 10));
    // Half a pixel past the bound cuts off one corner, which leaves four corners and so two
    // triangles.
    ASSERT_EQ(calls.size(), 2u);
    int32_t right = 0;
    for (const Call& c : calls)
        for (const auto& v : c.v)
            right = std::max(right, v.x);
    EXPECT_EQ(right, 9 << 16);
}

TEST_F(EntryWithRecorders, OptionBitsAndFormatGroups)
{
    // The three differ in the alpha of their texels, 0xFF, 0x00 and 0x80, from which the entry
    // decides whether a texture needs blending.
    const Texels opaqueTexels(2, 2, 0xFF808080), transparentTexels(2, 2, 0x00808080),
        translucentTexels(2, 2, 0x80808080);
    const Engine::TextureView &opaque = opaqueTexels.view, &transparent = transparentTexels.view,
                              &translucent = translucentTexels.view;
    struct Case {
        const char* name;
        const Engine::TextureView* texture;
        Color color;
        int format;
        bool blend;
        bool vertexColors;
        int expected;
    };
    // The index is the format's group times 32 plus option bits: 1 for the blend flag, 2 for a
    // tint, 4 for vertex colours, 8 for blending by texel alpha, 16 for a texture. The blend flag
    // on an opaque texture also sets 8, hence 16 + 8 + 1 = 25, but without a texture it gives just
    // 1. One colour component below 255 is enough for a tint. RGB 565 is group 2, so 2 * 32 + 16 =
    // 80, and an unknown format falls back to group 0.
    const Case cases[] = {
        {"untextured", nullptr, Color::White, 0x8888, false, false, 0},
        {"untextured, blend flag", nullptr, Color::White, 0x8888, true, false, 1},
        {"vertex colours", nullptr, Color::White, 0x8888, false, true, 4},
        {"opaque texture", &opaque, Color::White, 0x8888, false, false, 16},
        {"opaque texture, blend flag", &opaque, Color::White, 0x8888, true, false, 25},
        {"alpha 254 tints", &opaque, Color(255, 255, 255, 254), 0x8888, false, false, 18},
        {"red 254 tints", &opaque, Color(254, 255, 255, 255), 0x8888, false, false, 18},
        {"textured, vertex colours", &opaque, Color::White, 0x8888, false, true, 20},
        {"transparent texture", &transparent, Color::White, 0x8888, false, false, 24},
        {"translucent texture", &translucent, Color::White, 0x8888, false, false, 24},
        {"everything", &translucent, Color(1, 2, 3, 4), 0x8888, true, true, 31},
        {"RGB 888", &opaque, Color::White, 0x888, false, false, 48},
        {"RGB 565", &opaque, Color::White, 0x565, false, false, 80},
        {"RGB 555", &opaque, Color::White, 0x555, false, false, 112},
        {"unknown code", &opaque, Color::White, 0, false, false, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& calls = Draw({At(1, 1), At(5, 1), At(1, 5)}, Rect(0, 0, 100, 100), c.texture, c.color, c.format,
            c.blend, c.vertexColors);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].index, c.expected);
    }
}

TEST_F(EntryWithRecorders, FixedPointRecords)
{
    const Texels texels(64, 32, 0xFF000000);
    const Engine::TextureView& texture = texels.view;
    const std::vector<TexturedVertex> strip{
        {2.75f, -0.3f, 0.5f, 0.25f, 0x80FF4020}, {20, 1, 1, 0, 0}, {1, 20, 0, 1, 0}};
    const Color color(10, 20, 30, 40);
    // The clip starts at -10 so that the vertex at y -0.3 isn't cut and its converted value can be
    // checked.
    const auto& calls = Draw(strip, Rect(-10, -10, 100, 100), &texture, color, 0x8888, false, true);
    ASSERT_EQ(calls.size(), 1u);
    const auto& v = calls[0].v[0];
    EXPECT_EQ(v.x, 180224);
    // -0.3 * 65536 is -19660.8, so the conversion cuts towards zero; rounding down would give
    // -19661.
    EXPECT_EQ(v.y, -19660);
    // Texture coordinates are scaled to texels first: 0.5 * 64 = 32 texels, and 32 * 65536 =
    // 2097152.
    EXPECT_EQ(v.u, 2097152);
    EXPECT_EQ(v.v, 524288);
    // Vertex colours are unpacked from ARGB, 0x80FF4020 here, with eight bits of colour above
    // sixteen of fraction.
    EXPECT_EQ(v.a, 128 << 16);
    EXPECT_EQ(v.r, 255 << 16);
    EXPECT_EQ(v.g, 64 << 16);
    EXPECT_EQ(v.b, 32 << 16);
    EXPECT_EQ(calls[0].texture.bits, texels.texels.data());
    EXPECT_EQ(calls[0].texture.width, 64);
    // The size is the number of texels, 64 * 32, not bytes.
    EXPECT_EQ(calls[0].texture.size, 2048u);
    EXPECT_EQ(calls[0].color.a, 40);
    EXPECT_EQ(calls[0].color.r, 10);
    EXPECT_EQ(calls[0].color.g, 20);
    EXPECT_EQ(calls[0].color.b, 30);
    EXPECT_EQ(calls[0].dest, mDest);
    EXPECT_EQ(calls[0].pitch, 400u);
}

TEST(SoftwareTriangleEntry, EmptyTableDrawsNothing)
{
    Table();
    Engine::SoftwareTriangleFiller saved[128];
    std::copy(std::begin(Engine::gSoftwareTriangleFillers), std::end(Engine::gSoftwareTriangleFillers), saved);
    std::fill(std::begin(Engine::gSoftwareTriangleFillers), std::end(Engine::gSoftwareTriangleFillers), nullptr);
    std::vector<uint32_t> pixels(16 * 16, 0x12345678);
    const TexturedVertex strip[4]
        = {{0, 0, 0, 0, 0xFFFFFFFF}, {15, 0, 1, 0, 0xFFFFFFFF}, {0, 15, 0, 1, 0xFFFFFFFF}, {15, 15, 1, 1, 0xFFFFFFFF}};
    Engine::SoftwareDrawTriangleStrip(
        strip, 4, nullptr, Color::White, 0, Rect(0, 0, 16, 16), pixels.data(), 64, 0x8888, false, true);
    // A null slot means the triangle is skipped. An ASSERT here would leave the test on failure
    // before the table is put back.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x12345678u), 256);
    std::copy(std::begin(saved), std::end(saved), Engine::gSoftwareTriangleFillers);
    Engine::SoftwareDrawTriangleStrip(
        strip, 4, nullptr, Color::White, 0, Rect(0, 0, 16, 16), pixels.data(), 64, 0x8888, false, true);
    // The right and bottom edges are exclusive and the clip's last column and row
    // are its bounds, so a quad over the whole clip leaves them out.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFFFFFFFFu), 225);
}

TEST(SoftwareTriangleEntry, CoverageDoesNotDependOnVertexOrder)
{
    Table();
    const TexturedVertex corners[3] = {{1, 1, 0, 0, 0xFFFFFFFF}, {5, 1, 0, 0, 0xFFFFFFFF}, {1, 5, 0, 0, 0xFFFFFFFF}};
    // next_permutation stops after the last order in sequence, so the array has to start sorted
    // for all six orders to come up.
    int order[3] = {0, 1, 2};
    do {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        std::vector<uint32_t> pixels(8 * 8, 0);
        const TexturedVertex strip[3] = {corners[order[0]], corners[order[1]], corners[order[2]]};
        Engine::SoftwareDrawTriangleStrip(
            strip, 3, nullptr, Color::White, 0, Rect(0, 0, 8, 8), pixels.data(), 32, 0x8888, false, true);
        for (int y = 0; y < 8; ++y) {
            int count = 0;
            for (int x = 0; x < 8; ++x)
                if (pixels[size_t(y) * 8 + size_t(x)]) {
                    ++count;
                    EXPECT_GE(x, 1);
                }
            // The slanted edge is the line x + y = 6 and the right edge is exclusive, so row y
            // covers the columns from 1 to 5 - y: four pixels in row 1, one in row 4 and none in
            // row 5.
            EXPECT_EQ(count, (y >= 1 && y <= 4) ? 5 - y : 0) << "row " << y;
        }
    } while (std::next_permutation(order, order + 3));
}

TEST(SoftwareTriangleEntry, BilinearDrawKeepsTheFirstRowAndColumn)
{
    // A 4 x 4 texture drawn 1:1 as a matrix draw places it (corners moved by
    // -0.5): every pixel samples the centre of its own texel, including the
    // first column and row.
    Table();
    std::vector<uint32_t> texels(16);
    for (int i = 0; i < 16; ++i)
        texels[size_t(i)] = 0xFF000000u | uint32_t(i * 16 + 15) << 16 | uint32_t(255 - i * 16) << 8 | uint32_t(i * 5);
    const Texels texture(texels.data(), 4, 4);
    const TexturedVertex strip[4] = {{-0.5f, -0.5f, 0, 0, 0xFFFFFFFF}, {3.5f, -0.5f, 1, 0, 0xFFFFFFFF},
        {-0.5f, 3.5f, 0, 1, 0xFFFFFFFF}, {3.5f, 3.5f, 1, 1, 0xFFFFFFFF}};
    // One column and one row more than the texture, so the corners at 3.5 lie within the clip's
    // last pixel, 4, and the cuts are at the left and top alone.
    std::vector<uint32_t> pixels(25, 0);
    Engine::SoftwareDrawTriangleStrip(
        strip, 4, &texture.view, Color::White, 0, Rect(0, 0, 5, 5), pixels.data(), 20, 0x8888, true, false);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const uint32_t t = texels[size_t(i)];
        // The filler's result at a texel centre is a little darker than the texel: 255 * 254 / 256
        // gives 253.
        auto scaled = [t](int shift) { return (((t >> shift) & 0xFF) * 254) >> 8; };
        EXPECT_EQ(pixels[size_t(i / 4 * 5 + i % 4)], 0xFF000000u | scaled(16) << 16 | scaled(8) << 8 | scaled(0));
    }
}

TEST_F(EntryWithRecorders, TrianglesWithoutPositionsOrTexelsAreSkipped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(Draw({At(nan, 1), At(5, 1), At(1, 5)}).empty());
    EXPECT_TRUE(Draw({At(1, 1), At(5, -inf), At(1, 5)}).empty());
    // Only the second triangle (1, 3, 2) has finite corners.
    EXPECT_EQ(Draw({At(nan, 1), At(5, 1), At(1, 5), At(5, 5)}).size(), 1u);

    // The view gets a size but no texel pointer, and a triangle drawn with it has to be dropped.
    Engine::TextureView texture;
    texture.mWidth = texture.mPitch = 4;
    texture.mHeight = 4;
    EXPECT_TRUE(Draw({At(1, 1), At(5, 1), At(1, 5)}, Rect(0, 0, 100, 100), &texture).empty());
}

TEST(SoftwareTriangleEntry, FarAwayVerticesStayInsideTheClip)
{
    Table();
    GuardedSurface<uint32_t> surface(40, 30, 16, 0);
    const Rect clip(5, 4, 30, 20);
    // All lie beyond the 32768 pixels that a 16.16 position can hold, so the clipping has to come
    // before the conversion.
    const float far[] = {1e30f, -1e30f, 3e9f, -3e9f, 40000.0f, -40000.0f};
    for (float a : far)
        for (float b : far) {
            const TexturedVertex strip[3]
                = {{a, 10, 0, 0, 0xFFFFFFFF}, {20, b, 1, 0, 0xFFFFFFFF}, {b, a, 0, 1, 0xFFFFFFFF}};
            Engine::SoftwareDrawTriangleStrip(
                strip, 3, nullptr, Color::White, 0, clip, surface.Origin(), surface.Pitch(), 0x8888, false, true);
        }
    EXPECT_TRUE(surface.GuardIntact());
    int drawn = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Rect takes a position and a size, so the clip covers the columns 5 to 34 and the
            // rows 4 to 23.
            const bool inside = x >= 5 && x < 35 && y >= 4 && y < 24;
            if (!inside) {
                EXPECT_EQ(surface.At(x, y), 0u) << x << ", " << y;
            }
            drawn += surface.At(x, y) != 0;
        }
    // Makes sure the checks above didn't pass merely because nothing was drawn.
    EXPECT_GT(drawn, 0);
}

// A strip hands the fillers the same records as its triangles drawn one at a time (every second
// one turned around), whether it lies inside the clip or reaches out of it, is short or long.
TEST_F(EntryWithRecorders, StripGivesTheRecordsOfItsTriangles)
{
    Engine::TextureView texture;
    std::vector<uint32_t> texels(16 * 8, 0xFF204060u);
    texture.mBits = texels.data();
    texture.mWidth = texture.mPitch = 16;
    texture.mHeight = 8;
    struct Case {
        const char* mName;
        int mCount;
        int mOutside; // the vertex moved out of the clip, or -1
    };
    // The counts lie on both sides of the length up to which the entry treats a strip as short, so
    // each way of converting vertices is met both inside the clip and reaching out of it.
    const Case cases[] = {
        {"one cell", 4, -1},
        {"short", 16, -1},
        {"long", 21, -1},
        {"short, reaching out", 9, 4},
        {"long, reaching out", 24, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        std::vector<TexturedVertex> strip;
        // A zigzag: two neighbours share an x while y switches between 2.2 and 20.6, so with 24
        // vertices x reaches 48.4 and stays within the clip.
        for (int i = 0; i < c.mCount; ++i)
            strip.push_back({3.3f + 4.1f * float(i / 2), i % 2 ? 20.6f : 2.2f, 0.03f * float(i),
                0.5f - 0.02f * float(i), 0xFF000000u | uint32_t(i * 0x0A0B0C)});
        // Three triangles share this vertex, in either case with whole ones before and after, so a
        // strip that is partly clipped is compared too.
        if (c.mOutside >= 0)
            strip[size_t(c.mOutside)].mY = -30.0f;
        for (bool vertexColors : {false, true}) {
            // Copied, because the single draws below reuse gCalls.
            const std::vector<Call> whole
                = Draw(strip, Rect(1, 1, 90, 60), &texture, Color(200, 150, 100, 255), 0x8888, true, vertexColors);
            std::vector<Call> single;
            for (size_t j = 0; j + 2 < strip.size(); ++j) {
                // Odd triangles take their last two vertices in swapped order, as the strip does,
                // since drawn alone each is the first of its own strip and isn't turned.
                const size_t second = j % 2 ? j + 2 : j + 1, third = j % 2 ? j + 1 : j + 2;
                const auto& calls = Draw({strip[j], strip[second], strip[third]}, Rect(1, 1, 90, 60), &texture,
                    Color(200, 150, 100, 255), 0x8888, true, vertexColors);
                // A clipped triangle can make several calls, so the calls are joined into one list
                // and compared in order, not triangle by triangle.
                single.insert(single.end(), calls.begin(), calls.end());
            }
            ASSERT_EQ(whole.size(), single.size());
            for (size_t k = 0; k < whole.size(); ++k) {
                EXPECT_EQ(whole[k].index, single[k].index) << k;
                // Compares the raw bytes, so a difference of one unit in any coordinate or colour
                // is found.
                EXPECT_EQ(std::memcmp(whole[k].v, single[k].v, sizeof(whole[k].v)), 0) << k;
                EXPECT_EQ(whole[k].texture.size, single[k].texture.size) << k;
            }
        }
    }
}

// A short strip inside the clip converts its vertices by a quicker way than the clipper's path
// does: random strips, with texture coordinates that are ordinary, far out, on the edges of the
// 32-bit range, infinite or not numbers, in clip rectangles near the limits of 16.16 and past
// them, give the records the same triangles give at the head of a long strip.
TEST_F(EntryWithRecorders, ShortStripsInsideGiveTheRecordsOfTheClippersPath)
{
    std::mt19937 random(79);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    const float kInfinity = std::numeric_limits<float>::infinity(), kNan = std::numeric_limits<float>::quiet_NaN();
    for (int n = 0; n < 3000; ++n) {
        const int width = 1 + int(random() % 300), height = 1 + int(random() % 300);
        const Texels texels(width, height, 0xFF102030u);
        // Coordinates whose 16.16 texel value lies a little either side of 2^31 and -2^31.
        auto edge = [&](int size) {
            // At this coordinate the texel position is 32768, which is 2^31 in 16.16: for a size
            // of 256 the bound is 128, and 128 * 256 = 32768. The noise of one part in a million
            // moves it a few float steps to either side.
            const double bound = 32768.0 / size * (random() % 2 ? 1 : -1);
            return float(bound * (1.0 + uniform(-1e-6, 1e-6)));
        };
        auto coordinate = [&](int size) {
            // Half of the coordinates are ordinary. For the infinite ones and those that are not
            // numbers no particular value is expected, just the same one on both paths.
            switch (random() % 8) {
            case 0:
                return float(uniform(-1e12, 1e12));
            case 1:
                return edge(size);
            case 2:
                return random() % 2 ? kInfinity : -kInfinity;
            case 3:
                return kNan;
            default:
                return float(uniform(-3, 3));
            }
        };
        // Clip rectangles anywhere, now and then at or past the bounds of 16.16 positions.
        const int far = random() % 4 == 0 ? 40000 : 30000;
        // A range of 40000 puts some rectangles past 32768, where a position no longer fits into
        // 16.16.
        const int clipX = int(uniform(-far, far - 100)), clipY = int(uniform(-far, far - 100));
        const Rect clip(clipX, clipY, 1 + int(random() % 3000), 1 + int(random() % 3000));
        std::vector<TexturedVertex> strip;
        for (int i = 0; i < 20; ++i) {
            // Positions inside, some on the clip's bounds.
            const int side = int(random() % 2);
            // Positions end at the last pixel, x + width - 1, which is the clip's bound, so none
            // of the strip's vertices lies outside. Whole numbers of this size are exact as
            // floats.
            const float x = random() % 8 == 0 ? float(clip.mX + side * (clip.mWidth - 1))
                                              : float(uniform(clip.mX, clip.mX + clip.mWidth - 1));
            const float y = random() % 8 == 0 ? float(clip.mY + side * (clip.mHeight - 1))
                                              : float(uniform(clip.mY, clip.mY + clip.mHeight - 1));
            strip.push_back({x, y, coordinate(width), coordinate(height), uint32_t(random())});
        }
        const bool vertexColors = random() % 2 != 0, textured = random() % 4 != 0;
        const Engine::TextureView* texture = textured ? &texels.view : nullptr;
        const std::vector<Call> whole = Draw(strip, clip, texture, Color::White, 0x8888, true, vertexColors);
        // Between 2 and 16 vertices, against 20 in the whole strip. Triangle k depends on the
        // vertices k to k + 2 and on whether k is odd, so its record must be the same in both
        // draws.
        const std::vector<TexturedVertex> head(strip.begin(), strip.begin() + 2 + int(random() % 15));
        const std::vector<Call> quick = Draw(head, clip, texture, Color::White, 0x8888, true, vertexColors);
        // With positions inside the clip nothing is cut or dropped, so n vertices give n - 2
        // calls, and none for a head of two.
        ASSERT_EQ(quick.size(), head.size() - 2) << "strip " << n;
        for (size_t k = 0; k < quick.size(); ++k) {
            ASSERT_EQ(quick[k].index, whole[k].index) << "strip " << n << ", triangle " << k;
            ASSERT_EQ(std::memcmp(quick[k].v, whole[k].v, sizeof(quick[k].v)), 0)
                << "strip " << n << ", triangle " << k;
        }
    }
}
