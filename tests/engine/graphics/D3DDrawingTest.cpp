// The 3-D drawing operations, read from the device's call log, and the polygon clipper.
#include "D3DTestDisplay.h"
#include "engine/graphics/D3DVertexList.h"
#include "engine/graphics/Matrix3.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

using namespace Engine;
using namespace platform::dd;

namespace {

// A 3-D display with an 800 x 600 image (pieces of 256 x 64) and a one-piece 64 x 64 image.
class D3DDrawing : public testing::Test {
protected:
    D3DDrawing()
    {
        D3DTest::Fill(mLarge, 800, 600, [](int x, int y) { return 0xFF000000u | uint32_t(x ^ y); });
        D3DTest::Fill(mSmall, 64, 64, [](int x, int y) { return 0xFF000000u | uint32_t(x * 4) << 8 | uint32_t(y); });
        // Textures are made before the log starts.
        mDisplay.D3D().PreDraw();
        mDisplay.D3D().PrepareImageTexture(&mLarge);
        mDisplay.D3D().PrepareImageTexture(&mSmall);
        EnableCallLog(true);
        TakeCallLog();
    }
    std::vector<std::string> Draws() { return D3DTest::LinesStarting(TakeCallLog(), "DrawPrimitive"); }

    // The images outlive the display, which lets go of their textures first.
    MemoryImage mLarge;
    MemoryImage mSmall;
    D3DTest::Display3D mDisplay;
};

TEST_F(D3DDrawing, BlitsAreStripsAPieceAndGoThroughTheClipperOnlyWhenACornerIsOutside)
{
    D3DInterface& d3d = mDisplay.D3D();
    d3d.Blt(&mSmall, 10, 10, Rect(0, 0, 0, 10), Color::White, 0, false);
    EXPECT_TRUE(Draws().empty()); // an empty source draws nothing
    d3d.Blt(&mLarge, 0, 0, Rect(200, 0, 100, 70), Color::White, 0, false);
    // Columns 0 and 1 of rows 0 and 1.
    EXPECT_EQ(Draws(), std::vector<std::string>(4, "DrawPrimitive tristrip 4"));

    // A source reaching past the image draws only the part inside it, and reads no piece beyond.
    d3d.Blt(&mSmall, 0, 0, Rect(0, 40, 64, 64), Color::White, 0, false);
    EXPECT_EQ(Draws(), std::vector<std::string>{"DrawPrimitive tristrip 4"});
    d3d.Blt(&mSmall, 0, 0, Rect(0, 64, 64, 64), Color::White, 0, false);
    d3d.Blt(&mSmall, 0, 0, Rect(-64, -64, 64, 64), Color::White, 0, false);
    EXPECT_TRUE(Draws().empty());

    Matrix3 identity;
    const Rect clip(0, 0, 100, 100);
    struct Row {
        float x, y;
        const char* draw;
    } rows[] = {
        {10, 10, "DrawPrimitive tristrip 4"},
        {36, 10, "DrawPrimitive tristrip 4"}, // the right corners at 36 - 0.5 + 64 = 99.5 < 100
        {36.5f, 10, "DrawPrimitive trifan 4"}, // corners at 100.0, on the right edge: outside
        {10, 36.5f, "DrawPrimitive trifan 4"},
    };
    for (const Row& row : rows) {
        d3d.BltTransformed(&mSmall, &clip, Color::White, 0, Rect(0, 0, 64, 64), identity, false, row.x, row.y, false);
        EXPECT_EQ(Draws(), std::vector<std::string>{row.draw}) << row.x << "," << row.y;
    }
    // Clipped entirely away: the clipper leaves nothing to draw.
    d3d.BltTransformed(&mSmall, &clip, Color::White, 0, Rect(0, 0, 64, 64), identity, false, 300, 10, false);
    EXPECT_TRUE(Draws().empty());
}

TEST_F(D3DDrawing, TrianglesAreBatchedOnOneTextureAndCutAlongPieces)
{
    D3DInterface& d3d = mDisplay.D3D();
    std::vector<TexturedVertex> triangles(250 * 3);
    for (size_t i = 0; i < triangles.size(); ++i)
        triangles[i] = TexturedVertex{float(i % 3 * 5), float(i % 3 == 2 ? 5 : 0), float(i % 3) / 2, 0.5f, 0};
    d3d.DrawTrianglesTex(triangles.data(), 250, Color::White, 0, &mSmall, 0, 0, false);
    EXPECT_EQ(Draws(),
        (std::vector<std::string>{
            "DrawPrimitive trilist 300", "DrawPrimitive trilist 300", "DrawPrimitive trilist 150"}));

    // u from 0.2 to 0.9 of an image 3.125 pieces wide: 0.625 to 2.8125, columns 0 to 2.
    const TexturedVertex one[3] = {{0, 0, 0.2f, 0.01f, 0}, {50, 0, 0.9f, 0.01f, 0}, {50, 5, 0.9f, 0.05f, 0}};
    d3d.DrawTrianglesTex(one, 1, Color::White, 0, &mLarge, 0, 0, false);
    const std::vector<std::string> fans = Draws();
    EXPECT_EQ(fans.size(), 3u);
    for (const std::string& fan : fans)
        EXPECT_EQ(fan.rfind("DrawPrimitive trifan", 0), 0u) << fan;
}

TEST_F(D3DDrawing, LinesFillsAndPolygons)
{
    D3DInterface& d3d = mDisplay.D3D();
    d3d.DrawLine(1, 1, 20, 5, Color::White, 0);
    EXPECT_EQ(Draws(), std::vector<std::string>{"DrawPrimitive linestrip 3"});
    d3d.FillRect(Rect(2, 2, 5, 5), Color::White, 1);
    EXPECT_EQ(Draws(), std::vector<std::string>{"DrawPrimitive tristrip 4"});
    const IntPoint pentagon[5] = {{10, 0}, {20, 8}, {16, 20}, {4, 20}, {0, 8}};
    d3d.FillPoly(pentagon, 2, nullptr, Color::White, 0, 0, 0);
    EXPECT_TRUE(Draws().empty());
    d3d.FillPoly(pentagon, 5, nullptr, Color::White, 0, 0, 0);
    EXPECT_EQ(Draws(), std::vector<std::string>{"DrawPrimitive trifan 5"});
    const Rect away(100, 100, 10, 10);
    d3d.FillPoly(pentagon, 5, &away, Color::White, 0, 0, 0);
    EXPECT_TRUE(Draws().empty());
    // The untextured draws unset the texture first.
    d3d.DrawLine(1, 1, 20, 5, Color::White, 0);
    EXPECT_EQ(D3DTest::LinesStarting(TakeCallLog(), "SetTexture"), std::vector<std::string>{"SetTexture none"});
}

// Each draw blends as its mode says, though the blend states are set only where the mode changes:
// a new scene sets the renderer's states afresh, and the mode of the scene before is set again.
TEST_F(D3DDrawing, EachDrawBlendsByItsModeWithTheStatesSetOnlyWhereItChanges)
{
    D3DInterface& d3d = mDisplay.D3D();
    struct Blend {
        uint32_t src = 0, dest = 0;
        bool operator==(const Blend&) const = default;
    };
    const Blend normal{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}, additive{D3DBLEND_SRCALPHA, D3DBLEND_ONE},
        multiply{D3DBLEND_ZERO, D3DBLEND_SRCCOLOR};
    // The blend each draw of the log was made with, and how many blend states were set.
    Blend now;
    const auto drawn = [&now](size_t& set) {
        std::vector<Blend> blends;
        set = 0;
        for (const std::string& line : TakeCallLog()) {
            unsigned state = 0, value = 0;
            if (std::sscanf(line.c_str(), "SetRenderState %u %u", &state, &value) == 2
                && (state == static_cast<unsigned>(RenderState::SrcBlend)
                    || state == static_cast<unsigned>(RenderState::DestBlend))) {
                (state == static_cast<unsigned>(RenderState::SrcBlend) ? now.src : now.dest) = value;
                ++set;
            } else if (line.rfind("DrawPrimitive", 0) == 0) {
                blends.push_back(now);
            }
        }
        return blends;
    };
    size_t set = 0;
    for (int mode : {1, 1, 0, 0, 2, 1})
        d3d.Blt(&mSmall, 10, 10, Rect(0, 0, 64, 64), Color::White, mode, false);
    EXPECT_EQ(drawn(set), (std::vector<Blend>{additive, additive, normal, normal, multiply, additive}));
    EXPECT_EQ(set, 8u);
    d3d.EndScene();
    for (int mode : {1, 1})
        d3d.Blt(&mSmall, 10, 10, Rect(0, 0, 64, 64), Color::White, mode, false);
    EXPECT_EQ(drawn(set), (std::vector<Blend>{additive, additive}));
}

TEST(D3DClipper, IntersectionsInterpolateTheirAttributes)
{
    VertexList in, out;
    in.Add(TLVertex{0, 0, 0.25f, 1, 0xFF0000FF, 7, 0, 0});
    in.Add(TLVertex{4, 0, 0.75f, 1, 0x000000FF, 9, 1, 2});
    in.Add(TLVertex{0, 4, 0.5f, 1, 0xFF0000FF, 7, 0, 1});
    ClipPolygonBelow(kClipX, 1.0f, in, out);
    ASSERT_EQ(out.Count(), 4);
    // The edge from the first to the second vertex, cut at t = 0.25, after the first vertex.
    const TLVertex& cut = out[1];
    EXPECT_EQ(cut.sx, 1.0f);
    EXPECT_EQ(cut.tu, 0.25f);
    EXPECT_EQ(cut.tv, 0.5f);
    EXPECT_EQ(cut.sz, 0.25f); // depth and specular from the edge's first vertex
    EXPECT_EQ(cut.specular, 7u);
    EXPECT_EQ(cut.color >> 24, 191u);
    EXPECT_EQ(cut.color & 0xFF, 255u);

    ClipPolygonAbove(kClipY, 10.0f, in, out);
    EXPECT_EQ(out.Count(), 0);
    VertexList two;
    two.Add(in[0]);
    ClipPolygonAbove(kClipY, -10.0f, two, out);
    EXPECT_EQ(out.Count(), 0); // fewer than two vertices give nothing

    // More than 100 vertices move to the heap and stay in order.
    VertexList many;
    for (int i = 0; i < 250; ++i)
        many.Add(TLVertex{float(i), 0, 0, 1, 0, 0, 0, 0});
    EXPECT_EQ(many.Capacity(), 400);
    EXPECT_EQ(many[249].sx, 249.0f);
}

// A list's room is left as it finds it: lists made over leftovers of earlier ones (as on a
// drawing's stack) clip as lists made over clean memory do, bit for bit.
TEST(D3DClipper, ListsMadeOverLeftoversClipAsOverCleanMemory)
{
    const auto clipped = [](unsigned char leftover) {
        alignas(VertexList) unsigned char room[3][sizeof(VertexList)];
        std::memset(room, leftover, sizeof(room));
        auto* in = new (room[0]) VertexList;
        auto* a = new (room[1]) VertexList;
        auto* b = new (room[2]) VertexList;
        in->Add(TLVertex{-2, 1, 0, 1, 0xFF102030, 0, 0, 0});
        in->Add(TLVertex{6, -3, 0, 1, 0x80405060, 0, 1, 0});
        in->Add(TLVertex{3, 9, 0, 1, 0x40FFFFFF, 0, 0.5f, 1});
        ClipPolygonAbove(kClipX, 0, *in, *a);
        ClipPolygonAbove(kClipY, 0, *a, *b);
        ClipPolygonBelow(kClipX, 5, *b, *a);
        ClipPolygonBelow(kClipY, 5, *a, *b);
        std::vector<TLVertex> out(b->Data(), b->Data() + b->Count());
        EXPECT_EQ(in->Count(), 3);
        for (VertexList* list : {in, a, b})
            list->~VertexList();
        return out;
    };
    const std::vector<TLVertex> clean = clipped(0), dirty = clipped(0xA5);
    ASSERT_EQ(clean.size(), dirty.size());
    EXPECT_GE(clean.size(), 5u); // cut on all four sides
    EXPECT_EQ(0, std::memcmp(clean.data(), dirty.data(), clean.size() * sizeof(TLVertex)));
}

} // namespace
