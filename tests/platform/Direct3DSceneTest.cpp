// The software 3-D device draws a scene only where it differs from the one before: each second
// scene must come out exactly as a whole redraw of it over the first one's picture.
#include "platform/Direct3DScene.h"

#include "platform/Direct3D.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/DrawnPrimitiveLog.h"
#include "tests/platform/GameRenderStates.h"
#include "tests/platform/SurfaceMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

using namespace platform::dd;

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;

TLVertex SceneVertex(float x, float y, uint32_t color, float u = 0, float v = 0)
{
    return TLVertex{x, y, 0, 1, color, 0, u, v};
}

// What a scene draws with, and the device it draws on.
struct Scene {
    Device3D* device = nullptr;
    Surface* opaque = nullptr; // 16 x 16, every texel opaque
    Surface* faded = nullptr; // 16 x 16, alpha across it

    void Sprite(float x, float y, float w, float h, Surface* texture, uint32_t color = 0xFFFFFFFF)
    {
        device->SetTexture(0, texture);
        const TLVertex quad[4] = {SceneVertex(x, y, color, 0, 0), SceneVertex(x + w, y, color, 1, 0),
            SceneVertex(x, y + h, color, 0, 1), SceneVertex(x + w, y + h, color, 1, 1)};
        ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleStrip, D3DFVF_TLVERTEX, quad, 4, 0), DD_OK);
    }
    // The same rectangle as a fan, corner after corner.
    void Fan(float x, float y, float w, float h, Surface* texture)
    {
        device->SetTexture(0, texture);
        const TLVertex quad[4] = {SceneVertex(x, y, 0xFFFFFFFF, 0, 0), SceneVertex(x + w, y, 0xFFFFFFFF, 1, 0),
            SceneVertex(x + w, y + h, 0xFFFFFFFF, 1, 1), SceneVertex(x, y + h, 0xFFFFFFFF, 0, 1)};
        ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleFan, D3DFVF_TLVERTEX, quad, 4, 0), DD_OK);
    }
    void Triangle(const TLVertex& a, const TLVertex& b, const TLVertex& c, Surface* texture)
    {
        device->SetTexture(0, texture);
        const TLVertex list[3] = {a, b, c};
        ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, D3DFVF_TLVERTEX, list, 3, 0), DD_OK);
    }
    // The frame's own background: opaque over the whole target.
    void Background() { Sprite(0, 0, kWidth, kHeight, opaque); }
};

void Fill(Surface* surface, const std::function<uint32_t(int, int)>& texel)
{
    SurfaceDesc2 desc;
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    const int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    for (int y = 0; y < surface->Height(); ++y)
        for (int x = 0; x < surface->Width(); ++x) {
            const uint32_t value = texel(x, y);
            std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, &value,
                static_cast<size_t>(bytes));
        }
    surface->Unlock(nullptr);
}

struct TwoScenes {
    const char* name;
    // Draws scene 1 or 2.
    std::function<void(Scene&, int)> draw;
    // Done between the scenes (to the textures or the target).
    std::function<void(Scene&, Surface* target)> between;
};

const std::vector<TwoScenes>& Cases()
{
    static const std::vector<TwoScenes> cases = {
        {"SpriteMoved",
            [](Scene& s, int n) {
                s.Background();
                s.Sprite(n == 1 ? 5.0f : 40.5f, n == 1 ? 4.0f : 30.25f, 16, 16, s.faded);
            },
            nullptr},
        {"AlphaChanged",
            [](Scene& s, int n) {
                s.Background();
                s.Sprite(10, 10, 16, 16, s.opaque, n == 1 ? 0x80FFFFFF : 0x30FFFFFF);
            },
            nullptr},
        {"TextureRelockedWithNewPixels",
            [](Scene& s, int) {
                s.Background();
                s.Sprite(20, 8, 32, 32, s.faded);
            },
            [](Scene& s, Surface*) {
                Fill(s.faded, [](int x, int y) { return uint32_t(x * 16) << 24 | 0x00FF0000u | uint32_t(y * 15); });
            }},
        {"CommandRemoved",
            [](Scene& s, int n) {
                s.Background();
                s.Sprite(6, 6, 16, 16, s.faded);
                if (n == 1)
                    s.Sprite(50, 20, 16, 16, s.faded);
                s.Sprite(70, 40, 16, 16, s.faded);
            },
            nullptr},
        {"CommandAdded",
            [](Scene& s, int n) {
                s.Background();
                s.Sprite(6, 6, 16, 16, s.faded);
                if (n == 2)
                    s.Sprite(50, 20, 16, 16, s.faded);
                s.Sprite(70, 40, 16, 16, s.faded);
            },
            nullptr},
        {"OverlappingTranslucentSprites",
            [](Scene& s, int n) {
                s.Background();
                s.Sprite(20, 20, 24, 24, s.faded, 0xC0FFFFFF);
                s.Sprite(n == 1 ? 30.0f : 33.0f, 26, 24, 24, s.faded, 0x90FF80FF);
                s.Sprite(26, 14, 24, 24, s.opaque, 0x60FFFFFF);
            },
            nullptr},
        {"FilteredTrianglesChanged",
            [](Scene& s, int n) {
                s.Background();
                s.device->SetTextureStageState(0, TextureStageState::MagFilter, D3DTFG_LINEAR);
                const float shift = n == 1 ? 0.0f : 3.3f;
                s.Triangle(SceneVertex(10 + shift, 5, 0xFFFFFFFF, 0.1f, 0.0f),
                    SceneVertex(60, 12 + shift, 0xC0FF8040, 0.9f, 0.2f), SceneVertex(25, 55, 0x80FFFFFF, 0.3f, 1.0f),
                    s.faded);
                s.Triangle(SceneVertex(50, 40, 0xFFFFFFFF, 0, 0), SceneVertex(90, 45, 0xFFFFFFFF, 1, 0),
                    SceneVertex(70, 62, 0xFFFFFFFF, 0.5f, 1), s.opaque);
                s.device->SetTextureStageState(0, TextureStageState::MagFilter, D3DTFG_POINT);
            },
            nullptr},
        {"ClearOfARect",
            [](Scene& s, int n) {
                s.Background();
                s.Sprite(30, 10, 24, 24, s.faded);
                if (n == 2) {
                    const D3DRect rect{35, 15, 60, 40};
                    ASSERT_EQ(s.device->Clear(1, &rect, D3DCLEAR_TARGET, 0xFF2040C0, 1, 0), DD_OK);
                }
                s.Sprite(40, 20, 16, 16, s.faded);
            },
            nullptr},
        {"BackBufferLockedByTheCaller",
            [](Scene& s, int) {
                s.Sprite(4, 4, 40, 40, s.opaque);
                s.Sprite(30, 20, 32, 32, s.faded);
            },
            [](Scene&, Surface* target) { Fill(target, [](int x, int y) { return uint32_t(x * 2 + y * 512); }); }},
        {"BackBufferBlittedIntoByTheCaller",
            [](Scene& s, int) {
                s.Background();
                s.Sprite(30, 20, 32, 32, s.faded);
            },
            [](Scene& s, Surface* target) {
                const DDRect to{34, 24, 50, 40};
                ASSERT_EQ(target->Blt(&to, s.opaque, nullptr, DDBLT_WAIT, nullptr), DD_OK);
            }},
        // Without a background the sprite blends onto what the last scene left: drawn again, it
        // gives another picture.
        {"TranslucentSpriteOverNothingOfItsScene", [](Scene& s, int) { s.Sprite(12, 12, 32, 32, s.faded, 0xA0FFFFFF); },
            nullptr},
        // Opaque tiles on half pixels, as the game lays its pictures: a sprite across them blends
        // onto pixels they set.
        {"SpriteMovedOverTiles",
            [](Scene& s, int n) {
                for (int i = 0; i < 4; ++i)
                    s.Fan(-0.5f + (i % 2) * 48, -0.5f + (i / 2) * 32, 48, 32, s.opaque);
                s.Sprite(n == 1 ? 30.0f : 34.0f, 20, 32, 24, s.faded, 0xC0FFFFFF);
            },
            nullptr},
        // A column between two tiles (the last of a tile of the damage grid) is set by neither: the sprite over it
        // blends onto it again.
        {"SpriteOverAColumnNoTileSets",
            [](Scene& s, int) {
                s.Fan(-0.5f, -0.5f, 47, kHeight, s.opaque);
                s.Sprite(47.5f, -0.5f, 48, kHeight, s.opaque);
                s.Sprite(30, 20, 32, 24, s.faded, 0xC0FFFFFF);
            },
            nullptr},
        {"TextureRewrittenWithinTheScene",
            [](Scene& s, int n) {
                s.Background();
                s.Sprite(4, 4, 16, 16, s.faded);
                if (n == 2)
                    Fill(s.faded, [](int x, int) { return 0x8000FF00u | uint32_t(x * 8); });
                s.Sprite(40, 30, 16, 16, s.faded);
            },
            nullptr},
    };
    return cases;
}

