// A frame reaches the window converting and copying only what changed since the last one: each
// second frame must come out exactly as a whole conversion of what the primary shows.
#include "platform/Direct3D.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/DirectDrawPresentation.h"
#include "platform/HeadlessPresenter.h"
#include "tests/platform/GameRenderStates.h"
#include "tests/platform/SurfaceMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace platform::dd;

namespace frame_damage {

// The desktop is larger than the frame, so the window can move without leaving it: at its
// furthest, (20, 12), it ends at 148 by 108, inside 160 by 120.
constexpr int kDesktopWidth = 160;
constexpr int kDesktopHeight = 120;
constexpr int kWidth = 128;
constexpr int kHeight = 96;

// A vertex already in screen coordinates: z 0, reciprocal w 1 so that texture coordinates
// interpolate linearly, and opaque white so that the texture keeps its own colours.
TLVertex At(float x, float y, float u, float v) { return TLVertex{x, y, 0, 1, 0xFFFFFFFF, 0, u, v}; }

// Fills a surface, or just `rect` of it when not null, through a lock, so a caller also chooses
// how much is reported as written. `value` gets surface coordinates, not coordinates within
// `rect`, so a partial write lays down the same pixels a whole one would. A failed lock ends only
// this helper and marks the test failed; the caller goes on.
void Write(Surface* surface, const DDRect* rect, const std::function<uint32_t(int, int)>& value)
{
    SurfaceDesc2 desc;
    ASSERT_EQ(surface->Lock(rect, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // The locked pointer already stands at the corner of `rect`, so the byte offset below counts
    // from zero while `value` is given the area's origin added in.
    const DDRect area = rect ? *rect : DDRect{0, 0, surface->Width(), surface->Height()};
    const int bytes = BytesPerPixel(desc.ddpfPixelFormat);
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x) {
            const uint32_t v = value(area.left + x, area.top + y);
            // Takes the low bytes of `v` in little-endian order: 0x00316A5C goes to a 16-bit
            // surface as 0x6A5C, and to a 32-bit one whole. Rows are stepped by lPitch, which may
            // exceed the width in bytes.
            std::memcpy(
                static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, &v, static_cast<size_t>(bytes));
        }
    surface->Unlock(nullptr);
}

// The display as the game keeps it: a frame drawn (by the 3-D device where it can) on a surface
// of its own, copied to the window's place on the primary (or to the back buffer, then flipped),
// and presented.
struct Rig {
    DirectDraw* dd = nullptr;
    Direct3D* d3d = nullptr;
    Surface* primary = nullptr;
    Surface* secondary = nullptr; // a flipping primary's back buffer
    Surface* frame = nullptr;
    Device3D* device = nullptr;
    Surface* tile = nullptr; // opaque
    Surface* sprite = nullptr; // alpha across it
    Palette* palette = nullptr; // of an 8-bit frame
    // The window's place on the primary. It serves both as the destination of the copy and as the
    // source rectangle of the presentation, so a step that changes it moves both together.
    DDRect client{8, 4, 8 + kWidth, 4 + kHeight};
    bool halves = false; // the frame copied in two halves

    // Also called in mid-test, after the old primary has been released, to put a new one in its
    // place. A plain primary leaves `client` alone, so a moved window stays where it was; a
    // flipping one fills the screen, so the window starts at the origin.
    void MakePrimary(bool flipping)
    {
        SurfaceDesc2 desc;
        desc.dwFlags = DDSD_CAPS | (flipping ? DDSD_BACKBUFFERCOUNT : 0);
        desc.dwBackBufferCount = flipping ? 1 : 0;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | (flipping ? DDSCAPS_FLIP | DDSCAPS_COMPLEX : 0);
        ASSERT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
        if (flipping) {
            SurfaceCaps caps{DDSCAPS_BACKBUFFER};
            ASSERT_EQ(primary->GetAttachedSurface(&caps, &secondary), DD_OK);
            client = {0, 0, kWidth, kHeight};
        }
    }
    // There is no clear: the opaque tile covers the whole frame and so wipes the sprite of the
    // frame before. Between two scenes with different sprite places, only the pixels under the old
    // and the new sprite can differ.
    void Scene(float spriteX, float spriteY)
    {
        ASSERT_EQ(device->BeginScene(), DD_OK);
        SetGameRenderStates(device);
        Quad(-0.5f, -0.5f, kWidth, kHeight, tile); // on half pixels, as the game lays its pictures
        Quad(spriteX, spriteY, 16, 16, sprite);
        ASSERT_EQ(device->EndScene(), DD_OK);
    }
    // The corners go top left, top right, bottom left, bottom right, the order in which a strip of
    // four vertices makes two triangles that fill the rectangle. Texture coordinates 0 to 1
    // stretch the whole texture over it, so a 16 by 16 tile gives each texel 8 by 6 pixels of the
    // frame.
    void Quad(float x, float y, float w, float h, Surface* texture)
    {
        device->SetTexture(0, texture);
        const TLVertex quad[4] = {At(x, y, 0, 0), At(x + w, y, 1, 0), At(x, y + h, 0, 1), At(x + w, y + h, 1, 1)};
        ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleStrip, D3DFVF_TLVERTEX, quad, 4, 0), DD_OK);
    }
    // The frame to the window, as the display's redraw does.
    void Copy()
    {
        const DDRect whole{0, 0, kWidth, kHeight};
        // The back buffer is filled whole before each flip, since after a flip it need not hold
        // the frame drawn last.
        if (secondary) {
            ASSERT_EQ(secondary->Blt(&whole, frame, &whole, DDBLT_WAIT, nullptr), DD_OK);
            ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
        } else if (halves) {
            // As the redraw that waits for the beam does: the top half, then the bottom one.
            const int half = kHeight / 2;
            // With `half` at 48 and the client at (8, 4), the top copy covers rows 4 to 51 of the
            // primary and the bottom one 52 to 99, so the two meet with no gap or overlap. The
            // presentation then has to join the changes of two copies.
            const DDRect top{client.left, client.top, client.right, client.top + half};
            const DDRect bottom{client.left, client.top + half, client.right, client.bottom};
            const DDRect fromTop{0, 0, kWidth, half};
            const DDRect fromBottom{0, half, kWidth, kHeight};
            ASSERT_EQ(primary->Blt(&top, frame, &fromTop, DDBLT_WAIT, nullptr), DD_OK);
            ASSERT_EQ(primary->Blt(&bottom, frame, &fromBottom, DDBLT_WAIT, nullptr), DD_OK);
        } else {
            ASSERT_EQ(primary->Blt(&client, frame, &whole, DDBLT_WAIT, nullptr), DD_OK);
        }
    }
};

