// The software device's row loops, made for each state, against the device's rules applied one
// pixel at a time: random triangles and rectangles under every filter, address mode, colour and
// alpha operation, blend and fault, on 32- and 16-bit targets, must give the same colours.
#include "platform/Direct3DRaster.h"
#include "platform/Direct3DShadeWide.h"
#include "platform/DirectDrawInternal.h"
#include "tests/platform/SpriteRasterSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace platform::dd;

namespace {

// A target in memory, read and written as 0xAARRGGBB the way the device does.
struct Target {
    int width, height;
    PixelFormat format;
    int bytes;
    std::vector<uint8_t> pixels;

    Target(Layout layout, int w, int h)
        : width(w), height(h), format(MakePixelFormat(layout)), bytes(BytesPerPixel(format)),
          pixels(static_cast<size_t>(w) * h * bytes)
    {
    }
    bool Xrgb() const { return bytes == 4 && format.dwRBitMask == 0x00FF0000u; }
    RasterTarget Raster() { return {pixels.data(), width * bytes, width, height, format}; }
    uint32_t Get(int x, int y) const
    {
        uint32_t raw = 0;
        std::memcpy(&raw, &pixels[(static_cast<size_t>(y) * width + x) * bytes], static_cast<size_t>(bytes));
        return Xrgb() ? raw | 0xFF000000u : RawToArgb(raw, format);
    }
    // Every pixel's colour: the spare byte of a 32-bit target is no part of it.
    std::vector<uint32_t> Colors() const
    {
        std::vector<uint32_t> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.push_back(Get(x, y));
        return out;
    }
    void Put(int x, int y, uint32_t argb)
    {
        const uint32_t raw = Xrgb() ? argb & 0x00FFFFFFu : ArgbToRaw(argb, format);
        std::memcpy(&pixels[(static_cast<size_t>(y) * width + x) * bytes], &raw, static_cast<size_t>(bytes));
    }
};

int32_t Snap(float c) { return static_cast<int32_t>(std::floor(c * 16.0f + 0.5f)); }

float ChannelOf(uint32_t color, int i) { return static_cast<float>((color >> (24 - 8 * i)) & 0xFF); }

// The rules, a pixel at a time: a centre inside the snapped triangle or on its top or left
// edge is drawn; u, v and the colour come from the planes through the snapped corners at the
// centre; the colour is shaded and blended by ShadePixel and BlendPixel.
void ReferenceTriangle(const RasterSetup& s, TLVertex a, TLVertex b, TLVertex c, Target& target)
{
    TLVertex v[3] = {a, b, c};
    int64_t x[3], y[3];
    float fx[3], fy[3];
    for (int i = 0; i < 3; ++i) {
        if (s.faults.brokenClipEdge) {
            v[i].sx = std::max(v[i].sx, 0.0f);
            v[i].sy = std::max(v[i].sy, 0.0f);
        }
        x[i] = Snap(v[i].sx);
        y[i] = Snap(v[i].sy);
        fx[i] = static_cast<float>(x[i]) / 16.0f;
        fy[i] = static_cast<float>(y[i]) / 16.0f;
    }
    const int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (area == 0 || (s.state.cullMode == D3DCULL_CW && area > 0) || (s.state.cullMode == D3DCULL_CCW && area < 0))
        return;
    const float ex1 = fx[1] - fx[0], ey1 = fy[1] - fy[0], ex2 = fx[2] - fx[0], ey2 = fy[2] - fy[0];
    const float farea = ex1 * ey2 - ex2 * ey1;
    auto at = [&](float a0, float a1, float a2, int px, int py) {
        const float dx = ((a1 - a0) * ey2 - (a2 - a0) * ey1) / farea;
        const float dy = ((a2 - a0) * ex1 - (a1 - a0) * ex2) / farea;
        return (a0 + dy * (static_cast<float>(py) - fy[0])) + dx * (static_cast<float>(px) - fx[0]);
    };
    int order[3] = {0, 1, 2};
    if (area < 0)
        std::swap(order[1], order[2]);
    for (int py = s.clip.top; py < s.clip.bottom; ++py)
        for (int px = s.clip.left; px < s.clip.right; ++px) {
            bool inside = true;
            for (int i = 0; i < 3 && inside; ++i) {
                const int p = order[i], q = order[(i + 1) % 3];
                const int64_t dx = x[q] - x[p], dy = y[q] - y[p];
                const int64_t e = dx * (py * 16 - y[p]) - dy * (px * 16 - x[p]);
                const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
                inside = e > 0 || (e == 0 && topLeft);
            }
            if (!inside)
                continue;
            uint32_t diffuse = v[0].color;
            if (v[0].color != v[1].color || v[0].color != v[2].color) {
                diffuse = 0;
                for (int i = 0; i < 4; ++i) {
                    const float channel
                        = at(ChannelOf(v[0].color, i), ChannelOf(v[1].color, i), ChannelOf(v[2].color, i), px, py);
                    diffuse |= static_cast<uint32_t>(std::clamp(channel + 0.5f, 0.0f, 255.0f)) << (24 - 8 * i);
                }
            }
            const uint32_t source
                = ShadePixel(s, at(v[0].tu, v[1].tu, v[2].tu, px, py), at(v[0].tv, v[1].tv, v[2].tv, px, py), diffuse);
            target.Put(px, py, s.state.alphaBlend ? BlendPixel(s, source, target.Get(px, py)) : source);
        }
}

// Texels in runs of clear, opaque and translucent ones, as images with antialiased edges have.
std::vector<uint32_t> RunTexels(std::mt19937& random, size_t count)
{
    std::vector<uint32_t> texels;
    while (texels.size() < count) {
        const uint32_t kind = random() % 4, length = 1 + random() % 24;
        for (uint32_t i = 0; i < length && texels.size() < count; ++i) {
            // Translucent ones often next to clear or opaque; black ones, which add nothing.
            static const uint32_t kEdges[] = {1, 2, 128, 253, 254};
            uint32_t alpha = kind == 0 ? 0 : 255;
            if (kind >= 2)
                alpha = random() % 2 ? kEdges[random() % std::size(kEdges)] : 1 + random() % 254;
            texels.push_back(alpha << 24 | (kind == 3 ? 0 : random() & 0xFFFFFFu));
        }
    }
    return texels;
}

// A random state of the device: filter, addressing, operations, blend factors and faults.
void RandomState(std::mt19937& random, RasterSetup& s)
{
    static const uint32_t kBlends[][2] = {{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}, {D3DBLEND_SRCALPHA, D3DBLEND_ONE},
        {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR}, {D3DBLEND_ONE, D3DBLEND_ZERO}, {D3DBLEND_ONE, D3DBLEND_ONE},
        {D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCALPHA}};
    static const uint32_t kOps[] = {D3DTOP_MODULATE, D3DTOP_SELECTARG1, D3DTOP_SELECTARG2};
    static const uint32_t kAddress[] = {D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP};
    s.state = DeviceState();
    s.state.cullMode = D3DCULL_NONE;
    s.state.magFilter = s.state.minFilter = random() % 2 ? D3DTFG_LINEAR : D3DTFG_POINT;
    // Mostly both clamped, as the renderer sets them.
    const bool clamped = random() % 3 != 0;
    s.state.addressU = clamped ? D3DTADDRESS_CLAMP : kAddress[random() % 2];
    s.state.addressV = clamped ? D3DTADDRESS_CLAMP : kAddress[random() % 2];
    s.state.colorOp = random() % 2 ? D3DTOP_MODULATE : kOps[random() % 3];
    s.state.alphaOp = random() % 2 ? D3DTOP_MODULATE : kOps[random() % 3];
    s.state.alphaBlend = random() % 5 != 0;
    // Half of them the renderer's usual blend.
    const auto& pair = kBlends[random() % 2 ? 0 : random() % std::size(kBlends)];
    s.state.srcBlend = pair[0];
    s.state.destBlend = pair[1];
    s.faults = Device3DConfig();
    if (random() % 6 == 0) {
        s.faults.brokenAlphaBlend = random() % 2;
        s.faults.brokenAdditiveBlend = random() % 2;
        s.faults.brokenAlphaAddBlend = random() % 2;
        s.faults.brokenModulatedAlpha = random() % 2;
    }
}

// The state of the sparkles drawn as sprites: added under the source's alpha.
RasterSetup AddedSprites(const RasterTexture& texture) { return SpriteSetup(&texture, D3DBLEND_ONE); }

uint32_t RandomColor(std::mt19937& random)
{
    switch (random() % 4) {
    case 0:
    case 1:
        return 0xFFFFFFFFu;
    case 2:
        return 0xFF000000u | (random() & 0xFFFFFFu);
    default:
        return static_cast<uint32_t>(random());
    }
}

class Direct3DSpans : public testing::TestWithParam<Layout> { };

TEST_P(Direct3DSpans, TrianglesGiveThePixelsOfTheRules)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-30.0f, 330.0f), down(-10.0f, 50.0f);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        RasterSetup s;
        RandomState(random, s);
        const int tw = 1 + static_cast<int>(random() % 70), th = 1 + static_cast<int>(random() % 40);
        const std::vector<uint32_t> texels = RunTexels(random, static_cast<size_t>(tw) * th);
        const RasterTexture texture{texels.data(), tw, th};
        s.texture = round % 8 == 0 ? nullptr : &texture;
        s.faults.brokenClipEdge = random() % 10 == 0;
        s.state.cullMode = round % 5 == 0 ? D3DCULL_CW : D3DCULL_NONE;
        // Wide enough for rows longer than a shading chunk.
        Target mine(GetParam(), 300, 40), reference(GetParam(), 300, 40);
        for (size_t i = 0; i < mine.pixels.size(); ++i)
            mine.pixels[i] = reference.pixels[i] = static_cast<uint8_t>(random());
        s.target = mine.Raster();
        s.clip = round % 3 ? RasterClip{0, 0, 300, 40} : RasterClip{7, 3, 251, 33};
        // Coordinates mostly on the texture, some far off it.
        const float reach = round % 7 == 0 ? 400.0f : 1.6f;
        std::uniform_real_distribution<float> uv(-reach + 1.0f, reach);
        const bool gouraud = random() % 3 == 0;
        const uint32_t flat = RandomColor(random);
        TLVertex t[3];
        for (TLVertex& v : t)
            v = TLVertex{
                across(random), down(random), 0, 1, gouraud ? RandomColor(random) : flat, 0, uv(random), uv(random)};
        RasterTriangle(s, t[0], t[1], t[2]);
        ReferenceTriangle(s, t[0], t[1], t[2], reference);
        ASSERT_EQ(mine.Colors(), reference.Colors());
    }
}