class Device3DSceneTest : public testing::TestWithParam<std::tuple<Layout, size_t>> {
protected:
    void SetUp() override
    {
        ResetDisplayEnvironment();
        ASSERT_EQ(DirectDrawCreateEx(nullptr, &mDD, InterfaceId::DirectDraw7, nullptr), DD_OK);
        ASSERT_EQ(mDD->QueryInterface(InterfaceId::Direct3D7, &mD3D), DD_OK);
        mScene.opaque = MakeSurface(16, 16, DDSCAPS_TEXTURE, TextureFormat(kTextureFormatA8R8G8B8));
        mScene.faded = MakeSurface(16, 16, DDSCAPS_TEXTURE, TextureFormat(kTextureFormatA8R8G8B8));
        Fill(mScene.opaque,
            [](int x, int y) { return 0xFF000000u | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8 | 0x40; });
        Fill(mScene.faded, [](int x, int y) { return uint32_t((x + y) * 8) << 24 | 0x00FFC000u | uint32_t(x * 16); });
    }
    void TearDown() override
    {
        mScene.opaque->Release();
        mScene.faded->Release();
        mD3D->Release();
        mDD->Release();
        ResetDisplayEnvironment();
    }
    Surface* MakeSurface(int width, int height, uint32_t caps, const PixelFormat& format)
    {
        return MakeTestSurface(mDD, width, height, caps, format);
    }
    Surface* MakeTarget()
    {
        return MakeSurface(
            kWidth, kHeight, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE, MakePixelFormat(std::get<0>(GetParam())));
    }
    Device3D* MakeDevice(Surface* target)
    {
        Device3D* device = nullptr;
        EXPECT_EQ(mD3D->CreateDevice(DeviceKind::HAL, target, &device), DD_OK);
        return device;
    }
    // One scene with the state the game's renderer sets.
    void Draw(Device3D* device, const std::function<void(Scene&, int)>& draw, int n)
    {
        ASSERT_EQ(device->BeginScene(), DD_OK);
        SetGameRenderStates(device);
        mScene.device = device;
        draw(mScene, n);
        ASSERT_EQ(device->EndScene(), DD_OK);
    }
    static std::vector<uint32_t> Raw(Surface* target)
    {
        std::vector<uint32_t> raw;
        EXPECT_TRUE(target->ReadRaw(raw));
        return raw;
    }

    DirectDraw* mDD = nullptr;
    Direct3D* mD3D = nullptr;
    Scene mScene;
};

TEST_P(Device3DSceneTest, SecondSceneEqualsItsWholeRedrawOverTheFirstOnesPicture)
{
    const TwoScenes& c = Cases()[std::get<1>(GetParam())];
    Surface* target = MakeTarget();
    Fill(target, [](int x, int y) { return uint32_t(x * 0x10203 + y * 0x30201); });
    Device3D* device = MakeDevice(target);
    Draw(device, c.draw, 1);
    if (c.between)
        c.between(mScene, target);
    const std::vector<uint32_t> before = Raw(target);
    Draw(device, c.draw, 2);
    const std::vector<uint32_t> damaged = Raw(target);

    // The reference: a new device, which has no scene to go by, on what the first one's target
    // held before the second scene. (A scene that rewrites a texture is reset to its first form.)
    if (std::string(c.name) == "TextureRewrittenWithinTheScene")
        Fill(mScene.faded, [](int x, int y) { return uint32_t((x + y) * 8) << 24 | 0x00FFC000u | uint32_t(x * 16); });
    Surface* fresh = MakeTarget();
    Fill(fresh, [&](int x, int y) { return before[static_cast<size_t>(y) * kWidth + x]; });
    Device3D* whole = MakeDevice(fresh);
    Draw(whole, c.draw, 2);
    const std::vector<uint32_t> reference = Raw(fresh);

    size_t differing = 0;
    for (size_t i = 0; i < reference.size(); ++i)
        differing += damaged[i] != reference[i];
    EXPECT_EQ(differing, 0u) << c.name;
    whole->Release();
    fresh->Release();
    device->Release();
    target->Release();
}