// One case: how the frame is drawn the first and the second time, and what may happen to the
// primary in between. `draw` may also change the rig itself, its `client`, `halves` or primary,
// because it runs before the copy.
struct TwoFrames {
    const char* name;
    Layout frameLayout;
    bool flipping;
    // Draws frame 1 or 2 before it is copied to the primary.
    std::function<void(Rig&, int)> draw;
    // Done to the primary after the copy, before the presentation (may be null).
    std::function<void(Rig&, int)> after;
};

// Built on first use inside the function, so it is ready when the test suites below ask for its
// size and names. Tests refer to cases by their position in this list.
const std::vector<TwoFrames>& Cases()
{
    static const std::vector<TwoFrames> cases = {
        {"SpriteMoved", Layout::XRGB8888, false,
            [](Rig& r, int n) { r.Scene(n == 1 ? 4.0f : 40.5f, n == 1 ? 3.0f : 28.25f); }, nullptr},
        {"SpriteMovedOnSixteenBits", Layout::RGB565, false, [](Rig& r, int n) { r.Scene(n == 1 ? 4.0f : 30.0f, 10); },
            nullptr},
        {"BlitIntoTheFrame", Layout::XRGB8888, false,
            [](Rig& r, int n) {
                r.Scene(4, 3);
                if (n == 2) {
                    // The first frame holds the scene alone; the second adds a 16 by 16 blit after
                    // the scene has ended, so the change reaches the frame past the 3-D device and
                    // must still be found.
                    const DDRect to{30, 20, 46, 36};
                    ASSERT_EQ(r.frame->Blt(&to, r.tile, nullptr, DDBLT_WAIT, nullptr), DD_OK);
                }
            },
            nullptr},
        {"LockOfTheFrame", Layout::XRGB8888, false,
            [](Rig& r, int n) {
                r.Scene(4, 3);
                if (n == 2)
                    Write(r.frame, nullptr, [](int x, int y) { return x == 50 && y < 40 ? 0x00FF00FFu : 0x00102030u; });
            },
            nullptr},
        // Written whole, as the 2-D path draws, but the same but for one row.
        {"LockOfTheFrameChangingOneRow", Layout::XRGB8888, false,
            [](Rig& r, int n) {
                Write(
                    r.frame, nullptr, [n](int x, int y) { return y == 70 && n == 2 ? 0x00FFFFFFu : uint32_t(x * y); });
            },
            nullptr},
        {"LockOfPartOfTheFrame", Layout::XRGB8888, false,
            [](Rig& r, int n) {
                r.Scene(4, 3);
                // Only 12 by 11 pixels are locked, so the changed area comes from the lock's own
                // rectangle, on top of a scene that is the same both times.
                const DDRect part{40, 30, 52, 41};
                if (n == 2)
                    Write(r.frame, &part, [](int x, int y) { return uint32_t(x * 0x030507 + y * 0x0A0000); });
            },
            nullptr},
        // A cursor drawn on the primary over the window's picture goes with the next frame.
        {"BlitIntoThePrimary", Layout::XRGB8888, false, [](Rig& r, int) { r.Scene(4, 3); },
            [](Rig& r, int n) {
                // With the client at (8, 4) the cursor covers (28, 14) to (44, 30) of the primary.
                // The second frame is drawn the same as the first, so comparing frames alone finds
                // no change; the copy must still put the picture back where the cursor was.
                const DDRect cursor{r.client.left + 20, r.client.top + 10, r.client.left + 36, r.client.top + 26};
                if (n == 1) {
                    ASSERT_EQ(r.primary->Blt(&cursor, r.sprite, nullptr, DDBLT_WAIT, nullptr), DD_OK);
                }
            }},
        {"WindowMoved", Layout::XRGB8888, false,
            [](Rig& r, int n) {
                r.Scene(4, 3);
                if (n == 2)
                    r.client = {20, 12, 20 + kWidth, 12 + kHeight};
            },
            nullptr},
        {"PrimaryMadeAgain", Layout::XRGB8888, false,
            [](Rig& r, int n) {
                r.Scene(n == 1 ? 4.0f : 6.0f, 3);
                if (n == 2) {
                    // The new primary has none of the old one's pixels, so what was known of the
                    // old one cannot be used to skip any part of the copy or the conversion. The
                    // sprite moves as well, from 4 to 6.
                    r.primary->Release();
                    r.MakePrimary(false);
                }
            },
            nullptr},
        {"PaletteEntriesChanged", Layout::P8, false,
            [](Rig& r, int n) {
                if (n == 1) {
                    Write(r.frame, nullptr, [](int x, int y) { return uint32_t((x + y) % 4); });
                } else {
                    // No pixel of the frame is written the second time. Only entry 2 changes, from
                    // (80, 195, 14) to (16, 224, 32), which recolours each pixel where (x + y) % 4
                    // is 2, a quarter of the frame.
                    const PaletteEntry green{0x10, 0xE0, 0x20, 0};
                    ASSERT_EQ(r.palette->SetEntries(0, 2, 1, &green), DD_OK);
                }
            },
            nullptr},
        {"SpriteMovedCopiedInHalves", Layout::XRGB8888, false,
            [](Rig& r, int n) {
                // The sprite goes from rows 3 to 18 up to rows 50 to 65, across the split at row
                // 48, so the second frame changes both halves: the top loses the sprite and the
                // bottom gains it.
                r.halves = true;
                r.Scene(n == 1 ? 4.0f : 40.0f, n == 1 ? 3.0f : 50.0f);
            },
            nullptr},
        {"Flipped", Layout::RGB565, true, [](Rig& r, int n) { r.Scene(n == 1 ? 4.0f : 20.0f, 3); }, nullptr},
    };
    return cases;
}