TEST_P(Direct3DSpans, RectanglesGiveThePixelsOfTheirTwoTriangles)
{
    std::mt19937 random(23);
    int quads = 0;
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        RasterSetup s;
        RandomState(random, s);
        // One to one sprites as the renderer draws them, some sampled linearly or off the texture.
        if (round % 4 != 0)
            s.state.magFilter = D3DTFG_POINT;
        // Sides mostly powers of two, as the renderer makes them, so u and v land on texels exactly.
        const bool powers = round % 5 != 0;
        const int tw = powers ? 1 << (random() % 7) : 1 + static_cast<int>(random() % 64);
        const int th = powers ? 1 << (random() % 6) : 1 + static_cast<int>(random() % 32);
        const std::vector<uint32_t> texels = RunTexels(random, static_cast<size_t>(tw) * th);
        const RasterTexture texture{texels.data(), tw, th};
        s.texture = round % 6 == 0 ? nullptr : &texture;
        Target mine(GetParam(), 280, 40), reference(GetParam(), 280, 40);
        for (size_t i = 0; i < mine.pixels.size(); ++i)
            mine.pixels[i] = reference.pixels[i] = static_cast<uint8_t>(random());
        s.target = mine.Raster();
        s.clip = round % 3 ? RasterClip{0, 0, 280, 40} : RasterClip{5, 2, 266, 37};
        // Mostly a part of the texture, as a sprite is; else reaching past its edges.
        const bool part = round % 4 != 0;
        const int ox = part ? static_cast<int>(random() % tw) : static_cast<int>(random() % (tw + 4)) - 2;
        const int oy = part ? static_cast<int>(random() % th) : static_cast<int>(random() % (th + 4)) - 2;
        const int w = 1 + static_cast<int>(random() % (part ? tw - ox : 270));
        const int h = 1 + static_cast<int>(random() % (part ? th - oy : 40));
        const float left = static_cast<float>(static_cast<int>(random() % 300) - 10) - 0.5f;
        const float top = static_cast<float>(static_cast<int>(random() % 50) - 10) - 0.5f;
        const float u1 = static_cast<float>(ox) / static_cast<float>(tw);
        const float u2 = static_cast<float>(ox + w) / static_cast<float>(tw);
        const float v1 = static_cast<float>(oy) / static_cast<float>(th);
        const float v2 = static_cast<float>(oy + h) / static_cast<float>(th);
        const uint32_t c = RandomColor(random);
        const float right = left + static_cast<float>(w), bottom = top + static_cast<float>(h);
        const TLVertex strip[4] = {TLVertex{left, top, 0, 1, c, 0, u1, v1}, TLVertex{left, bottom, 0, 1, c, 0, u1, v2},
            TLVertex{right, top, 0, 1, c, 0, u2, v1}, TLVertex{right, bottom, 0, 1, c, 0, u2, v2}};
        if (RasterAxisQuad(s, strip)) {
            ++quads;
        } else {
            RasterTriangle(s, strip[0], strip[1], strip[2]);
            RasterTriangle(s, strip[2], strip[1], strip[3]);
        }
        ReferenceTriangle(s, strip[0], strip[1], strip[2], reference);
        ReferenceTriangle(s, strip[2], strip[1], strip[3], reference);
        ASSERT_EQ(mine.Colors(), reference.Colors());
    }
    EXPECT_GT(quads, 500); // the rectangle loops were the ones tested, linearly sampled ones among them
}