INSTANTIATE_TEST_SUITE_P(Scenes, Device3DSceneTest,
    testing::Combine(testing::Values(Layout::XRGB8888, Layout::RGB565), testing::Range<size_t>(0, Cases().size())),
    [](const testing::TestParamInfo<std::tuple<Layout, size_t>>& info) {
        return std::string(std::get<0>(info.param) == Layout::XRGB8888 ? "Xrgb_" : "Rgb565_")
            + Cases()[std::get<1>(info.param)].name;
    });

class Device3DUnchangedSceneTest : public Device3DSceneTest {
protected:
    // A kept bottom (the background and six faded sprites) and a sprite drawn above it.
    static void Bottom(Scene& s)
    {
        s.Background();
        for (int i = 0; i < 6; ++i)
            s.Sprite(static_cast<float>(i * 15), static_cast<float>(i * 7), 12, 12, s.faded, 0xC0FFFFFF);
    }
    static void Top(Scene& s) { s.Sprite(50, 20, 16, 16, s.opaque); }

    // The target's pixels after `calls` are drawn in one scene of a device of its own over `under`.
    template <class Calls>
    std::vector<uint32_t> WholeRedraw(const std::vector<uint32_t>& under, Calls calls)
    {
        Surface* fresh = MakeTarget();
        Fill(fresh, [&](int x, int y) { return under[static_cast<size_t>(y) * kWidth + x]; });
        Device3D* whole = MakeDevice(fresh);
        Draw(whole, calls, 1);
        std::vector<uint32_t> raw = Raw(fresh);
        whole->Release();
        fresh->Release();
        return raw;
    }
};

TEST_P(Device3DUnchangedSceneTest, AnUnchangedSceneRasterisesNothingAndAChangeOnlyWhatItTouches)
{
    Surface* target = MakeTarget();
    Device3D* device = MakeDevice(target);
    int moved = 0;
    bool added = false;
    const auto draw = [&moved, &added](Scene& s, int) {
        s.Background();
        for (int i = 0; i < 12; ++i) {
            s.Sprite(static_cast<float>((i % 6) * 15 + (i == 0 ? moved : 0)), static_cast<float>((i / 6) * 32), 12, 12,
                s.faded, 0xC0FFFFFF);
            if (added && i == 3)
                s.Sprite(40, 50, 8, 8, s.faded);
        }
    };
    Draw(device, draw, 1);
    const std::vector<uint32_t> first = Raw(target);
    const uint64_t afterFirst = device->RasterisedCommands();
    EXPECT_EQ(afterFirst, 13u);
    Draw(device, draw, 1);
    EXPECT_EQ(device->RasterisedCommands(), afterFirst);
    EXPECT_EQ(Raw(target), first);

    // A sprite in the top left corner moved: the background and that sprite, not the far ones.
    moved = 2;
    Draw(device, draw, 1);
    const uint64_t drawn = device->RasterisedCommands() - afterFirst;
    EXPECT_GE(drawn, 2u);
    EXPECT_LT(drawn, 6u);

    // A sprite put in among them, apart from the others: the ones after it are found again
    // further on, and only what lies where it is drawn.
    added = true;
    const uint64_t beforeAdded = device->RasterisedCommands();
    Draw(device, draw, 1);
    EXPECT_GE(device->RasterisedCommands() - beforeAdded, 1u);
    EXPECT_LE(device->RasterisedCommands() - beforeAdded, 2u);
    device->Release();
    target->Release();
}

// Entries of a texture's palette changed within a scene: what was drawn before keeps the old ones.
TEST_P(Device3DUnchangedSceneTest, PaletteEntriesChangedWithinTheSceneLeaveWhatWasDrawnBefore)
{
    Surface* target = MakeTarget();
    Device3D* device = MakeDevice(target);
    Surface* texture = MakeSurface(16, 16, DDSCAPS_TEXTURE, TextureFormat(kTextureFormatP8));
    PaletteEntry entries[256] = {};
    entries[1] = {0xFF, 0x00, 0x00, 0};
    Palette* palette = nullptr;
    ASSERT_EQ(mDD->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr), DD_OK);
    ASSERT_EQ(texture->SetPalette(palette), DD_OK);
    Fill(texture, [](int, int) { return 1u; });
    Draw(
        device,
        [&](Scene& s, int) {
            s.Sprite(0, 0, 16, 16, texture);
            const PaletteEntry blue{0x00, 0x00, 0xFF, 0};
            ASSERT_EQ(palette->SetEntries(0, 1, 1, &blue), DD_OK);
            s.Sprite(32, 0, 16, 16, texture);
        },
        1);
    const std::vector<uint32_t> raw = Raw(target);
    EXPECT_EQ(raw[8 * kWidth + 8] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(raw[8 * kWidth + 40] & 0xFFFFFF, 0x0000FFu);
    palette->Release();
    texture->Release();
    device->Release();
    target->Release();
}

// Commands kept in one scene and recorded again in the next ones make the picture the calls that
// made them would: nothing is drawn again while all is as before, a texture rewritten since is
// drawn with its new texels, and a copy is refused once it cannot be drawn as it was.
TEST_P(Device3DUnchangedSceneTest, KeptCommandsRecordedAgainDrawAsTheCallsThatMadeThem)
{
    Surface* target = MakeTarget();
    Device3D* device = MakeDevice(target);
    const auto bottom = Bottom;
    const auto top = Top;
    uint64_t kept = 0;
    Draw(
        device,
        [&](Scene& s, int) {
            s.Sprite(0, 0, 8, 8, s.opaque); // before the mark: not kept
            Device3D::SceneMark mark;
            ASSERT_TRUE(device->MarkScene(mark));
            bottom(s);
            kept = device->KeepCommands(mark);
            top(s);
        },
        1);
    ASSERT_NE(kept, 0u);
    const std::vector<uint32_t> first = Raw(target);
    const uint64_t drawn = device->RasterisedCommands();
    const auto repeated = [&](Scene& s, int) {
        s.Sprite(0, 0, 8, 8, s.opaque);
        ASSERT_TRUE(device->RepeatKept(kept));
        top(s);
    };
    Draw(device, repeated, 1);
    EXPECT_EQ(device->RasterisedCommands(), drawn) << "the same scene draws nothing";
    EXPECT_EQ(Raw(target), first);

    // A texture of the kept commands rewritten: drawn as a whole redraw of the calls would.
    Fill(mScene.faded, [](int x, int y) { return uint32_t(x * 16) << 24 | 0x0000FF00u | uint32_t(y * 16); });
    const std::vector<uint32_t> before = Raw(target);
    Draw(device, repeated, 1);
    EXPECT_EQ(Raw(target), WholeRedraw(before, [&](Scene& s, int) {
        s.Sprite(0, 0, 8, 8, s.opaque);
        bottom(s);
        top(s);
    }));

    // Refused: a mark of an earlier scene, a stamp not kept, a copy idle for some scenes.
    Device3D::SceneMark old;
    ASSERT_EQ(device->BeginScene(), DD_OK);
    ASSERT_TRUE(device->MarkScene(old));
    EXPECT_FALSE(device->RepeatKept(kept + 1));
    ASSERT_EQ(device->EndScene(), DD_OK);
    ASSERT_EQ(device->BeginScene(), DD_OK);
    EXPECT_EQ(device->KeepCommands(old), 0u);
    EXPECT_FALSE(device->RepeatKept(kept)) << "a failed keep lets the old copy go";
    ASSERT_EQ(device->EndScene(), DD_OK);
    Draw(
        device,
        [&](Scene& s, int) {
            Device3D::SceneMark mark;
            ASSERT_TRUE(device->MarkScene(mark));
            bottom(s);
            kept = device->KeepCommands(mark);
        },
        1);
    for (int i = 0; i < 12; ++i)
        Draw(
            device, [](Scene&, int) {}, 1);
    ASSERT_EQ(device->BeginScene(), DD_OK);
    EXPECT_FALSE(device->RepeatKept(kept)) << "let go when idle";
    ASSERT_EQ(device->EndScene(), DD_OK);
    device->Release();
    target->Release();
}