// The parameter is a position in Cases(). SetUp must not read it, because one test below runs on
// this fixture through TEST_F and has no parameter; each test calls Make with its case instead.
class DirectDrawDamageTest : public testing::TestWithParam<size_t> {
protected:
    void SetUp() override
    {
        DisplayConfig config;
        config.desktopWidth = kDesktopWidth;
        config.desktopHeight = kDesktopHeight;
        // The desktop stays at 32 bits whatever the frame's layout, so in a window a 16-bit or
        // palette frame changes format on its way to the primary.
        config.desktopLayout = Layout::XRGB8888;
        ResetDisplayEnvironment(config);
        ASSERT_EQ(DirectDrawCreateEx(nullptr, &mRig.dd, InterfaceId::DirectDraw7, nullptr), DD_OK);
        ASSERT_EQ(mRig.dd->QueryInterface(InterfaceId::Direct3D7, &mRig.d3d), DD_OK);
    }
    void TearDown() override
    {
        // The null checks matter: a palette case makes no tile, sprite or device, and just the
        // flipping cases have a back buffer, whose reference from GetAttachedSurface is given back
        // here. The DirectDraw object goes last, after what was made from it, and the display
        // environment is then reset for the next test.
        for (Surface* s : {mRig.frame, mRig.tile, mRig.sprite, mRig.secondary, mRig.primary})
            if (s)
                s->Release();
        if (mRig.device)
            mRig.device->Release();
        if (mRig.palette)
            mRig.palette->Release();
        mRig.d3d->Release();
        mRig.dd->Release();
        ResetDisplayEnvironment();
    }
    // Builds the surfaces, and the device or palette, that a case needs. It reads the layout and
    // the flipping flag and leaves `draw` and `after` alone, so cases with both null may be passed
    // too.
    void Make(const TwoFrames& c)
    {
        // Exclusive mode and the display mode come before the primary, since flipping needs the
        // first and the primary takes its size and format from the second.
        if (c.flipping) {
            ASSERT_EQ(mRig.dd->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
            ASSERT_EQ(mRig.dd->SetDisplayMode(kWidth, kHeight, 16, 0, 0), DD_OK);
        }
        mRig.MakePrimary(c.flipping);
        mRig.frame = MakeTestSurface(
            mRig.dd, kWidth, kHeight, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE, MakePixelFormat(c.frameLayout));
        // A palette frame gets no 3-D device and no textures, so a case with this layout must not
        // call Scene; it fills the frame with Write.
        if (c.frameLayout == Layout::P8) {
            PaletteEntry entries[256] = {};
            // The products wrap at 256, which does no harm: the palette case uses indices 0 to 3,
            // whose colours are all different.
            for (int i = 0; i < 256; ++i)
                entries[i] = {uint8_t(i * 40), uint8_t(255 - i * 30), uint8_t(i * 7), 0};
            ASSERT_EQ(mRig.dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &mRig.palette, nullptr), DD_OK);
            ASSERT_EQ(mRig.frame->SetPalette(mRig.palette), DD_OK);
            return;
        }
        mRig.tile = MakeTestSurface(mRig.dd, 16, 16, DDSCAPS_TEXTURE, TextureFormat(kTextureFormatA8R8G8B8));
        mRig.sprite = MakeTestSurface(mRig.dd, 16, 16, DDSCAPS_TEXTURE, TextureFormat(kTextureFormatA8R8G8B8));
        // Red grows across and blue grows down, up to 15 * 16 = 240, so each texel has its own
        // colour and a misplaced pixel shows up as a difference.
        Write(mRig.tile, nullptr, [](int x, int y) { return 0xFF000000u | uint32_t(x * 16) << 16 | uint32_t(y * 16); });
        // Alpha runs from 0 in one corner to 30 * 8 = 240 in the opposite one, so the sprite
        // blends with the tile beneath and its result depends on what was there before it.
        Write(
            mRig.sprite, nullptr, [](int x, int y) { return uint32_t((x + y) * 8) << 24 | 0x00FFC000u | uint32_t(x); });
        ASSERT_EQ(mRig.d3d->CreateDevice(DeviceKind::HAL, mRig.frame, &mRig.device), DD_OK);
    }
    // Draws, copies and presents frame n.
    void Frame(const TwoFrames& c, PrimaryPresentation& presentation, int n)
    {
        c.draw(mRig, n);
        mRig.Copy();
        // Runs between the copy and the presentation, so what it draws on the primary is part of
        // the frame that is shown.
        if (c.after)
            c.after(mRig, n);
        // Set anew for each frame because `draw` may have moved the window.
        presentation.SetSourceRect(&mRig.client);
        ASSERT_TRUE(presentation.Present(true));
    }

