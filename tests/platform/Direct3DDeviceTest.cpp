// The software 3-D device: coverage, sampling, blending and lines by its written rules, its
// configuration, its call log and its faults.
#include "platform/Direct3D.h"
#include "platform/Direct3DRaster.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/DirectDrawInternal.h"
#include "tests/platform/SurfaceMaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace platform::dd;

namespace {

// A DirectDraw 7 object, a 3-D target of the given layout and a device on it.
class Device3DTest : public testing::Test {
protected:
    void SetUp() override { Make(Layout::XRGB8888, 32, 32); }
    // The reset to the defaults keeps one test's configuration from reaching the next.
    void TearDown() override
    {
        Free();
        ResetDisplayEnvironment();
    }
    // Releases the device first and the DirectDraw object last, so that users go before what they
    // were made from. The pointers are cleared because Make and TearDown both call this, and a
    // second call must find nothing to release.
    void Free()
    {
        if (mDevice)
            mDevice->Release();
        if (mTarget)
            mTarget->Release();
        if (mD3D)
            mD3D->Release();
        if (mDD)
            mDD->Release();
        mDevice = nullptr;
        mTarget = nullptr;
        mD3D = nullptr;
        mDD = nullptr;
    }
    // Can be called again inside a test to swap the target or the configuration; pointers taken
    // from the members before that are then dead. The environment is set before the objects are
    // created, so they start under the new configuration. It leaves a scene open, as drawing
    // outside one is refused, and culling off, so that triangles of either winding are drawn. A
    // failed ASSERT leaves only this function, not the calling test.
    void Make(Layout layout, int width, int height, const DisplayConfig& config = DisplayConfig())
    {
        Free();
        ResetDisplayEnvironment(config);
        ASSERT_EQ(DirectDrawCreateEx(nullptr, &mDD, InterfaceId::DirectDraw7, nullptr), DD_OK);
        ASSERT_EQ(mDD->QueryInterface(InterfaceId::Direct3D7, &mD3D), DD_OK);
        mTarget = MakeSurface(width, height, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE, MakePixelFormat(layout));
        ASSERT_EQ(mD3D->CreateDevice(DeviceKind::HAL, mTarget, &mDevice), DD_OK);
        ASSERT_EQ(mDevice->BeginScene(), DD_OK);
        mDevice->SetRenderState(RenderState::CullMode, D3DCULL_NONE);
    }
    // The caller owns the surface and must release it.
    Surface* MakeSurface(int width, int height, uint32_t caps, const PixelFormat& format)
    {
        return MakeTestSurface(mDD, width, height, caps, format);
    }
    // A 32-bit texture holding `texels` (width x height).
    Surface* MakeTexture(int width, int height, const std::vector<uint32_t>& texels)
    {
        // `texels` must hold width x height values, row by row without gaps. The surface may have
        // a longer pitch, so the rows are copied one at a time. The caller releases the texture.
        Surface* texture = MakeSurface(width, height, DDSCAPS_TEXTURE, TextureFormat(kTextureFormatA8R8G8B8));
        SurfaceDesc2 desc;
        EXPECT_EQ(texture->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        for (int y = 0; y < height; ++y)
            std::memcpy(
                static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch, texels.data() + y * width, size_t(width) * 4);
        texture->Unlock(nullptr);
        return texture;
    }
    // The target row by row without gaps: pixel (x, y) is at y * width + x, with the width given
    // to Make. The tests compare against alpha 0xFF, also on targets that store no alpha.
    std::vector<uint32_t> Pixels()
    {
        std::vector<uint32_t> argb;
        EXPECT_TRUE(mTarget->ReadPixels(argb));
        return argb;
    }
    // Takes the vertices by value so that a test can pass a braced list; data() needs a vector
    // that is not const.
    void Draw(PrimitiveType type, std::vector<TLVertex> v)
    {
        ASSERT_EQ(mDevice->DrawPrimitive(type, D3DFVF_TLVERTEX, v.data(), uint32_t(v.size()), 0), DD_OK);
    }

    // References owned by the fixture, null while nothing is made.
    DirectDraw* mDD = nullptr;
    Direct3D* mD3D = nullptr;
    Surface* mTarget = nullptr;
    Device3D* mDevice = nullptr;
};

// A vertex already in screen coordinates, with depth 0, a reciprocal w of 1, so no perspective,
// and no specular colour.
TLVertex V(float x, float y, uint32_t color = 0xFFFFFFFF, float u = 0, float v = 0)
{
    return TLVertex{x, y, 0, 1, color, 0, u, v};
}

// The reference: a pixel centre is covered when it lies inside the triangle of the positions
// snapped to 1/16, or on an edge that is a top or a left edge.
bool Covered(int px, int py, const TLVertex (&t)[3])
{
    // Snapping rounds to the nearest sixteenth: 13.3 * 16 + 0.5 = 213.3, floored to 213, gives
    // 13.3125. Sixteenths of this size and their products are exact in a double, so the
    // comparisons with zero below can be trusted to find the edges.
    double x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = std::floor(t[i].sx * 16.0 + 0.5) / 16.0;
        y[i] = std::floor(t[i].sy * 16.0 + 0.5) / 16.0;
    }
    // Twice the signed area. Zero means the snapped corners lie on one line, and such a triangle
    // covers nothing.
    double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (area == 0)
        return false;
    // A negative area means the opposite winding. Swapping two corners makes it positive, and then
    // the inside is where all three edge values are positive.
    int order[3] = {0, 1, 2};
    if (area < 0)
        std::swap(order[1], order[2]);
    for (int i = 0; i < 3; ++i) {
        int a = order[i], b = order[(i + 1) % 3];
        double dx = x[b] - x[a], dy = y[b] - y[a];
        // Positive on the inner side of the edge and zero on it. The pixel's centre is at the
        // whole coordinates (px, py), not half a pixel further on.
        double e = dx * (py - y[a]) - dy * (px - x[a]);
        // With y running down and the area positive, a top edge runs to the right and a left edge
        // runs upwards. For (0,0), (4,0), (0,4) the first edge is a top edge and the last, from
        // (0,4) back to (0,0), a left one; centres on the slanted edge between them are left out.
        bool topLeft = (dy == 0 && dx > 0) || dy < 0;
        if (e < 0 || (e == 0 && !topLeft))
            return false;
    }
    return true;
}

TEST_F(Device3DTest, TrianglesCoverThePixelCentresTheReferenceCovers)
{
    std::mt19937 random(7);
    // The target ends at 32, so corners from -4 to 36 also put the clipping at all four sides to
    // the test. The grid below gives the same range in halves.
    std::uniform_real_distribution<float> coordinate(-4.0f, 36.0f);
    std::uniform_int_distribution<int> grid(-8, 72);
    for (int round = 0; round < 300; ++round) {
        // Half the triangles on the half-pixel grid, where the fill rule decides most pixels.
        TLVertex t[3];
        for (TLVertex& v : t)
            v = round % 2 ? V(coordinate(random), coordinate(random), 0xFFFFFFFF)
                          : V(grid(random) / 2.0f, grid(random) / 2.0f, 0xFFFFFFFF);
        // White triangles on black: a pixel is either untouched or covered, with nothing in
        // between to judge.
        ASSERT_EQ(mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0), DD_OK);
        Draw(PrimitiveType::TriangleList, {t[0], t[1], t[2]});
        std::vector<uint32_t> pixels = Pixels();
        for (int py = 0; py < 32; ++py)
            for (int px = 0; px < 32; ++px)
                ASSERT_EQ(pixels[size_t(py) * 32 + size_t(px)] == 0xFFFFFFFF, Covered(px, py, t))
                    << "round " << round << " pixel " << px << "," << py;
    }
}