// A scene refers to a kept copy rather than holding its commands: a copy kept over such a scene
// (the copy and what was drawn after it), recorded again, and a texture of it rewritten in the
// middle of a scene that refers to it, give the pictures the calls that made them would.
TEST_P(Device3DUnchangedSceneTest, ACopyKeptOverARecordedCopyDrawsAsTheCallsThatMadeIt)
{
    Surface* target = MakeTarget();
    Device3D* device = MakeDevice(target);
    const auto bottom = Bottom;
    const auto more = [](Scene& s) { s.Sprite(30, 30, 20, 10, s.faded, 0x80FFFFFF); };
    const auto top = Top;
    uint64_t kept = 0;
    Draw(
        device,
        [&](Scene& s, int) {
            Device3D::SceneMark mark;
            ASSERT_TRUE(device->MarkScene(mark));
            bottom(s);
            kept = device->KeepCommands(mark);
            top(s);
        },
        1);
    ASSERT_NE(kept, 0u);
    // The copy grows by what was drawn after it.
    Draw(
        device,
        [&](Scene& s, int) {
            Device3D::SceneMark mark;
            ASSERT_TRUE(device->MarkScene(mark));
            ASSERT_TRUE(device->RepeatKept(kept));
            more(s);
            kept = device->KeepCommands(mark);
            top(s);
        },
        1);
    ASSERT_NE(kept, 0u);
    std::vector<uint32_t> before = Raw(target);
    const uint64_t drawn = device->RasterisedCommands();
    Draw(
        device,
        [&](Scene& s, int) {
            ASSERT_TRUE(device->RepeatKept(kept));
            top(s);
        },
        1);
    EXPECT_EQ(device->RasterisedCommands(), drawn) << "the same scene draws nothing";
    EXPECT_EQ(Raw(target), WholeRedraw(before, [&](Scene& s, int) {
        bottom(s);
        more(s);
        top(s);
    }));

    // Rewritten within the scene: what was recorded before is drawn with the texels it had.
    const auto green = [this] {
        Fill(mScene.faded, [](int x, int y) { return uint32_t(x * 16) << 24 | 0x0000FF00u | uint32_t(y * 16); });
    };
    const auto rewrite = [this] {
        Fill(mScene.faded, [](int x, int y) { return uint32_t(x * 16) << 24 | 0x00FF0000u | uint32_t(y * 16); });
    };
    green();
    before = Raw(target);
    Draw(
        device,
        [&](Scene& s, int) {
            ASSERT_TRUE(device->RepeatKept(kept));
            rewrite();
            more(s);
            top(s);
        },
        1);
    const std::vector<uint32_t> rewritten = Raw(target);
    green();
    EXPECT_EQ(rewritten, WholeRedraw(before, [&](Scene& s, int) {
        bottom(s);
        more(s);
        rewrite();
        more(s);
        top(s);
    }));
    device->Release();
    target->Release();
}

// Commands kept with one set of the device's faults are not recorded under another.
TEST_P(Device3DUnchangedSceneTest, KeptCommandsAreRefusedOnceTheDevicesFaultsChange)
{
    Surface* target = MakeTarget();
    Device3D* device = MakeDevice(target);
    uint64_t kept = 0;
    Draw(
        device,
        [&](Scene& s, int) {
            Device3D::SceneMark mark;
            ASSERT_TRUE(device->MarkScene(mark));
            s.Sprite(4, 4, 16, 16, s.faded);
            kept = device->KeepCommands(mark);
        },
        1);
    ASSERT_NE(kept, 0u);
    DisplayConfig config;
    config.device3D.brokenAlphaBlend = true;
    ResetDisplayEnvironment(config);
    ASSERT_EQ(device->BeginScene(), DD_OK);
    EXPECT_FALSE(device->RepeatKept(kept));
    ASSERT_EQ(device->EndScene(), DD_OK);
    device->Release();
    target->Release();
}