TEST_P(Direct3DSpans, LinearSpritesAsTrianglesGiveThePixelsOfTheRules)
{
    // Sprites drawn upright one texel to a pixel as triangles (halves of their rectangle, or the
    // fan a clipped rectangle becomes), linearly sampled: on whole pixels every sample is a
    // texel's centre; sixteenths of a pixel off, every pixel weighs its neighbours alike; at other
    // places (or across a texture whose side is no power of two) each pixel weighs them anew.
    std::mt19937 random(31);
    for (int round = 0; round < 500; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        RasterSetup s;
        RandomState(random, s);
        s.state.magFilter = D3DTFG_LINEAR;
        s.state.addressU = s.state.addressV = D3DTADDRESS_CLAMP;
        const bool powers = round % 5 != 0;
        const int tw = powers ? 1 << (random() % 8) : 1 + static_cast<int>(random() % 100);
        const int th = powers ? 1 << (random() % 6) : 1 + static_cast<int>(random() % 40);
        const std::vector<uint32_t> texels = RunTexels(random, static_cast<size_t>(tw) * th);
        const RasterTexture texture{texels.data(), tw, th};
        s.texture = &texture;
        Target mine(GetParam(), 280, 40), reference(GetParam(), 280, 40);
        for (size_t i = 0; i < mine.pixels.size(); ++i)
            mine.pixels[i] = reference.pixels[i] = static_cast<uint8_t>(random());
        s.target = mine.Raster();
        s.clip = round % 3 ? RasterClip{0, 0, 280, 40} : RasterClip{5, 2, 266, 37};
        const int ox = static_cast<int>(random() % tw) - (round % 7 == 0 ? 3 : 0);
        const int oy = static_cast<int>(random() % th) - (round % 7 == 0 ? 3 : 0);
        const int w = 1 + static_cast<int>(random() % 200), h = 1 + static_cast<int>(random() % 40);
        auto shift = [&]() {
            switch (random() % 4) {
            case 0:
                return static_cast<float>(1 + random() % 15) / 16.0f;
            case 1:
                return 0.3f;
            default:
                return 0.0f;
            }
        };
        const float left = static_cast<float>(static_cast<int>(random() % 300) - 10) - 0.5f + shift();
        const float top = static_cast<float>(static_cast<int>(random() % 50) - 10) - 0.5f + shift();
        const float fw = static_cast<float>(tw), fh = static_cast<float>(th);
        const uint32_t c = RandomColor(random);
        // The corner at (x, y) of the rectangle, its texel coordinates following it one to one.
        auto corner = [&](float x, float y) {
            return TLVertex{
                left + x, top + y, 0, 1, c, 0, (static_cast<float>(ox) + x) / fw, (static_cast<float>(oy) + y) / fh};
        };
        const float fwid = static_cast<float>(w), fhei = static_cast<float>(h);
        std::vector<TLVertex> fan;
        if (round % 2) {
            fan = {corner(0, 0), corner(fwid, 0), corner(fwid, fhei), corner(0, fhei)};
        } else {
            // Its top-left corner cut off at whole pixels, as a clip would.
            const float cut = std::min(fwid, fhei) > 2 ? 1.0f : 0.0f;
            fan = {corner(cut, 0), corner(fwid, 0), corner(fwid, fhei), corner(0, fhei), corner(0, cut)};
        }
        for (size_t i = 1; i + 1 < fan.size(); ++i) {
            RasterTriangle(s, fan[0], fan[i], fan[i + 1]);
            ReferenceTriangle(s, fan[0], fan[i], fan[i + 1], reference);
        }
        ASSERT_EQ(mine.Colors(), reference.Colors());
    }
}