TEST_F(Device3DTest, SharedEdgesAreDrawnOnceAndQuadsAtHalfPixelsCoverWholePixels)
{
    // With both factors at one, each draw adds its colour to the pixel, so a pixel on an edge that
    // two triangles both claimed would read 2.
    mDevice->SetRenderState(RenderState::AlphaBlendEnable, 1);
    mDevice->SetRenderState(RenderState::SrcBlend, D3DBLEND_ONE);
    mDevice->SetRenderState(RenderState::DestBlend, D3DBLEND_ONE);
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    // A fan around (13.3, 9.7): every pixel it covers gets 1, none 2.
    std::vector<TLVertex> fan = {V(13.3f, 9.7f, 0xFF010101), V(2.2f, 1.1f, 0xFF010101), V(29.5f, 3.25f, 0xFF010101),
        V(27.9f, 28.4f, 0xFF010101), V(3.0f, 25.5f, 0xFF010101), V(2.2f, 1.1f, 0xFF010101)};
    Draw(PrimitiveType::TriangleFan, fan);
    for (uint32_t p : Pixels())
        ASSERT_LE(p & 0xFF, 1u);
    // A strip from (1.5, 2.5) to (5.5, 4.5) covers columns 2..5 and rows 3..4 exactly.
    mDevice->SetRenderState(RenderState::AlphaBlendEnable, 0);
    // Half-pixel edges pass between the centres: from 1.5 to 5.5 lie the centres 2, 3, 4 and 5, so
    // no centre is on an outer edge.
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    Draw(PrimitiveType::TriangleStrip, {V(1.5f, 2.5f), V(1.5f, 4.5f), V(5.5f, 2.5f), V(5.5f, 4.5f)});
    std::vector<uint32_t> pixels = Pixels();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixels[size_t(y) * 32 + size_t(x)] == 0xFFFFFFFF, x >= 2 && x <= 5 && y >= 3 && y <= 4)
                << x << "," << y;
}