// What the device logs of the primitives it draws above a still bottom stands for them: where it
// drew again only what changed, the bottom's pixels put back in each place it drew and the logged
// primitives drawn over them in order give the scene's pixels. With no log set nothing is logged.
TEST_P(Device3DUnchangedSceneTest, LoggedPrimitivesOverTheStillBottomGiveTheScene)
{
    Surface* target = MakeTarget();
    Device3D* device = MakeDevice(target);
    float shift = 0;
    const auto draw = [&shift](Scene& s, int) {
        s.Background();
        s.Sprite(10 + shift, 8, 16, 16, s.faded, 0xC0FFFFFF);
        // Still, but over the moving sprite, and a triangle apart.
        s.Fan(20, 12, 20, 12, s.faded);
        s.Triangle(SceneVertex(60, 40, 0xFFFFFFFF, 0, 0), SceneVertex(90, 44, 0xFFFFFFFF, 1, 0),
            SceneVertex(70, 62, 0xFFFFFFFF, 0.5f, 1), s.faded);
    };
    // The bottom is kept over a few scenes, and put back from then on.
    for (int scene = 0; scene < 4; ++scene) {
        shift = static_cast<float>(scene % 2) * 3.5f;
        Draw(device, draw, 1);
    }
    const std::vector<uint32_t> before = Raw(target);
    shift = 1.5f;
    std::vector<DrawnPrimitive> log;
    LogDrawnPrimitives(&log);
    Draw(device, draw, 1);
    LogDrawnPrimitives(nullptr);
    const std::vector<uint32_t> drawn = Raw(target);
    ASSERT_FALSE(log.empty());

    const std::vector<uint32_t> bottom = WholeRedraw(before, [](Scene& s, int) { s.Background(); });
    std::vector<uint32_t> replayed = before;
    RasterClip restored{};
    for (const DrawnPrimitive& p : log) {
        if (p.clip.left != restored.left || p.clip.top != restored.top || p.clip.right != restored.right
            || p.clip.bottom != restored.bottom) {
            restored = p.clip;
            for (int y = p.clip.top; y < p.clip.bottom; ++y)
                for (int x = p.clip.left; x < p.clip.right; ++x)
                    replayed[static_cast<size_t>(y) * kWidth + x] = bottom[static_cast<size_t>(y) * kWidth + x];
        }
        RasterSetup setup;
        setup.target = {reinterpret_cast<uint8_t*>(replayed.data()), kWidth * 4, kWidth, kHeight, p.format};
        setup.clip = p.clip;
        setup.texture = p.textured ? &p.texture : nullptr;
        setup.state = p.state;
        setup.faults = p.faults;
        RasterPrimitive(setup, p.type, p.vertices.data(), static_cast<uint32_t>(p.vertices.size()), p.bounds);
    }
    EXPECT_TRUE(replayed == drawn);
    EXPECT_TRUE(replayed != before);

    const size_t logged = log.size();
    shift = 0;
    Draw(device, draw, 1);
    EXPECT_EQ(log.size(), logged);
    device->Release();
    target->Release();
}

INSTANTIATE_TEST_SUITE_P(Targets, Device3DUnchangedSceneTest,
    testing::Combine(testing::Values(Layout::XRGB8888), testing::Values<size_t>(0)));

// Runs of scenes over a still bottom: the bottom's pixels may be kept and copied back where a later
// scene differs above it, so every scene of a run must still come out as a whole redraw of it over
// the picture before.
struct SceneRun {
    const char* name;
    int scenes;
    std::function<void(Scene&, int)> draw; // scene 1 to `scenes`
    std::function<void(Scene&, Surface* target, int)> between; // before scene n (from 2), or none
};

// Small sprites of one texture in one list, two triangles each, as a batch of stars is drawn.
// Spread over the target after a lone triangle, they stand still, and the sprites' pairs start at
// odd triangles of a list that reaches beyond the damage below it.
void Stars(Scene& s, int n, int count, bool spreadAfterALoneTriangle = false)
{
    const int across = spreadAfterALoneTriangle ? kWidth - 8 : 32, down = spreadAfterALoneTriangle ? kHeight - 8 : 16;
    std::vector<TLVertex> list;
    if (spreadAfterALoneTriangle)
        list.insert(list.end(),
            {SceneVertex(60, 40, 0xFFFFFFFF, 0, 0), SceneVertex(75, 44, 0xFFFFFFFF, 1, 0),
                SceneVertex(64, 58, 0xFFFFFFFF, 0, 1)});
    for (int i = 0; i < count; ++i) {
        const int m = spreadAfterALoneTriangle ? 0 : n; // spread, they stand still
        const int stepX = spreadAfterALoneTriangle ? 29 : 13, stepY = spreadAfterALoneTriangle ? 23 : 7;
        const float x = static_cast<float>((i * stepX + m * (i % 2) * 3) % across);
        const float y = static_cast<float>((i * stepY + m * (i % 3)) % down);
        const TLVertex tl = SceneVertex(x, y, 0xFFFFFFFF, 0, 0), tr = SceneVertex(x + 8, y, 0xFFFFFFFF, 0.5f, 0);
        const TLVertex bl = SceneVertex(x, y + 8, 0xFFFFFFFF, 0, 0.5f);
        const TLVertex br = SceneVertex(x + 8, y + 8, 0xFFFFFFFF, 0.5f, 0.5f);
        list.insert(list.end(), {tl, tr, bl, tr, bl, br});
    }
    s.device->SetTexture(0, s.faded);
    ASSERT_EQ(s.device->DrawPrimitive(
                  PrimitiveType::TriangleList, D3DFVF_TLVERTEX, list.data(), static_cast<uint32_t>(list.size()), 0),
        DD_OK);
}

struct Point {
    float x, y;
};

// A still picture with small animations in its bottom now and then, and a sprite that moves every
// scene over a translucent layer: a lamp lit at `lamp` (a command put in low in the list, moving
// all above it up) and a layer at `layer` faded for a scene, each every few scenes.
void AnimatedNowAndThen(Scene& s, int n, Point lamp, Point layer)
{
    s.Background();
    if (n % 25 == 0)
        s.Sprite(lamp.x, lamp.y, 12, 12, s.faded);
    s.Sprite(layer.x, layer.y, 20, 20, s.faded, n % 30 == 0 ? 0x60FFFFFF : 0xC0FFFFFF);
    s.Sprite(4, 4, 40, 30, s.faded, 0xC0FFFFFF);
    s.Sprite(static_cast<float>(8 + n % 4 * 3), 8, 10, 10, s.faded);
}
// The lamp and the layer far from the moving sprite.
void AnimatedApartFromTheSprite(Scene& s, int n) { AnimatedNowAndThen(s, n, {70, 44}, {60, 40}); }