TEST_P(Direct3DSpans, SpritesWithClearMarginsGiveThePixelsOfTheRules)
{
    // Sparkles as the title's stars are: a cell of a 32 x 64 texture clear but for a blob, drawn
    // a sixteenth of a pixel off the grid as the two triangles of its rectangle, as a sprite quad
    // where the device takes it as one. Rows are drawn only between their first and last pixel
    // with some alpha: a blob at the texture's edge reaches every pixel past that edge, and where
    // the alpha is the diffuse colour's, nothing is clear. The quad gives the bytes its two
    // triangles give, also from the reaches of the rows a texture has kept.
    struct Case {
        int left, top, right, bottom; // the blob's texels, the right and bottom ones excluded
        int ox, oy, w, h; // the sprite's texels
        float dx, dy; // its place past x = 20.5, y = 4.5
        uint32_t srcBlend, destBlend, alphaOp, color;
    };
    const Case cases[] = {
        {12, 10, 20, 22, 0, 0, 32, 32, 0.0625f, 0.5f, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DTOP_MODULATE, 0xFFFFFFFFu},
        {12, 10, 20, 22, 0, 0, 32, 32, 0.9375f, 0.0f, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DTOP_MODULATE,
            0xC0FF8040u},
        {15, 16, 16, 17, 0, 0, 32, 32, 0.5f, 0.25f, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DTOP_SELECTARG1, 0xFFFFFFFFu},
        {12, 10, 20, 22, 0, 0, 32, 32, 0.0f, 0.0f, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DTOP_MODULATE, 0xFFFFFFFFu},
        // Past the texture's left and right edges, the blob on the edge column.
        {0, 4, 6, 40, -8, 0, 48, 48, 0.3125f, 0.125f, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DTOP_MODULATE, 0xFFFFFFFFu},
        {26, 4, 32, 40, -8, 0, 48, 48, 0.3125f, 0.125f, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DTOP_MODULATE,
            0xFFFFFFFFu},
        {26, 4, 32, 40, 8, 20, 30, 40, 0.75f, 0.875f, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DTOP_MODULATE, 0xFFFFFFFFu},
        // The blob off the cell drawn: every row clear.
        {4, 40, 28, 60, 0, 0, 32, 32, 0.5f, 0.5f, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DTOP_MODULATE, 0xFFFFFFFFu},
        // The diffuse colour's alpha: clear texels give no clear sources.
        {12, 10, 20, 22, 0, 0, 32, 32, 0.0625f, 0.5f, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DTOP_SELECTARG2, 0x80FFFFFFu},
        // Rows longer than a shading chunk, the blob past the first chunk.
        {30, 0, 31, 64, -300, 0, 330, 20, 0.5f, 0.0f, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DTOP_MODULATE, 0xFFFFFFFFu},
        // Between sixteenths of a pixel: the corners snap to the nearest.
        {12, 10, 20, 22, 0, 0, 32, 32, 0.3f, 0.5f, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DTOP_MODULATE, 0xFFFFFFFFu},
        // Taller than the texture and than the rows a sprite is added a few dozen at a time, the
        // edge rows repeated above and below it and the blob across the seam between such rows.
        {4, 56, 28, 76, 0, -6, 32, 80, 0.4375f, 0.8125f, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DTOP_MODULATE, 0xFFFFFFFFu},
    };
    int quads = 0;
    std::mt19937 random(47);
    constexpr int kTw = 32, kTh = 64;
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(testing::Message() << "case " << n);
        std::vector<uint32_t> texels(kTw * kTh);
        for (int y = 0; y < kTh; ++y)
            for (int x = 0; x < kTw; ++x) {
                const bool blob = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                // Clear texels keep colours of their own, as pictures often do.
                texels[y * kTw + x] = (blob ? (1 + random() % 255) << 24 : 0) | (random() & 0xFFFFFFu);
            }
        const RasterTexture texture{texels.data(), kTw, kTh};
        RasterSetup s;
        s.state.cullMode = D3DCULL_NONE;
        s.state.magFilter = s.state.minFilter = D3DTFG_LINEAR;
        s.state.addressU = s.state.addressV = D3DTADDRESS_CLAMP;
        s.state.alphaBlend = true;
        s.state.srcBlend = c.srcBlend;
        s.state.destBlend = c.destBlend;
        s.state.alphaOp = c.alphaOp;
        s.texture = &texture;
        Target mine(GetParam(), 400, 90), reference(GetParam(), 400, 90), halves(GetParam(), 400, 90);
        for (size_t i = 0; i < mine.pixels.size(); ++i)
            mine.pixels[i] = reference.pixels[i] = halves.pixels[i] = static_cast<uint8_t>(random());
        s.clip = {0, 0, 400, 90};
        const float x0 = 20.5f + c.dx, y0 = 4.5f + c.dy, x1 = x0 + static_cast<float>(c.w),
                    y1 = y0 + static_cast<float>(c.h);
        const float u0 = static_cast<float>(c.ox) / kTw, u1 = static_cast<float>(c.ox + c.w) / kTw;
        const float v0 = static_cast<float>(c.oy) / kTh, v1 = static_cast<float>(c.oy + c.h) / kTh;
        const TLVertex quad[6] = {{x0, y0, 0, 1, c.color, 0, u0, v0}, {x1, y0, 0, 1, c.color, 0, u1, v0},
            {x0, y1, 0, 1, c.color, 0, u0, v1}, {x1, y0, 0, 1, c.color, 0, u1, v0}, {x0, y1, 0, 1, c.color, 0, u0, v1},
            {x1, y1, 0, 1, c.color, 0, u1, v1}};
        s.target = halves.Raster();
        for (int i = 0; i < 6; i += 3) {
            RasterTriangle(s, quad[i], quad[i + 1], quad[i + 2]);
            ReferenceTriangle(s, quad[i], quad[i + 1], quad[i + 2], reference);
        }
        // The quad draws from the rows' reaches as a texture keeps them, learnt by a draw before.
        std::vector<int32_t> reach(2 * kTh, -1);
        const RasterTexture kept{texels.data(), kTw, kTh, reach.data()};
        s.texture = &kept;
        Target scratch(GetParam(), 400, 90);
        s.target = scratch.Raster();
        if (!RasterSpriteQuad(s, quad)) {
            RasterTriangle(s, quad[0], quad[1], quad[2]);
            RasterTriangle(s, quad[3], quad[4], quad[5]);
        }
        s.target = mine.Raster();
        if (RasterSpriteQuad(s, quad)) {
            ++quads;
        } else {
            RasterTriangle(s, quad[0], quad[1], quad[2]);
            RasterTriangle(s, quad[3], quad[4], quad[5]);
        }
        ASSERT_EQ(halves.Colors(), reference.Colors());
        ASSERT_EQ(mine.pixels, halves.pixels);
    }
    // The quad is taken on a 16-bit target whose every bit is colour, for every case on the grid,
    // and on a 32-bit one for the cases added on (source-alpha blending leaves blocks unwritten).
    const int added = static_cast<int>(
        std::count_if(std::begin(cases), std::end(cases), [](const Case& c) { return c.destBlend == D3DBLEND_ONE; }));
    EXPECT_EQ(quads,
        GetParam() == Layout::RGB565         ? static_cast<int>(std::size(cases))
            : GetParam() == Layout::XRGB8888 ? added
                                             : 0);
}