// Calls the shading and blending functions directly, without a device or a target, so a failure
// here points at the formulas and not at coverage or state.
TEST(Device3DRules, SamplingModulationAndBlending)
{
    // A 2 x 2 texture: black, white / red, transparent blue.
    const uint32_t texels[4] = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0x000000FF};
    RasterTexture texture{texels, 2, 2};
    RasterSetup s;
    s.texture = &texture;
    s.state.addressU = s.state.addressV = D3DTADDRESS_CLAMP;
    s.state.alphaOp = D3DTOP_MODULATE;
    struct Row {
        uint32_t filter;
        float u, v;
        uint32_t diffuse;
        uint32_t expected;
    } rows[] = {
        {D3DTFG_POINT, 0.49f, 0.2f, 0xFFFFFFFF, 0xFF000000}, // floor(0.98) = column 0
        {D3DTFG_POINT, 0.5f, 0.2f, 0xFFFFFFFF, 0xFFFFFFFF},
        {D3DTFG_POINT, 1.7f, -3.0f, 0xFFFFFFFF, 0xFFFFFFFF}, // clamped
        {D3DTFG_POINT, 0.75f, 0.75f, 0xFFFFFFFF, 0x000000FF},
        {D3DTFG_POINT, 0.5f, 0.2f, 0x80C86432, 0x80C86432}, // white texel times the colour
        {D3DTFG_POINT, 0.5f, 0.2f, 0xFF808080, 0xFF808080},
        {D3DTFG_POINT, 0.75f, 0.75f, 0xFF808080, 0x00000080}, // (255 * 128 + 127) / 255 = 128
        // Half way between black and white: (255 * 128 * 256 + 32768) >> 16 = 128.
        {D3DTFG_LINEAR, 0.5f, 0.25f, 0xFFFFFFFF, 0xFF808080},
        // A quarter: fraction 0.25 * 256 = 64 of white: (255 * 64 * 256 + 32768) >> 16 = 64.
        {D3DTFG_LINEAR, 0.375f, 0.25f, 0xFFFFFFFF, 0xFF404040},
        // The middle of all four: each weighs 128 * 128.
        {D3DTFG_LINEAR, 0.5f, 0.5f, 0xFFFFFFFF, 0xBF804080},
    };
    // The last row by numbers, with each weight 16384: red comes from two texels, (510 * 16384 +
    // 32768) >> 16 = 128; green from the white one alone, 64; alpha from three, 191 or 0xBF. The
    // clear texel still adds its blue, as colours are not weighted by alpha.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.u << "," << row.v);
        // Both filters are set alike, so the result does not hang on which of them the shader
        // picks.
        s.state.magFilter = s.state.minFilter = row.filter;
        EXPECT_EQ(ShadePixel(s, row.u, row.v, row.diffuse), row.expected);
    }

    // The first row by numbers: red 255 * 128 / 255 = 128, blue 255 * 127 / 255 = 127, and alpha
    // 128 * 128 / 255 + 127 = 191, which is 0xBF. In the last row red is 200 * 128 / 255 = 100,
    // which is 0x64.
    struct Blend {
        uint32_t src, dest;
        uint32_t source, destination, expected;
    } blends[] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x80FF0000, 0xFF0000FF, 0xBF80007F}, // alpha blends too
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFF123456, 0xFF654321, 0xFF123456},
        {D3DBLEND_ONE, D3DBLEND_ONE, 0xFFC86432, 0xFF646464, 0xFFFFC896}, // saturated at 255
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0x80808080, 0xFF404040, 0xFF808080},
        {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 0xFF80FF00, 0xFFC8C8C8, 0xFF64C800}, // the destination dimmed
    };
    s.state.alphaBlend = true;
    for (const Blend& b : blends) {
        s.state.srcBlend = b.src;
        s.state.destBlend = b.dest;
        EXPECT_EQ(BlendPixel(s, b.source, b.destination), b.expected) << std::hex << b.source;
    }
}