const std::vector<SceneRun>& Runs()
{
    static const std::vector<SceneRun> runs = {
        {"StarsOverAStillBottom", 8,
            [](Scene& s, int n) {
                s.Background();
                s.Sprite(10, 6, 40, 30, s.faded, 0xC0FFFFFF);
                Stars(s, n, n % 3 == 0 ? 5 : 6);
                s.Sprite(static_cast<float>(8 + n * 4), 30, 12, 12, s.opaque);
            },
            nullptr},
        {"StarsSpreadAfterALoneTriangle", 6,
            [](Scene& s, int n) {
                s.Background();
                s.Sprite(static_cast<float>(4 + n * 6), 12, 10, 10, s.faded);
                Stars(s, n, 7, true);
            },
            nullptr},
        // A layer of the bottom changes on some scenes only, under a sprite that moves about on
        // it; another layer is added and taken away.
        {"BottomChangingNowAndThen", 10,
            [](Scene& s, int n) {
                s.Background();
                s.Sprite(6, 6, 24, 24, s.faded, n == 4 || n == 5 || n == 9 ? 0x60FFFFFF : 0xC0FFFFFF);
                if (n >= 6 && n <= 7)
                    s.Sprite(60, 30, 16, 16, s.faded);
                s.Sprite(40, 8, 20, 20, s.faded, 0xA0FFFFFF);
                s.Sprite(static_cast<float>(4 + n % 3 * 4), 8, 10, 10, s.faded);
            },
            nullptr},
        // A command put in low in the list moves the bottom's others up it, their pixels the same,
        // while a sprite goes on over them.
        {"BottomCommandPutInBelow", 9,
            [](Scene& s, int n) {
                s.Background();
                if (n >= 4)
                    s.Sprite(84, 52, 8, 8, s.faded);
                s.Sprite(4, 4, 24, 24, s.faded, 0xC0FFFFFF);
                s.Sprite(40, 20, 32, 32, s.faded, 0x90FFFFFF);
                if (n == 4)
                    s.Sprite(8, 44, 10, 10, s.faded);
                else
                    s.Sprite(static_cast<float>(44 + 2 * (n < 4 ? n : n - 4)), 24, 10, 10, s.faded);
            },
            nullptr},
        // Long enough for the kept commands to grow past the animations and follow the lamp's.
        {"AnimatedNowAndThenBelowAMovingSprite", 100,
            [](Scene& s, int n) {
                AnimatedNowAndThen(s, n, {70, 44}, {60, 40});
            },
            nullptr},
        // The same with the lamp and the faded layer under the sprite's way.
        {"AnimatedNowAndThenUnderAMovingSprite", 100,
            [](Scene& s, int n) {
                AnimatedNowAndThen(s, n, {10, 4}, {12, 6});
            },
            nullptr},
        // Commands of the bottom change places, their pixels the same.
        {"BottomCommandsShifted", 6,
            [](Scene& s, int n) {
                s.Background();
                if (n % 2 == 0)
                    s.Sprite(70, 4, 8, 8, s.faded);
                s.Sprite(8, 30, 20, 20, s.faded, 0xC0FFFFFF);
                if (n % 2 == 1)
                    s.Sprite(70, 4, 8, 8, s.faded);
                s.Sprite(static_cast<float>(n * 5), 8, 10, 10, s.faded);
            },
            nullptr},
        {"WrittenByTheCallerBetween", 6,
            [](Scene& s, int n) {
                s.Background();
                s.Sprite(20, 10, 32, 32, s.faded, 0xC0FFFFFF);
                s.Sprite(static_cast<float>(n * 6), 40, 10, 10, s.faded);
            },
            [](Scene& s, Surface* target, int n) {
                if (n % 2 == 1) {
                    const DDRect to{24 + n, 12, 40 + n, 28};
                    ASSERT_EQ(target->Blt(&to, s.opaque, nullptr, DDBLT_WAIT, nullptr), DD_OK);
                }
            }},
        // Opaque tiles kept and recorded again leave a corner unset, where a still translucent
        // sprite blends onto what the scene before left.
        {"KeptOpaqueTilesLeavingACorner", 6,
            [](Scene& s, int n) {
                static uint64_t kept = 0;
                if (n == 1 || !s.device->RepeatKept(kept)) {
                    Device3D::SceneMark mark;
                    const bool marked = s.device->MarkScene(mark);
                    s.Sprite(0, 0, 48, kHeight, s.opaque);
                    s.Sprite(48, 0, 48, 32, s.opaque);
                    if (marked && n == 1)
                        kept = s.device->KeepCommands(mark);
                }
                s.Sprite(40, 24, 24, 24, s.faded, 0xC0FFFFFF);
                s.Sprite(static_cast<float>(4 + n * 3), 4, 8, 8, s.faded);
            },
            nullptr},
        // A bottom with a corner translucent from the fifth scene on leaves pixels to what lay
        // below: nothing of it can be kept then.
        {"BottomOverPixelsOfBefore", 8,
            [](Scene& s, int n) {
                s.Sprite(0, 0, kWidth, 48, s.opaque);
                s.Sprite(0, 48, 48, 16, s.opaque);
                s.Sprite(48, 48, 48, 16, n < 5 ? s.opaque : s.faded);
                s.Sprite(30, 10, 40, 30, s.faded, 0xC0FFFFFF);
                s.Sprite(static_cast<float>(n * 4), 40, 10, 10, s.faded);
            },
            nullptr},
    };
    return runs;
}

class Device3DSceneRunTest : public Device3DSceneTest { };

TEST_P(Device3DSceneRunTest, EverySceneEqualsItsWholeRedrawOverThePictureBefore)
{
    const SceneRun& run = Runs()[std::get<1>(GetParam())];
    Surface* target = MakeTarget();
    Fill(target, [](int x, int y) { return uint32_t(x * 0x10203 + y * 0x30201); });
    Device3D* device = MakeDevice(target);
    Draw(device, run.draw, 1);
    for (int n = 2; n <= run.scenes; ++n) {
        if (run.between)
            run.between(mScene, target, n);
        const std::vector<uint32_t> before = Raw(target);
        Draw(device, run.draw, n);
        const std::vector<uint32_t> damaged = Raw(target);
        Surface* fresh = MakeTarget();
        Fill(fresh, [&](int x, int y) { return before[static_cast<size_t>(y) * kWidth + x]; });
        Device3D* whole = MakeDevice(fresh);
        Draw(whole, run.draw, n);
        const std::vector<uint32_t> reference = Raw(fresh);
        size_t differing = 0;
        for (size_t i = 0; i < reference.size(); ++i)
            differing += damaged[i] != reference[i];
        EXPECT_EQ(differing, 0u) << run.name << ", scene " << n;
        whole->Release();
        fresh->Release();
    }
    device->Release();
    target->Release();
}

INSTANTIATE_TEST_SUITE_P(Runs, Device3DSceneRunTest,
    testing::Combine(testing::Values(Layout::XRGB8888, Layout::RGB565), testing::Range<size_t>(0, Runs().size())),
    [](const testing::TestParamInfo<std::tuple<Layout, size_t>>& info) {
        return std::string(std::get<0>(info.param) == Layout::XRGB8888 ? "Xrgb_" : "Rgb565_")
            + Runs()[std::get<1>(info.param)].name;
    });