TEST_P(Direct3DSpans, StarsAddedAtEverySixteenthGiveThePixelsOfTheRules)
{
    // Stars added on as sprites one texel to a pixel at each of the 256 places between whole
    // pixels, of widths that end rows in blocks of eight, of four and fewer, over texels with
    // clear stretches; some reach past the texture's sides and top or bottom, where the edge
    // texels repeat. As a quad and as its two triangles they give the rules' colours and the
    // same bytes (spare ones too), on the whole target and clipped: the clip takes a star's first
    // columns and rows, and the last columns of the wider ones, so that rows begin and end past
    // its cell's edges.
    constexpr int kTw = 32, kTh = 32;
    const int widths[] = {1, 3, 4, 7, 8, 12, 15, 27, 31, 32, 33, 45};
    const RasterClip clips[] = {{0, 0, 80, 44}, {9, 5, 31, 40}};
    std::mt19937 random(59);
    const std::vector<uint32_t> texels = RunTexels(random, static_cast<size_t>(kTw) * kTh);
    const RasterTexture texture{texels.data(), kTw, kTh};
    RasterSetup s = AddedSprites(texture);
    const uint32_t white = 0xFFFFFFFFu;
    for (int place = 0; place < 256; ++place) {
        const int w = widths[place % std::size(widths)], h = 1 + place % 37;
        const int ox = place % 5 == 0 ? -2 : static_cast<int>(random() % (kTw - std::min(w, kTw) + 1));
        const int oy = place % 7 == 0 ? kTh - 3 : static_cast<int>(random() % kTh) - 1;
        Target before(GetParam(), 80, 44);
        for (uint8_t& byte : before.pixels)
            byte = static_cast<uint8_t>(random());
        const float x0 = 6.5f + static_cast<float>(place % 16) / 16.0f,
                    y0 = 2.5f + static_cast<float>(place / 16) / 16.0f;
        const float x1 = x0 + static_cast<float>(w), y1 = y0 + static_cast<float>(h);
        const float u0 = static_cast<float>(ox) / kTw, u1 = static_cast<float>(ox + w) / kTw;
        const float v0 = static_cast<float>(oy) / kTh, v1 = static_cast<float>(oy + h) / kTh;
        const TLVertex quad[6]
            = {{x0, y0, 0, 1, white, 0, u0, v0}, {x1, y0, 0, 1, white, 0, u1, v0}, {x0, y1, 0, 1, white, 0, u0, v1},
                {x1, y0, 0, 1, white, 0, u1, v0}, {x0, y1, 0, 1, white, 0, u0, v1}, {x1, y1, 0, 1, white, 0, u1, v1}};
        for (const RasterClip& clip : clips) {
            SCOPED_TRACE(testing::Message() << "place " << place << ", " << w << " x " << h << " at " << ox << ", "
                                            << oy << ", clipped from " << clip.left);
            s.clip = clip;
            Target mine = before, halves = before, reference = before;
            s.target = mine.Raster();
            if (!RasterSpriteQuad(s, quad)) {
                RasterTriangle(s, quad[0], quad[1], quad[2]);
                RasterTriangle(s, quad[3], quad[4], quad[5]);
            }
            s.target = halves.Raster();
            for (int i = 0; i < 6; i += 3) {
                RasterTriangle(s, quad[i], quad[i + 1], quad[i + 2]);
                ReferenceTriangle(s, quad[i], quad[i + 1], quad[i + 2], reference);
            }
            ASSERT_EQ(mine.Colors(), reference.Colors());
            ASSERT_EQ(mine.pixels, halves.pixels);
            // Every pixel added onto, clear texels or not, has its spare byte cleared.
            if (GetParam() == Layout::XRGB8888) {
                ASSERT_EQ(mine.pixels, reference.pixels);
            }
        }
    }
}