TEST_F(Device3DTest, TexturedQuadAtWholePixelsCopiesTexelsOneToOne)
{
    // Twelve different opaque greys; the largest channel is 11 * 0x15 = 231, so nothing carries
    // into the next channel.
    std::vector<uint32_t> texels(4 * 3);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | uint32_t(i * 0x151515);
    Surface* texture = MakeTexture(4, 3, texels);
    // Both filters must give exact copies. Pixel 6 lies half a pixel into the quad, at u = 0.5 / 4
    // = 0.125, which is the centre of texel 0, so the linear filter finds a fraction of 0 and
    // mixes in no neighbour.
    for (uint32_t filter : {D3DTFG_POINT, D3DTFG_LINEAR}) {
        mDevice->SetTextureStageState(0, TextureStageState::MagFilter, filter);
        mDevice->SetTexture(0, texture);
        mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
        Draw(PrimitiveType::TriangleStrip,
            {V(5.5f, 6.5f, 0xFFFFFFFF, 0, 0), V(5.5f, 9.5f, 0xFFFFFFFF, 0, 1), V(9.5f, 6.5f, 0xFFFFFFFF, 1, 0),
                V(9.5f, 9.5f, 0xFFFFFFFF, 1, 1)});
        std::vector<uint32_t> pixels = Pixels();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(pixels[size_t(y + 7) * 32 + size_t(x + 6)], texels[size_t(y) * 4 + size_t(x)])
                    << filter << ": " << x << "," << y;
    }
    // New texels reach the next draw.
    SurfaceDesc2 desc;
    ASSERT_EQ(texture->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // Four bytes are one texel, the first, which was black. The texture stays bound and SetTexture
    // is not called again: the device itself has to notice that the texels changed.
    std::memset(desc.lpSurface, 0xFF, 4);
    texture->Unlock(nullptr);
    mDevice->SetTextureStageState(0, TextureStageState::MagFilter, D3DTFG_POINT);
    Draw(PrimitiveType::TriangleStrip,
        {V(5.5f, 6.5f, 0xFFFFFFFF, 0, 0), V(5.5f, 9.5f, 0xFFFFFFFF, 0, 1), V(9.5f, 6.5f, 0xFFFFFFFF, 1, 0),
            V(9.5f, 9.5f, 0xFFFFFFFF, 1, 1)});
    EXPECT_EQ(Pixels()[7 * 32 + 6], 0xFFFFFFFFu);
    mDevice->SetTexture(0, nullptr);
    texture->Release();
}

// Compares two ways of drawing the same rectangle and not a fixed picture, so it holds the strip
// to the result of the plain triangle list, whatever path the device takes for it.
TEST_F(Device3DTest, RectangleStripsDrawAsTheirTwoTriangles)
{
    // The rectangles below are 9 x 7 pixels too, one texel to a pixel. The random values include
    // the alpha, so blending meets clear, partial and nearly opaque texels.
    std::vector<uint32_t> texels(9 * 7);
    std::mt19937 random(5);
    for (uint32_t& t : texels)
        t = random();
    Surface* texture = MakeTexture(9, 7, texels);
    mDevice->SetRenderState(RenderState::AlphaBlendEnable, 1);
    // The second row runs from x = -2.5 and down to y = 34.5, over the left and the bottom side of
    // the target. The last one has no texture and corners off the half-pixel grid, at 2.3 and 7.8.
    struct Row {
        bool textured;
        uint32_t color, src, dest;
        float x, y;
    } rows[] = {
        {true, 0xFFFFFFFF, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 3.5f, 4.5f},
        {true, 0x80C0FF40, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, -2.5f, 27.5f}, // clipped, tinted
        {true, 0xFFFFFFFF, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 10.5f, 0.5f},
        {true, 0xFFFFFFFF, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 20.5f, 10.5f},
        {false, 0x9060A0E0, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 2.3f, 7.8f},
    };
    for (const Row& row : rows) {
        mDevice->SetRenderState(RenderState::SrcBlend, row.src);
        mDevice->SetRenderState(RenderState::DestBlend, row.dest);
        mDevice->SetTexture(0, row.textured ? texture : nullptr);
        const float r = row.x + 9, b = row.y + 7;
        const TLVertex a = V(row.x, row.y, row.color, 0, 0), c = V(row.x, b, row.color, 0, 1),
                       d = V(r, row.y, row.color, 1, 0), e = V(r, b, row.color, 1, 1);
        std::vector<uint32_t> frames[2];
        // The list spells out the strip's two triangles with the same diagonal from c to d.
        // Another diagonal would split the pixels differently between them.
        for (int k = 0; k < 2; ++k) {
            mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1, 0);
            if (k == 0)
                Draw(PrimitiveType::TriangleStrip, {a, c, d, e});
            else
                Draw(PrimitiveType::TriangleList, {a, c, d, d, c, e});
            frames[k] = Pixels();
        }
        EXPECT_EQ(frames[0], frames[1]) << row.x << "," << row.y;
    }
    mDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(Device3DTest, LinesStepAlongTheMajorAxisAndLeaveTheLastPixelOut)
{
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    // The longer axis takes one step a pixel: for i from 0 to 4 the rounded 2i / 5 is 0, 0, 1, 1,
    // 2, and the end point (6,3) is not drawn, so that joined lines do not draw their joints
    // twice.
    Draw(PrimitiveType::LineStrip, {V(1, 1), V(6, 3)});
    // Runs upwards with y as the longer axis. The end rounds to (20,15) and is left out, which
    // leaves rows 20 to 16.
    Draw(PrimitiveType::LineStrip, {V(20, 20), V(20.2f, 15.4f)});
    std::vector<uint32_t> pixels = Pixels();
    std::vector<std::pair<int, int>> lit;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (pixels[size_t(y) * 32 + size_t(x)] == 0xFFFFFFFF)
                lit.emplace_back(x, y);
    // (1,1) to (6,3): y = 1 + round(2i / 5); (20,20) up to (20,15).
    std::vector<std::pair<int, int>> expected
        = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {20, 16}, {20, 17}, {20, 18}, {20, 19}, {20, 20}};
    // Both lists are put in the same order, by row and then by column, so only the set of pixels
    // counts and not the order they are listed in.
    std::sort(lit.begin(), lit.end(),
        [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
    std::sort(expected.begin(), expected.end(),
        [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
    EXPECT_EQ(lit, expected);
}

TEST_F(Device3DTest, SixteenBitTargetsTakeTheBlendedColours)
{
    // Replaces the target that SetUp made. The quad below, from -0.5 to 7.5, covers all 8 x 8
    // pixels of the new one.
    Make(Layout::RGB565, 8, 8);
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1, 0);
    mDevice->SetRenderState(RenderState::AlphaBlendEnable, 1);
    mDevice->SetRenderState(RenderState::SrcBlend, D3DBLEND_SRCALPHA);
    mDevice->SetRenderState(RenderState::DestBlend, D3DBLEND_INVSRCALPHA);
    Draw(PrimitiveType::TriangleStrip,
        {V(-0.5f, -0.5f, 0x80FF0000), V(-0.5f, 7.5f, 0x80FF0000), V(7.5f, -0.5f, 0x80FF0000),
            V(7.5f, 7.5f, 0x80FF0000)});
    // ReadRaw gives the stored 16-bit values, so the packing itself is checked: 128 >> 3 = 16 and
    // 127 >> 3 = 15 make 0x800F.
    std::vector<uint32_t> raw;
    ASSERT_TRUE(mTarget->ReadRaw(raw));
    // (128, 0, 127) packed 5-6-5 by truncation.
    EXPECT_EQ(raw[0], uint32_t(128 >> 3 << 11 | 127 >> 3));
}

TEST_F(Device3DTest, SpritesOfAChangedTextureTakeItsNewClearMargins)
{
    // An additive sparkle on a 16-bit target, drawn only where its texel rows have some alpha, as
    // the device keeps them for the texture: once the texels change, it must not keep the old.
    Make(Layout::RGB565, 48, 40);
    mDevice->SetTextureStageState(0, TextureStageState::MagFilter, D3DTFG_LINEAR);
    mDevice->SetTextureStageState(0, TextureStageState::AddressU, D3DTADDRESS_CLAMP);
    mDevice->SetTextureStageState(0, TextureStageState::AddressV, D3DTADDRESS_CLAMP);
    mDevice->SetRenderState(RenderState::AlphaBlendEnable, 1);
    mDevice->SetRenderState(RenderState::SrcBlend, D3DBLEND_SRCALPHA);
    mDevice->SetRenderState(RenderState::DestBlend, D3DBLEND_ONE);
    // A bar of texels in columns `from` to `to` - 1 and rows 4 to 27, with clear white around it.
    // The alpha grows with the column, from 54 at column 2 to 250 at column 30, so `to` must stay
    // at 31 or below to fit eight bits.
    auto blob = [](int from, int to) {
        std::vector<uint32_t> texels(32 * 32, 0x00FFFFFFu);
        for (int y = 4; y < 28; ++y)
            for (int x = from; x < to; ++x)
                texels[size_t(y) * 32 + size_t(x)] = uint32_t(40 + 7 * x) << 24 | 0xFFC080u;
        return texels;
    };
    // As large as the texture but at a fraction of a pixel, so the linear filter mixes neighbours
    // and the edges of the bar spread into the clear texels.
    const std::vector<TLVertex> sprite
        = {V(5.3f, 3.7f, 0xFFFFFFFF, 0, 0), V(37.3f, 3.7f, 0xFFFFFFFF, 1, 0), V(5.3f, 35.7f, 0xFFFFFFFF, 0, 1),
            V(37.3f, 3.7f, 0xFFFFFFFF, 1, 0), V(5.3f, 35.7f, 0xFFFFFFFF, 0, 1), V(37.3f, 35.7f, 0xFFFFFFFF, 1, 1)};
    constexpr uint32_t kBackground = 0xFF102030;
    Surface* texture = MakeTexture(32, 32, blob(2, 9));
    mDevice->SetTexture(0, texture);
    // Does not bind the texture again: both draws use the one binding made above, and only the
    // texels differ between them.
    auto drawn = [&] {
        mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1, 0);
        Draw(PrimitiveType::TriangleList, sprite);
        return Pixels();
    };
    const std::vector<uint32_t> before = drawn();
    // Columns 20 to 30 share none with the old 2 to 8, so margins kept from the first draw would
    // cut the new bar away.
    const std::vector<uint32_t> moved = blob(20, 31);
    SurfaceDesc2 desc;
    ASSERT_EQ(texture->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    for (int y = 0; y < 32; ++y)
        std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch, moved.data() + y * 32, 32 * 4);
    texture->Unlock(nullptr);
    const std::vector<uint32_t> after = drawn();
    // The rules on a target of the same format, the new texels looked at anew.
    const PixelFormat format = MakePixelFormat(Layout::RGB565);
    // Starts from the background as the 16-bit format stores it, as the device's Clear leaves it,
    // since the additive blend builds on that value.
    std::vector<uint16_t> raw(48 * 40, static_cast<uint16_t>(ArgbToRaw(kBackground, format)));
    const RasterTexture fresh{moved.data(), 32, 32};
    // The setup is filled in by hand and must repeat each render state that matters of those given
    // to the device above; change one there and it has to change here. The pitch is in bytes, 48
    // pixels of 2.
    RasterSetup s;
    s.target = {reinterpret_cast<uint8_t*>(raw.data()), 48 * 2, 48, 40, format};
    s.clip = {0, 0, 48, 40};
    s.texture = &fresh;
    s.state.cullMode = D3DCULL_NONE;
    s.state.magFilter = D3DTFG_LINEAR;
    s.state.addressU = s.state.addressV = D3DTADDRESS_CLAMP;
    s.state.alphaBlend = true;
    s.state.srcBlend = D3DBLEND_SRCALPHA;
    s.state.destBlend = D3DBLEND_ONE;
    for (size_t i = 0; i < sprite.size(); i += 3)
        RasterTriangle(s, sprite[i], sprite[i + 1], sprite[i + 2]);
    // Widened from the 16-bit values, so that both sides of the comparison have been through the
    // same loss of precision.
    std::vector<uint32_t> expected;
    for (uint16_t pixel : raw)
        expected.push_back(RawToArgb(pixel, format));
    // Shows that the change of texels can be seen at all; if both pictures were alike, stale
    // margins would go unnoticed.
    EXPECT_NE(before, after);
    EXPECT_EQ(after, expected);
    mDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(Device3DTest, DescriptionFormatsAndIdentityFollowTheConfiguration)
{
    // Each setting departs from the default and has to show in what the device reports: two
    // formats, the width, an aspect limit of 0 passed on as it is, a cleared capability bit and no
    // entry point for Direct3D 8.
    DisplayConfig config;
    config.device3D.textureFormats = kTextureFormatR5G6B5 | kTextureFormatOther;
    config.device3D.maxTextureWidth = 2048;
    config.device3D.maxTextureAspect = 0;
    config.device3D.paletteAlpha = false;
    config.device3D.direct3D8Present = false;
    Make(Layout::XRGB8888, 8, 8, config);
    DeviceDesc7 desc;
    ASSERT_EQ(mDevice->GetCaps(&desc), DD_OK);
    EXPECT_EQ(desc.dwMaxTextureWidth, 2048u);
    EXPECT_EQ(desc.dwMaxTextureAspectRatio, 0u);
    EXPECT_EQ(desc.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE, 0u);
    std::vector<PixelFormat> formats;
    // The callback captures nothing so that it can turn into a plain function pointer; the vector
    // travels through the context argument. Returning D3DENUMRET_OK asks for the next format.
    mDevice->EnumTextureFormats(
        [](PixelFormat* f, void* c) {
            static_cast<std::vector<PixelFormat>*>(c)->push_back(*f);
            return D3DENUMRET_OK;
        },
        &formats);
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(formats.size(), 2u);
    EXPECT_EQ(formats[0], TextureFormat(kTextureFormatR5G6B5));
    EXPECT_EQ(LookUpDirect3DCreate8(), nullptr);

    // Back to the default configuration, under which the entry point exists. It refuses version
    // 120 and accepts 220.
    Make(Layout::XRGB8888, 8, 8);
    Direct3DCreate8Fn create = LookUpDirect3DCreate8();
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create(120), nullptr);
    Direct3D8* d3d8 = create(220);
    ASSERT_NE(d3d8, nullptr);
    AdapterIdentifier8 id;
    ASSERT_EQ(d3d8->GetAdapterIdentifier(0, 0, &id), DD_OK);
    EXPECT_EQ(id.Description, "Brakken software 3-D device");
    EXPECT_EQ(id.DeviceIdentifier, SoftwareAdapter().guidDeviceIdentifier);
    d3d8->Release();
    int year = 0;
    // The file name is arbitrary on purpose: the year is expected for a name that stands for no
    // real driver.
    EXPECT_TRUE(DriverFileYear("anything", year));
    EXPECT_EQ(year, 2010);
}

// A primitive is drawn with the device faults the configuration has when it is drawn, also after
// the configuration changed while the device lived.
TEST_F(Device3DTest, FaultsFollowTheConfigurationWhileTheDeviceLives)
{
    // Set once for all three draws: changing the environment below does not make a new device, so
    // its render states stay.
    mDevice->SetRenderState(RenderState::AlphaBlendEnable, 1);
    mDevice->SetRenderState(RenderState::SrcBlend, D3DBLEND_SRCALPHA);
    mDevice->SetRenderState(RenderState::DestBlend, D3DBLEND_INVSRCALPHA);
    auto halfWhiteOverBlack = [this](bool brokenAlphaBlend) {
        DisplayConfig config;
        config.device3D.brokenAlphaBlend = brokenAlphaBlend;
        // Swaps the configuration under the living device, without Make. A device that had copied
        // its faults when it was created would miss this.
        ResetDisplayEnvironment(config);
        mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
        Draw(PrimitiveType::TriangleStrip,
            {V(-0.5f, -0.5f, 0x80FFFFFF), V(-0.5f, 7.5f, 0x80FFFFFF), V(7.5f, -0.5f, 0x80FFFFFF),
                V(7.5f, 7.5f, 0x80FFFFFF)});
        // The scene is ended before the pixels are read and opened again afterwards, so that the
        // next call finds it as this one did.
        EXPECT_EQ(mDevice->EndScene(), DD_OK);
        const uint32_t pixel = Pixels()[3 * 32 + 3];
        EXPECT_EQ(mDevice->BeginScene(), DD_OK);
        return pixel;
    };
    // White at alpha 128 over black gives about 128 in each channel, so a working blend is neither
    // white nor black.
    const uint32_t blended = halfWhiteOverBlack(false);
    EXPECT_NE(blended, 0xFFFFFFFFu);
    EXPECT_NE(blended, 0xFF000000u);
    EXPECT_EQ(halfWhiteOverBlack(true), 0xFFFFFFFFu); // the broken blend draws the source as it is
    // Going back must give the first result again: the fault may not stick once the configuration
    // drops it.
    EXPECT_EQ(halfWhiteOverBlack(false), blended);
}

TEST_F(Device3DTest, CallsAreLoggedCanFailAndCheckTheirSurfaces)
{
    // Neither a 3-D target nor a texture by its caps, so the device refuses it in both roles, each
    // with its own error.
    Surface* plain = MakeSurface(8, 8, DDSCAPS_OFFSCREENPLAIN, MakePixelFormat(Layout::XRGB8888));
    Device3D* device = nullptr;
    EXPECT_EQ(mD3D->CreateDevice(DeviceKind::HAL, plain, &device), DDERR_INVALIDCAPS);
    EXPECT_EQ(mDevice->SetTexture(0, plain), DDERR_INVALIDPARAMS);
    plain->Release();

    // Logging starts only here, so the refused calls above do not show up in the list compared
    // below.
    EnableCallLog(true);
    // Counted from here, the second DrawPrimitive fails: the line strip succeeds, the triangle
    // strip after it does not, and the third call already gets its own error and not the injected
    // one.
    InjectFault("DrawPrimitive", 2, DDERR_SURFACELOST);
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    std::vector<TLVertex> quad = {V(-0.5f, -0.5f), V(-0.5f, 3.5f), V(3.5f, -0.5f), V(3.5f, 3.5f)};
    EXPECT_EQ(mDevice->DrawPrimitive(PrimitiveType::LineStrip, D3DFVF_TLVERTEX, quad.data(), 2, 0), DD_OK);
    EXPECT_EQ(
        mDevice->DrawPrimitive(PrimitiveType::TriangleStrip, D3DFVF_TLVERTEX, quad.data(), 4, 0), DDERR_SURFACELOST);
    EXPECT_EQ(Pixels()[2 * 32 + 2], 0xFF000000u); // the failed call drew nothing
    EXPECT_EQ(mDevice->DrawPrimitive(PrimitiveType::TriangleStrip, 0x2, quad.data(), 4, 0), D3DERR_INVALIDVERTEXTYPE);
    // Calls that fail are logged too, with the primitive type and the number of vertices, so the
    // two strips that failed for different reasons look the same here.
    EXPECT_EQ(TakeCallLog(),
        (std::vector<std::string>{
            "Clear", "DrawPrimitive linestrip 2", "DrawPrimitive tristrip 4", "DrawPrimitive tristrip 4"}));
    EnableCallLog(false);
    // Outside a scene nothing is drawn.
    mDevice->EndScene();
    EXPECT_EQ(mDevice->DrawPrimitive(PrimitiveType::TriangleStrip, D3DFVF_TLVERTEX, quad.data(), 4, 0),
        D3DERR_SCENE_NOT_IN_SCENE);
}

} // namespace