// A long list drawn within a part of the target passes by its pairs of triangles outside it by
// their triangles' reaches: the two reaches within a clip are the pair's bounds there.
TEST(SceneBounds, TwoTrianglesReachesWithinAClipAreTheirBounds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* name;
        float xy[6][2];
        bool brokenClipEdge;
    } rows[] = {
        {"sprite", {{10.5f, 4}, {18.5f, 4}, {10.5f, 12}, {18.5f, 4}, {10.5f, 12}, {18.5f, 12}}, false},
        {"apart", {{1, 1}, {3, 1}, {1, 3}, {70.25f, 50}, {90, 52}, {80, 63.75f}}, false},
        {"over the edges", {{-20, -5}, {4, -9}, {-3, 8}, {90, 60}, {120, 70}, {95, 80}}, false},
        {"broken clip edge", {{-20, -5}, {-4, -9}, {-3, -8}, {-30, -30}, {-10, -2}, {-4, -40}}, true},
        {"not a number", {{10, 10}, {nan, 12}, {14, 20}, {30, 30}, {34, 30}, {30, 34}}, false},
        {"endless", {{10, 10}, {12, 12}, {14, 20}, {30, 30}, {inf, 30}, {30, 34}}, false},
        {"far away", {{-1e9f, 3}, {-1e9f, 5}, {-2e9f, 4}, {1e9f, 2e9f}, {3e9f, 2e9f}, {3e9f, 3e9f}}, false},
    };
    const RasterClip clips[] = {{0, 0, 96, 64}, {16, 0, 32, 16}, {64, 48, 80, 64}, {0, 0, 0, 0}};
    for (const Row& row : rows) {
        TLVertex v[6];
        for (int i = 0; i < 6; ++i)
            v[i] = SceneVertex(row.xy[i][0], row.xy[i][1], 0xFFFFFFFF);
        Device3DConfig faults;
        faults.brokenClipEdge = row.brokenClipEdge;
        RasterClip reach[2];
        TriangleReaches(v, 2, faults, reach);
        for (const RasterClip& clip : clips) {
            const RasterClip bounds = PrimitiveBounds(v, 6, clip, faults);
            const RasterClip within = Intersect(Union(reach[0], reach[1]), clip);
            EXPECT_EQ(std::tie(within.left, within.top, within.right, within.bottom),
                std::tie(bounds.left, bounds.top, bounds.right, bounds.bottom))
                << row.name << " in " << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom;
        }
    }
}

// A long list's bounds are its vertices' wherever among them the one that decides a side lies
// (each of the four running extremes, the last few past them): one that is not a number is
// passed by unless it comes first, and an endless one gives the whole clip.
TEST(SceneBounds, LongListsBoundsAreTheirVerticesWhereverTheDecidingOneLies)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const RasterClip clip{-100, -100, 300, 300};
    // Without the odd vertex: x over 10 to 50, y over 5 to 30, each end reached by one vertex alone.
    const RasterClip base{9, 4, 52, 32};
    struct Row {
        const char* name;
        float x, y;
        bool brokenClipEdge;
        RasterClip expected; // where the odd vertex is not the first; null: the base
        RasterClip expectedFirst;
    } rows[] = {
        {"right and above", 90.25f, -3.5f, false, {9, -5, 93, 32}, {9, -5, 93, 32}},
        {"left and below", -7.75f, 44.0f, false, {-9, 4, 52, 46}, {-9, 4, 52, 46}},
        {"not a number", nan, 12.0f, false, base, clip},
        {"endless", inf, 12.0f, false, clip, clip},
        {"left of the edge, broken", -30.0f, -2.0f, true, {-1, -1, 52, 32}, {-1, -1, 52, 32}},
    };
    constexpr uint32_t kCount = 39;
    for (const Row& row : rows) {
        Device3DConfig faults;
        faults.brokenClipEdge = row.brokenClipEdge;
        for (uint32_t at = 0; at < kCount; ++at) {
            std::vector<TLVertex> v;
            for (uint32_t i = 0; i < kCount; ++i)
                v.push_back(SceneVertex(
                    11.0f + static_cast<float>(i * 7 % 39), 6.0f + static_cast<float>(i * 5 % 24), 0xFFFFFFFF));
            // The ends lie past the first vertex, so that one lost on the way shows.
            const TLVertex low = SceneVertex(10.0f, 5.0f, 0xFFFFFFFF), high = SceneVertex(50.0f, 30.0f, 0xFFFFFFFF);
            v[1] = low;
            v[2] = high;
            v[at] = SceneVertex(row.x, row.y, 0xFFFFFFFF);
            if (at == 1 || at == 2)
                v.push_back(at == 1 ? low : high);
            const RasterClip bounds = PrimitiveBounds(v.data(), static_cast<uint32_t>(v.size()), clip, faults);
            const RasterClip& expected = at == 0 ? row.expectedFirst : row.expected;
            EXPECT_EQ(std::tie(expected.left, expected.top, expected.right, expected.bottom),
                std::tie(bounds.left, bounds.top, bounds.right, bounds.bottom))
                << row.name << " at " << at;
        }
    }
}