TEST_P(Direct3DSpans, SpriteStripsGiveTheBytesOfTheirTwoTriangles)
{
    // Sprites as the renderer lists a picture's tiles, four corners of a strip half a pixel before
    // their place, between whole pixels (at sixteenths, or anywhere), over texels with clear and
    // translucent runs, some reaching past the texture's sides, some clipped: the strip taken as
    // one gives the bytes of its two triangles, spare ones too, with or without the rows' reaches
    // kept. It is taken for sprites of the texture's own colours under their alphas onto a 32-bit
    // target, between whole pixels on the grid, and refused for every other.
    std::mt19937 random(67);
    int taken = 0, eligible = 0;
    for (int round = 0; round < 800; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        RasterSetup s = SpriteSetup(nullptr, D3DBLEND_INVSRCALPHA);
        // A few of another kind: another state or blend, a colour, a texture side no power of two.
        const int kind = round % 10;
        if (kind == 1)
            RandomState(random, s);
        const uint32_t color = kind == 2 ? RandomColor(random) : 0xFFFFFFFFu;
        const int tw = kind == 3 ? 9 + static_cast<int>(random() % 90) : 1 << (3 + random() % 6);
        const int th = 1 << (random() % 7);
        const std::vector<uint32_t> texels = RunTexels(random, static_cast<size_t>(tw) * th);
        std::vector<int32_t> reach(2 * static_cast<size_t>(th), -1);
        std::vector<uint64_t> groups(static_cast<size_t>(GroupWords(tw)) * th, 0);
        const bool kept = random() % 2;
        const RasterTexture texture{
            texels.data(), tw, th, kept ? reach.data() : nullptr, kept ? groups.data() : nullptr};
        s.texture = &texture;
        constexpr int kW = 300, kH = 72;
        Target before(GetParam(), kW, kH);
        for (uint8_t& byte : before.pixels)
            byte = static_cast<uint8_t>(random());
        s.clip = round % 3 ? RasterClip{0, 0, kW, kH} : RasterClip{7, 3, 250 + static_cast<int>(random() % 40), 61};
        // A tile of the texture, or one reaching past its edges.
        const bool part = round % 5 != 0;
        const int ox = part ? static_cast<int>(random() % tw) : static_cast<int>(random() % (tw + 6)) - 3;
        const int oy = part ? static_cast<int>(random() % th) : static_cast<int>(random() % (th + 6)) - 3;
        const int w = 1 + static_cast<int>(random() % (part ? tw - ox : 280));
        const int h = 1 + static_cast<int>(random() % (part ? th - oy : 70));
        auto place = [&](int reach) {
            const float whole = static_cast<float>(static_cast<int>(random() % static_cast<uint32_t>(reach)) - 12);
            switch (random() % 6) {
            case 0:
                return whole; // on whole pixels
            case 1:
                return whole + static_cast<float>(random() % 1000) / 997.0f; // anywhere
            default:
                return whole + static_cast<float>(random() % 16) / 16.0f;
            }
        };
        const float x = place(kW), y = place(kH);
        const float left = x - 0.5f, top = y - 0.5f;
        const float right = left + static_cast<float>(w), bottom = top + static_cast<float>(h);
        const float u1 = static_cast<float>(ox) / static_cast<float>(tw);
        const float u2 = static_cast<float>(ox + w) / static_cast<float>(tw);
        const float v1 = static_cast<float>(oy) / static_cast<float>(th);
        const float v2 = static_cast<float>(oy + h) / static_cast<float>(th);
        const TLVertex strip[4]
            = {TLVertex{left, top, 0, 1, color, 0, u1, v1}, TLVertex{left, bottom, 0, 1, color, 0, u1, v2},
                TLVertex{right, top, 0, 1, color, 0, u2, v1}, TLVertex{right, bottom, 0, 1, color, 0, u2, v2}};
        Target mine = before, halves = before;
        s.target = halves.Raster();
        RasterTriangle(s, strip[0], strip[1], strip[2]);
        RasterTriangle(s, strip[2], strip[1], strip[3]);
        s.target = mine.Raster();
        if (RasterSpriteStrip(s, strip)) {
            ++taken;
            ASSERT_EQ(mine.pixels, halves.pixels);
        } else {
            ASSERT_EQ(mine.pixels, before.pixels); // refused: nothing drawn
        }
        eligible += kind > 3 && GetParam() == Layout::XRGB8888;
    }
    if (GetParam() != Layout::XRGB8888 || !WideOverSixteenths()) {
        EXPECT_EQ(taken, 0);
    } else {
        // Most sprites of the renderer's kind, at sixteenths and on the target, take the strip.
        EXPECT_GT(taken, eligible / 2);
    }
}