    Rig mRig;
};

TEST_P(DirectDrawDamageTest, SecondFrameShowsWhatAWholeConversionOfThePrimaryShows)
{
    const TwoFrames& c = Cases()[GetParam()];
    Make(c);
    platform::HeadlessPresenter presenter;
    PrimaryPresentation presentation(presenter);
    Frame(c, presentation, 1);
    Frame(c, presentation, 2);

    platform::FrameBuffer whole;
    // The reference is read from the primary after the second presentation and converts the whole
    // client rectangle, independent of any record of changes.
    ASSERT_TRUE(mRig.primary->ReadRect(mRig.client, whole));
    const platform::FrameBuffer& shown = presenter.LastFrame();
    ASSERT_EQ(shown.width, whole.width);
    ASSERT_EQ(shown.height, whole.height);
    // Counts the differing pixels so that a failure reports one number instead of a message for
    // each pixel.
    size_t differing = 0;
    for (size_t i = 0; i < whole.pixels.size(); ++i)
        differing += shown.pixels[i] != whole.pixels[i];
    EXPECT_EQ(differing, 0u) << c.name;
    // And the primary holds what a whole copy of the frame gives.
    platform::FrameBuffer frame;
    ASSERT_TRUE(mRig.frame->ReadRect({0, 0, kWidth, kHeight}, frame));
    // Left out where `after` is set, since that step may draw on the primary on top of the copied
    // frame.
    if (!c.after) {
        EXPECT_TRUE(frame.pixels == whole.pixels) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, DirectDrawDamageTest, testing::Range<size_t>(0, Cases().size()),
    [](const testing::TestParamInfo<size_t>& info) { return std::string(Cases()[info.param].name); });

class DirectDrawStillFrameTest : public DirectDrawDamageTest { };

TEST_P(DirectDrawStillFrameTest, AStillFrameConvertsNoRowAndAMovedSpriteOnlyItsOwn)
{
    const TwoFrames& c = Cases()[GetParam()];
    Make(c);
    platform::HeadlessPresenter presenter;
    PrimaryPresentation presentation(presenter);
    // Captured by reference in `still`, so assigning to it later moves the sprite without a new
    // case.
    int x = 4;
    const TwoFrames still{
        "Still", c.frameLayout, false, [&x](Rig& r, int) { r.Scene(static_cast<float>(x), 3); }, nullptr};
    Frame(still, presentation, 1);
    EXPECT_EQ(presentation.ConvertedRows(), uint64_t{kHeight});
    // The same scene drawn again must leave this total as it was: the repeated commands are
    // recognised and not rasterised a second time. The frame is still presented, so the
    // presenter's count goes to 2.
    const uint64_t drawn = mRig.device->RasterisedCommands();
    Frame(still, presentation, 2);
    EXPECT_EQ(mRig.device->RasterisedCommands(), drawn);
    EXPECT_EQ(presentation.ConvertedRows(), uint64_t{kHeight});
    EXPECT_EQ(presenter.PresentedFrames(), 2u);

    x = 6;
    Frame(still, presentation, 3);
    // ConvertedRows is a running total, so the 96 rows of the first frame are taken off. The
    // sprite moves from 4 to 6 on the same 16 or so rows; the check asks just for more than none
    // and fewer than all.
    const uint64_t rows = presentation.ConvertedRows() - kHeight;
    EXPECT_GT(rows, 0u);
    EXPECT_LT(rows, uint64_t{kHeight});
    platform::FrameBuffer whole;
    ASSERT_TRUE(mRig.primary->ReadRect(mRig.client, whole));
    EXPECT_TRUE(presenter.LastFrame().pixels == whole.pixels);
}

// These are positions in Cases(), so a case added or removed ahead of them means changing the
// numbers here.
INSTANTIATE_TEST_SUITE_P(Frames, DirectDrawStillFrameTest, testing::Values<size_t>(0, 10, 11),
    [](const testing::TestParamInfo<size_t>& info) { return std::string(Cases()[info.param].name); });

// A presenter that keeps no frame of its own to be made in (as one showing on a display): the
// presentation converts into a frame of its own and the presenter copies the changed parts.
class CopyingPresenter final : public platform::Presenter {
public:
    bool Present(const platform::FrameView& frame) override { return mInner.Present(frame); }
    bool PresentChanged(const platform::FrameView& frame, const std::vector<platform::PixelRect>& changed) override
    {
        return mInner.PresentChanged(frame, changed);
    }
    uint64_t PresentedFrames() const override { return mInner.PresentedFrames(); }
    // Vertical sync has no meaning for a presenter that only stores frames, so the setting is
    // dropped and reported as off.
    void SetVSync(bool) override { }
    bool VSync() const override { return false; }
    const platform::FrameBuffer& LastFrame() const { return mInner.LastFrame(); }

private:
    platform::HeadlessPresenter mInner;
};

// The 2-D path: the frame locked and written whole every time, copied to the window's place on
// the primary. Each frame of a sequence must show in the window exactly what presenting the whole
// primary shows, while a still frame converts nothing and a small change only its rows; so with a
// presenter whose kept frame is made in place and with one that copies.
TEST_F(DirectDrawDamageTest, FramesWrittenWholeShowWhatAWholePresentationShows)
{
    // Both functions are null, so this case goes to Make alone and not to Frame, which would call
    // `draw`.
    const TwoFrames frames{"WrittenWhole", Layout::XRGB8888, false, nullptr, nullptr};
    Make(frames);
    platform::HeadlessPresenter presenter;
    PrimaryPresentation presentation(presenter);
    CopyingPresenter copying;
    // Two presentations follow the same primary, each with its own account of what it has shown.
    // The first to present must not use up the changes the second still has to convert.
    PrimaryPresentation copied(copying);
    uint32_t seed = 1;
    DDRect spot{0, 0, 0, 0}; // drawn white over the pattern
    struct Step {
        const char* name;
        std::function<void()> change;
        int most; // rows the step may convert at most (-1: any)
    };
    // Each bound is counted against the step before, so the order matters: a "Still" step converts
    // nothing only because its predecessor left the same picture.
    const std::vector<Step> steps = {
        {"First", [] {}, -1},
        {"Still", [] {}, 0},
        {"OnePixel",
            [&] {
                spot = {30, 40, 31, 41};
            },
            1},
        {"StillAgain", [] {}, 0},
        {"SpotMovedFarAway",
            [&] {
                // Row 40 loses its white pixel and rows 2, 3 and 4 gain the new spot, hence at
                // most 1 + 3 rows, although they lie far apart; one band from row 2 to row 40
                // would be 39.
                spot = {70, 2, 90, 5};
            },
            1 + 3},
        {"Everything", [&] { seed = 7; }, -1},
        {"WindowMoved",
            [&] {
                mRig.client = {20, 12, 20 + kWidth, 12 + kHeight};
            },
            -1},
        {"WindowShrunk",
            [&] {
                // The size changes as well as the picture, to 64 by 48, so a kept frame of the old
                // size cannot be updated in place. Growing back must then fill the parts that were
                // not shown meanwhile.
                mRig.client = {20, 12, 20 + kWidth / 2, 12 + kHeight / 2};
            },
            -1},
        {"WindowGrownBack",
            [&] {
                mRig.client = {20, 12, 20 + kWidth, 12 + kHeight};
            },
            -1},
        {"ShownBySomeoneElse",
            [&] {
                // This goes straight to the presenters, past the presentations. The primary is
                // unchanged, yet the kept picture is no longer the last one presented, so the next
                // presentation must not take it as a base for a partial update.
                presenter.Present(platform::FrameBuffer(kWidth, kHeight, 0x00ABCDEF).View());
                copying.Present(platform::FrameBuffer(kWidth, kHeight, 0x00ABCDEF).View());
            },
            -1},
        {"PrimaryMadeAgain",
            [&] {
                mRig.primary->Release();
                mRig.MakePrimary(false);
            },
            -1},
        {"StillAtLast", [] {}, 0},
    };
    for (const Step& step : steps) {
        step.change();
        // The whole frame is rewritten in each step, even when no pixel changes, so the extent of
        // the write says nothing and the changed rows must come from comparing contents.
        Write(mRig.frame, nullptr, [&](int x, int y) {
            const bool white = x >= spot.left && x < spot.right && y >= spot.top && y < spot.bottom;
            return white ? 0x00FFFFFFu : (uint32_t(x) * 0x010203u + uint32_t(y) * 0x030100u) * seed & 0x00FFFFFFu;
        });
        // The same size as the client, so the copy never stretches; a shrunken window shows the
        // top left part of the frame.
        const DDRect frameRect{0, 0, mRig.client.Width(), mRig.client.Height()};
        const uint64_t converted = presentation.ConvertedRows();
        const uint64_t convertedForCopy = copied.ConvertedRows();
        ASSERT_EQ(mRig.primary->Blt(&mRig.client, mRig.frame, &frameRect, DDBLT_WAIT, nullptr), DD_OK) << step.name;
        presentation.SetSourceRect(&mRig.client);
        ASSERT_TRUE(presentation.Present(true)) << step.name;
        copied.SetSourceRect(&mRig.client);
        ASSERT_TRUE(copied.Present(true)) << step.name;

        platform::FrameBuffer whole;
        ASSERT_TRUE(mRig.primary->ReadRect(mRig.client, whole)) << step.name;
        // A fresh presenter given the whole picture has no earlier frame to build on, so it is the
        // reference for the two that were updated piece by piece.
        platform::HeadlessPresenter wholly;
        ASSERT_TRUE(wholly.Present(whole.View()));
        for (const platform::FrameBuffer* shown : {&presenter.LastFrame(), &copying.LastFrame()}) {
            ASSERT_EQ(shown->width, wholly.LastFrame().width) << step.name;
            ASSERT_EQ(shown->height, wholly.LastFrame().height) << step.name;
            EXPECT_TRUE(shown->pixels == wholly.LastFrame().pixels) << step.name;
        }
        // This checks the frame the presentation converts into for itself, apart from the copy the
        // presenter made of its changed parts.
        EXPECT_TRUE(copied.LastFrame().pixels == whole.pixels) << step.name;
        platform::FrameBuffer drawn;
        ASSERT_TRUE(mRig.frame->ReadRect(frameRect, drawn));
        EXPECT_TRUE(drawn.pixels == whole.pixels) << step.name;
        if (step.most >= 0) {
            EXPECT_LE(presentation.ConvertedRows() - converted, uint64_t(step.most)) << step.name;
            EXPECT_LE(copied.ConvertedRows() - convertedForCopy, uint64_t(step.most)) << step.name;
        }
    }
}

// A presenter that keeps no frame, as the window's, and counts the frames given as one colour.
class ColourCountingPresenter final : public platform::Presenter {
public:
    bool Present(const platform::FrameView& frame) override { return mInner.Present(frame); }
    bool PresentChanged(const platform::FrameView& frame, const std::vector<platform::PixelRect>& changed) override
    {
        return mInner.PresentChanged(frame, changed);
    }
    bool PresentColour(uint32_t xrgb, int width, int height) override
    {
        // Counts and then hands on to the base class, whose handling has to reach this presenter's
        // LastFrame, as the test compares that picture after a colour too.
        ++colours;
        return Presenter::PresentColour(xrgb, width, height);
    }
    uint64_t PresentedFrames() const override { return mInner.PresentedFrames(); }
    void SetVSync(bool) override { }
    bool VSync() const override { return false; }
    const platform::FrameBuffer& LastFrame() const { return mInner.LastFrame(); }

    int colours = 0;

private:
    platform::HeadlessPresenter mInner;
};

// The black of the start goes to the window as a colour, converting nothing, until a frame has
// been read; each frame still shows what a whole conversion of the primary shows. In a window on
// the desktop's layout and flipped full screen in 16 bits.
class DirectDrawColourFrameTest : public DirectDrawDamageTest { };

TEST_P(DirectDrawColourFrameTest, APictureOfOneColourGoesAsThatColourUntilAFrameIsRead)
{
    // The second layout draws in 16 bits and reaches the primary by a flip, so the single colour
    // has to be recognised through both the layout and the change of buffers.
    const TwoFrames frames = GetParam() == 0 ? TwoFrames{"Window", Layout::XRGB8888, false, nullptr, nullptr}
                                             : TwoFrames{"SixteenBitsFlipped", Layout::RGB565, true, nullptr, nullptr};
    Make(frames);
    ColourCountingPresenter presenter;
    PrimaryPresentation presentation(presenter);
    struct Step {
        const char* name;
        std::function<uint32_t(int, int)> pixel;
        // A running total, not a count per step: it stays at 2 once pictures stop going out as a
        // colour.
        int colours; // frames given as one colour so far
        bool converts;
        bool ask; // the frame's pixels asked for
    };
    // The first step does not ask for pixels, so the second still starts with nothing read. The
    // second then asks, though no row was converted, and must get its colour as a full picture.
    // The last step is one colour again, but after a frame has been read it is converted like any
    // other.
    const std::vector<Step> steps = {
        {"Black", [](int, int) { return 0u; }, 1, false, false},
        {"AnotherColour", [](int, int) { return 0x00316A5Cu; }, 2, false, true},
        {"Pattern", [](int x, int y) { return (uint32_t(x) * 0x010305u + uint32_t(y) * 0x070100u) & 0xFFFFu; }, 2, true,
            true},
        {"OneColourAfterAFrame", [](int, int) { return 0x00001F00u; }, 2, true, true},
    };
    for (const Step& step : steps) {
        // On the 16-bit frame Write keeps the low two bytes, so the colour 0x00316A5C becomes
        // 0x6A5C there; it is still one colour throughout.
        Write(mRig.frame, nullptr, step.pixel);
        const uint64_t converted = presentation.ConvertedRows();
        mRig.Copy();
        presentation.SetSourceRect(&mRig.client);
        ASSERT_TRUE(presentation.Present(true)) << step.name;
        EXPECT_EQ(presenter.colours, step.colours) << step.name;
        EXPECT_EQ(presentation.ConvertedRows() > converted, step.converts) << step.name;
        platform::FrameBuffer whole;
        ASSERT_TRUE(mRig.primary->ReadRect(mRig.client, whole)) << step.name;
        EXPECT_TRUE(presenter.LastFrame().pixels == whole.pixels) << step.name;
        if (step.ask) {
            EXPECT_TRUE(presentation.LastFrame().pixels == whole.pixels) << step.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DirectDrawColourFrameTest, testing::Values<size_t>(0, 1),
    [](const testing::TestParamInfo<size_t>& info) { return info.param == 0 ? "Window" : "SixteenBitsFlipped"; });

} // namespace frame_damage

namespace changed_spans {

// A frame of the primary's own format copied to the window's place and presented, written whole
// (the copy compares every row) or only in the rows that change (it compares what it is told).
struct SpanCase {
    const char* name;
    Layout layout;
    bool lockRows;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

class DirectDrawChangedSpanTest : public testing::TestWithParam<SpanCase> {
protected:
    void SetUp() override
    {
        DisplayConfig config;
        config.desktopWidth = frame_damage::kDesktopWidth;
        config.desktopHeight = frame_damage::kDesktopHeight;
        // The desktop takes the frame's own layout, so the copy to the primary converts nothing
        // and raw pixels of the two surfaces can be compared directly.
        config.desktopLayout = GetParam().layout;
        ResetDisplayEnvironment(config);
        ASSERT_EQ(DirectDrawCreateEx(nullptr, &mDD, InterfaceId::DirectDraw7, nullptr), DD_OK);
        SurfaceDesc2 desc;
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        ASSERT_EQ(mDD->CreateSurface(&desc, &mPrimary, nullptr), DD_OK);
        mFrame = MakeTestSurface(mDD, kWidth, kHeight, DDSCAPS_OFFSCREENPLAIN, MakePixelFormat(GetParam().layout));
        ASSERT_NE(mFrame, nullptr);
    }
    void TearDown() override
    {
        for (Surface* s : {mFrame, mPrimary})
            if (s)
                s->Release();
        mDD->Release();
        ResetDisplayEnvironment();
    }

    static constexpr int kWidth = frame_damage::kWidth;
    static constexpr int kHeight = frame_damage::kHeight;
    DirectDraw* mDD = nullptr;
    Surface* mPrimary = nullptr;
    Surface* mFrame = nullptr;
};

// One pixel whose value differs from the plain pattern in a single bit, in its highest or its
// lowest byte.
struct Mark {
    int x, y;
    bool highByte; // else the lowest byte of the pixel changes
};

// Each step's marks replace the last step's; `most` bounds the pixels it may convert (-1: any).
// Pixels at either end of a row and single bytes at either end of a pixel must still be copied,
// while a change of a few pixels in a wide row converts only those.
TEST_P(DirectDrawChangedSpanTest, RowsChangedInAFewPixelsPresentOnlyThoseAndExactly)
{
    struct Step {
        const char* name;
        std::vector<Mark> marks;
        int most;
    };
    // One pixel in each of rows 20 to 27, at x equal to y, with the changed byte alternating from
    // row to row.
    std::vector<Mark> diagonal;
    for (int y = 20; y < 28; ++y)
        diagonal.push_back({y, y, y % 2 == 0});
    // A mark kept from the step before is no change: in LastPixelHighByte only (127, 40) is new,
    // so the bound is 1. Pixels 50 and 60 of one row may go as one span of 11. AllBack undoes the
    // spans of three rows, 1 + 1 + 11 = 13. The diagonal may be taken as its enclosing 8 by 8
    // square, but not as eight full rows, which would be 1024 pixels.
    const std::vector<Step> steps = {
        {"First", {}, -1},
        {"Still", {}, 0},
        {"FirstPixelLowByte", {{0, 10, false}}, 1},
        {"LastPixelHighByte", {{0, 10, false}, {kWidth - 1, 40, true}}, 1},
        {"TwoPixelsOfOneRow", {{0, 10, false}, {kWidth - 1, 40, true}, {50, 60, false}, {60, 60, true}}, 11},
        {"AllBack", {}, 1 + 1 + 11},
        {"Diagonal", diagonal, 8 * 8},
        {"DiagonalGone", {}, 8 * 8},
        {"LastPixelOfTheLastRow", {{kWidth - 1, kHeight - 1, true}}, 1},
    };
    const int bytes = BytesPerPixel(MakePixelFormat(GetParam().layout));
    // The top bit of the pixel's last byte in memory: 0x8000, 0x800000 or 0x80000000 for 2, 3 or 4
    // bytes. In the 32-bit layout it falls in the unused byte, so the shown colour stays the same
    // and just the raw comparison can tell whether it was copied.
    const uint32_t high = 0x80u << (8 * (bytes - 1));
    // Four bytes are handled apart because shifting a 32-bit value by 32 is undefined.
    const uint32_t pixelMask = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
    platform::HeadlessPresenter presenter;
    PrimaryPresentation presentation(presenter);
    const DDRect client{8, 4, 8 + kWidth, 4 + kHeight};
    const DDRect frameRect{0, 0, kWidth, kHeight};
    std::vector<Mark> before;
    for (const Step& step : steps) {
        auto value = [&](int x, int y) {
            uint32_t v = (uint32_t(x) * 0x01030507u + uint32_t(y) * 0x0B0D1113u) & pixelMask;
            // Marks are applied by exclusive or on a fixed pattern, so a step without a mark gives
            // back exactly the pixel that was there before it.
            for (const Mark& m : step.marks)
                if (m.x == x && m.y == y)
                    v ^= m.highByte ? high : 0x01u;
            return v;
        };
        // The first step has no bound and writes the whole frame, since the new surface does not
        // yet hold the pattern. Later steps lock one band of rows that takes in the old marks as
        // well as the new: old ones must be rewritten to go away. AllBack has no marks of its own,
        // yet locks rows 10 to 60 to clear those of its predecessor.
        if (GetParam().lockRows && step.most >= 0) {
            int top = kHeight, bottom = 0;
            std::vector<Mark> both = before;
            both.insert(both.end(), step.marks.begin(), step.marks.end());
            for (const Mark& m : both) {
                top = std::min(top, m.y);
                bottom = std::max(bottom, m.y + 1);
            }
            // With no marks before or now, `top` stays at 96 and `bottom` at 0, so nothing is
            // locked and the frame is copied untouched.
            if (top < bottom) {
                const DDRect rows{0, top, kWidth, bottom};
                frame_damage::Write(mFrame, &rows, value);
            }
        } else {
            frame_damage::Write(mFrame, nullptr, value);
        }
        // Updated only after the write, which still needs the marks of the step before.
        before = step.marks;
        const uint64_t converted = presentation.ConvertedPixels();
        ASSERT_EQ(mPrimary->Blt(&client, mFrame, &frameRect, DDBLT_WAIT, nullptr), DD_OK) << step.name;
        presentation.SetSourceRect(&client);
        ASSERT_TRUE(presentation.Present(true)) << step.name;

        // The primary holds the frame bit for bit, the window what a whole presentation shows.
        std::vector<uint32_t> frameRaw, primaryRaw;
        ASSERT_TRUE(mFrame->ReadRaw(frameRaw));
        ASSERT_TRUE(mPrimary->ReadRaw(primaryRaw));
        size_t differing = 0;
        // Both arrays are indexed by surface width, not by pitch. The primary's index adds the
        // window's offset: pixel (0, 0) of the frame is at 4 * 160 + 8 = 648.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differing += frameRaw[size_t(y) * kWidth + x]
                    != primaryRaw[size_t(y + client.top) * mPrimary->Width() + x + client.left];
        EXPECT_EQ(differing, 0u) << step.name;
        platform::FrameBuffer whole;
        ASSERT_TRUE(mPrimary->ReadRect(client, whole)) << step.name;
        EXPECT_TRUE(presenter.LastFrame().pixels == whole.pixels) << step.name;
        // The bound counts pixels, not rows, so a step that converted a whole row of 128 for one
        // changed pixel would fail.
        if (step.most >= 0) {
            EXPECT_LE(presentation.ConvertedPixels() - converted, uint64_t(step.most)) << step.name;
        }
    }
}

// Each layout runs in both ways of writing, as 2, 3 and 4 bytes per pixel place the ends of a
// changed span differently within a row.
INSTANTIATE_TEST_SUITE_P(Layouts, DirectDrawChangedSpanTest,
    testing::Values(SpanCase{"ThirtyTwoBitsWrittenWhole", Layout::XRGB8888, false},
        SpanCase{"ThirtyTwoBitsRowsLocked", Layout::XRGB8888, true},
        SpanCase{"SixteenBitsWrittenWhole", Layout::RGB565, false},
        SpanCase{"SixteenBitsRowsLocked", Layout::RGB565, true},
        SpanCase{"TwentyFourBitsWrittenWhole", Layout::RGB888, false},
        SpanCase{"TwentyFourBitsRowsLocked", Layout::RGB888, true}),
    [](const testing::TestParamInfo<SpanCase>& info) { return std::string(info.param.name); });

} // namespace changed_spans