// A scene that blends onto more than half of a target it never set is drawn whole: asked to, the
// damage is then the whole target without the scenes compared, and otherwise what the comparison
// finds.
TEST(SceneDamageWholePastHalf, IsTheComparisonsDamageOrTheWholeTargetPastHalf)
{
    // Commands by their bounds: each blends onto the target or covers its bounds.
    struct Command {
        RasterClip bounds;
        bool covers;
    };
    struct Row {
        const char* name;
        std::vector<Command> previous, current;
        std::vector<RasterClip> written;
        bool whole; // the damage past half
    } rows[] = {
        {"blends onto most", {{{0, 0, 80, 64}, false}}, {{{0, 0, 80, 64}, false}}, {}, true},
        {"blends onto a little", {{{0, 0, 20, 20}, false}}, {{{0, 0, 20, 20}, false}}, {}, false},
        {"blends onto half", {{{0, 0, 48, 64}, false}}, {{{0, 0, 48, 64}, false}}, {}, false},
        {"covered first", {{{0, 0, 96, 64}, true}, {{0, 0, 96, 64}, false}},
            {{{0, 0, 96, 64}, true}, {{0, 0, 96, 64}, false}}, {}, false},
        {"covered, then changed", {{{0, 0, 96, 64}, true}, {{0, 0, 90, 60}, false}},
            {{{0, 0, 96, 64}, true}, {{0, 0, 96, 64}, false}}, {}, true},
        {"blends onto a little, written over most", {{{0, 0, 20, 20}, false}}, {{{0, 0, 20, 20}, false}},
            {{0, 0, 96, 60}}, true},
        {"blends onto a little, changed over most", {{{0, 0, 20, 20}, false}, {{10, 10, 96, 64}, true}},
            {{{0, 0, 20, 20}, false}, {{0, 0, 90, 60}, true}}, {}, true},
        {"blends onto the edge tiles", {{{80, 0, 96, 64}, false}, {{0, 48, 96, 64}, false}},
            {{{80, 0, 96, 64}, false}, {{0, 48, 96, 64}, false}}, {}, false},
    };
    const auto frame = [](const std::vector<Command>& commands) {
        SceneFrame f;
        for (const Command& c : commands) {
            SceneCommand command;
            command.clip = {0, 0, kWidth, kHeight};
            command.bounds = c.bounds;
            command.readsTarget = !c.covers;
            command.cover = c.covers ? c.bounds : RasterClip{};
            command.first = static_cast<uint32_t>(f.vertices.size());
            command.count = 1;
            f.vertices.push_back(SceneVertex(static_cast<float>(c.bounds.left), static_cast<float>(c.bounds.top), 0));
            f.commands.push_back(command);
        }
        return f;
    };
    const auto area = [](const std::vector<RasterClip>& rects) {
        int64_t sum = 0;
        for (const RasterClip& r : rects)
            sum += int64_t{r.right - r.left} * (r.bottom - r.top);
        return sum;
    };
    for (const Row& row : rows) {
        const SceneFrame previous = frame(row.previous), current = frame(row.current);
        SceneCut compared;
        const std::vector<RasterClip> damage = SceneDamage(previous, current, row.written, kWidth, kHeight, &compared);
        EXPECT_EQ(area(damage) * 2 > kWidth * kHeight, row.whole) << row.name;
        SceneCut asked;
        asked.wholePastHalf = true;
        const std::vector<RasterClip> found = SceneDamage(previous, current, row.written, kWidth, kHeight, &asked);
        std::vector<std::tuple<int, int, int, int>> expected, got;
        for (const RasterClip& r : row.whole ? std::vector<RasterClip>{} : damage)
            expected.emplace_back(r.left, r.top, r.right, r.bottom);
        for (const RasterClip& r : row.whole ? std::vector<RasterClip>{} : found)
            got.emplace_back(r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(got, expected) << row.name;
        EXPECT_EQ(area(found) * 2 > kWidth * kHeight, row.whole) << row.name;
        EXPECT_EQ(std::tie(asked.settled, asked.holds, asked.unchanged),
            std::tie(compared.settled, compared.holds, compared.unchanged))
            << row.name;
    }
}

// A reach's edges are whole pixels: converted as ints, they are the rounded coordinates kept within
// ten million pixels, and a vertex without a coordinate reaches the whole clip.
TEST(SceneBounds, EdgesAreTheRoundedCoordinatesKeptNearTheOriginOrTheClipWhereNoneIs)
{
    const float values[] = {0.0f, -0.0f, 0.25f, -0.25f, 0.5f, -0.5f, 1.0f, -1.0f, 7.9375f, -7.9375f, 799.5f, -0.0625f,
        1e-30f, -1e-30f, 4194303.5f, -4194303.5f, 8388607.0f, 9999999.0f, -9999999.5f, 1e7f, -1e7f, 1.0000001e7f,
        -1.0000001e7f, 3e9f, -3e9f, std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    const auto kept = [](double rounded) { return static_cast<int>(std::clamp(rounded, -1.0e7, 1.0e7)); };
    for (float x : values) {
        EXPECT_EQ(PixelFloor(x), kept(std::floor(x))) << x;
        EXPECT_EQ(PixelCeil(x), kept(std::ceil(x))) << x;
    }
    // An endless coordinate, or a first one that is not a number (later ones are passed over by
    // the comparisons), leaves nothing to round: the primitive may write anywhere.
    const RasterClip clip{3, 4, 50, 60};
    for (float odd : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
             std::numeric_limits<float>::quiet_NaN()})
        for (int at = 0; at < (std::isnan(odd) ? 2 : 4); ++at) {
            TLVertex v[2] = {SceneVertex(10, 12, 0), SceneVertex(20, 22, 0)};
            (at % 2 == 0 ? v[at / 2].sx : v[at / 2].sy) = odd;
            const RasterClip bounds = PrimitiveBounds(v, 2, clip, Device3DConfig{});
            EXPECT_EQ(std::tie(bounds.left, bounds.top, bounds.right, bounds.bottom),
                std::tie(clip.left, clip.top, clip.right, clip.bottom))
                << odd << " at " << at;
        }
}

// Once a bottom has stood for a scene, what changes above it is drawn over its kept pixels: the
// bottom's commands are not drawn again.
TEST_P(Device3DUnchangedSceneTest, ASpriteMovingOverAStillBottomDrawsOnlyWhatLiesAboveIt)
{
    Surface* target = MakeTarget();
    Device3D* device = MakeDevice(target);
    const auto draw = [](Scene& s, int n) {
        Bottom(s);
        s.Sprite(static_cast<float>(30 + n * 3), 30, 12, 12, s.faded);
    };
    for (int n = 1; n <= 3; ++n)
        Draw(device, draw, n);
    const uint64_t before = device->RasterisedCommands();
    Draw(device, draw, 4);
    EXPECT_EQ(device->RasterisedCommands() - before, 1u);
    device->Release();
    target->Release();
}

// A bottom animated now and then far from the sprite moving above it is kept all the same: a
// scene where only the sprite moved draws the sprite alone, and one where a layer of the bottom
// changed draws no more than the sprite and what lies where that layer is.
TEST_P(Device3DUnchangedSceneTest, ABottomAnimatedNowAndThenApartFromTheTopIsKeptAllTheSame)
{
    Surface* target = MakeTarget();
    Device3D* device = MakeDevice(target);
    // Scene 83 and the one before change nothing but the sprite; scene 90 fades the layer.
    for (int n = 1; n <= 82; ++n)
        Draw(device, AnimatedApartFromTheSprite, n);
    uint64_t before = device->RasterisedCommands();
    Draw(device, AnimatedApartFromTheSprite, 83);
    EXPECT_EQ(device->RasterisedCommands() - before, 1u);
    for (int n = 84; n < 90; ++n)
        Draw(device, AnimatedApartFromTheSprite, n);
    before = device->RasterisedCommands();
    Draw(device, AnimatedApartFromTheSprite, 90);
    EXPECT_EQ(device->RasterisedCommands() - before, 3u);
    device->Release();
    target->Release();
}

} // namespace