TEST_P(Direct3DSpans, SpriteQuadsAreOnlyUprightHalvesOnTheGrid)
{
    // Six vertices the device must not take as one rectangle: each drawn as its two triangles.
    const std::vector<uint32_t> texels(32 * 32, 0x80FF8040u);
    const RasterTexture texture{texels.data(), 32, 32};
    RasterSetup s = AddedSprites(texture);
    Target target(GetParam(), 64, 64);
    s.target = target.Raster();
    s.clip = {0, 0, 64, 64};
    const uint32_t white = 0xFFFFFFFFu;
    auto sprite = [&](float x0, float y0, float x1, float y1) {
        return std::vector<TLVertex>{{x0, y0, 0, 1, white, 0, 0, 0}, {x1, y0, 0, 1, white, 0, 1, 0},
            {x0, y1, 0, 1, white, 0, 0, 1}, {x1, y0, 0, 1, white, 0, 1, 0}, {x0, y1, 0, 1, white, 0, 0, 1},
            {x1, y1, 0, 1, white, 0, 1, 1}};
    };
    std::vector<std::vector<TLVertex>> refused;
    refused.push_back(sprite(32.5f, 4.5f, 0.5f, 36.5f)); // mirrored
    refused.push_back(sprite(4.5f, 36.5f, 36.5f, 4.5f)); // upside down
    refused.push_back(sprite(4.5f, 4.5f, 36.5f, 36.5f));
    refused.back()[5].tu = 0.96875f; // the second half one texel short
    refused.push_back(sprite(4.5f, 4.5f, 36.5f, 36.5f));
    refused.back()[3].color = 0xFFFFFFFEu; // shared corners that differ
    refused.push_back(sprite(4.5f, 4.5f, 36.5f, 36.5f));
    refused.back()[2].sx = 5.5f; // no rectangle
    refused.push_back(sprite(4.5f, 4.5f, 8.5f, 36.5f));
    for (size_t i = 0; i < 6; ++i)
        refused.back()[i].tu = i % 2 == 1 ? 8192.0f : 8191.875f; // the second half past the grid's reach
    for (size_t i = 0; i < refused.size(); ++i)
        EXPECT_FALSE(RasterSpriteQuad(s, refused[i].data())) << "refused " << i;
    s.state.cullMode = D3DCULL_CCW; // one half would be culled
    EXPECT_FALSE(RasterSpriteQuad(s, sprite(4.5f, 4.5f, 36.5f, 36.5f).data()));
}

// The floor the set-up of sprites and grid rows takes in place of the library's: the same bits
// for every value, about whole numbers, zeros of either sign, at the ends of the truncated range
// and past them, and for infinities and not a number.
TEST(Direct3DFloor, GivesTheLibrarysBits)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const double twoTo52 = 4503599627370496.0;
    const double doubles[] = {0.0, -0.0, 0.5, -0.5, 1.0, -1.0, 1.5, -1.5, 2.0, -2.0, 0.0625, -0.0625, 1e-300, -1e-300,
        std::nextafter(1.0, 0.0), -std::nextafter(1.0, 0.0), std::nextafter(-1.0, -2.0), 262143.9375, -262143.9375,
        4194303.5, -4194303.5, std::nextafter(twoTo52, 0.0), -std::nextafter(twoTo52, 0.0), twoTo52 - 0.5,
        -(twoTo52 - 0.5), twoTo52, -twoTo52, twoTo52 + 1.0, -(twoTo52 + 1.0), 1e300, -1e300, inf, -inf, nan};
    for (double x : doubles) {
        const double want = std::floor(x), got = FloorOf(x);
        EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << x;
    }
    const float finf = std::numeric_limits<float>::infinity(), fnan = std::numeric_limits<float>::quiet_NaN();
    const float twoTo23 = 8388608.0f;
    const float floats[] = {0.0f, -0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 65536.5f, -65536.5f, 1e-40f, -1e-40f,
        std::nextafter(1.0f, 0.0f), -std::nextafter(1.0f, 0.0f), std::nextafter(twoTo23, 0.0f),
        -std::nextafter(twoTo23, 0.0f), twoTo23, -twoTo23, 3e38f, -3e38f, finf, -finf, fnan};
    for (float x : floats) {
        const float want = std::floor(x), got = FloorOf(x);
        EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want)) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, Direct3DSpans, testing::Values(Layout::XRGB8888, Layout::RGB565, Layout::XRGB1555, Layout::XBGR8888));

} // namespace
