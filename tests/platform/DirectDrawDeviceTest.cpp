/*
 * Exercises the DirectDraw layer through its public calls, checking result codes, reported values
 * and out pointers. The display configuration, injected faults, call counts and clock are global
 * state behind free functions, so a test first sets up the environment it needs and the fixture
 * puts the defaults back afterwards. Draw objects come from the fixture, which holds their
 * references until teardown; surfaces, clippers and palettes are released by the test that made
 * them. A draw object stays usable across an environment reset, and two tests rely on that.
 */
#include "platform/Clock.h"
#include "platform/DirectDraw.h"
#include "platform/DirectDrawEnvironment.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace platform::dd;

namespace {

class DirectDrawDeviceTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Each entry stands for one reference, so an interface obtained twice must be pushed
        // twice. The objects go before the display environment is reset.
        for (auto* object : mDraws)
            object->Release();
        ResetDisplayEnvironment();
        // A test may have installed a clock that lives on its own stack; the global pointer must
        // not carry over into the next test.
        platform::SetClock(nullptr);
    }
    // Hands out a draw object whose reference belongs to mDraws, so callers must not release it.
    // The check is EXPECT because ASSERT needs a function that returns void.
    DirectDraw* Create(bool extended)
    {
        DirectDraw* draw = nullptr;
        Result r = extended ? DirectDrawCreateEx(nullptr, &draw, InterfaceId::DirectDraw7, nullptr)
                            : DirectDrawCreate(nullptr, &draw, nullptr);
        EXPECT_EQ(r, DD_OK);
        mDraws.push_back(draw);
        return draw;
    }
    std::vector<DirectDraw*> mDraws;
};

TEST_F(DirectDrawDeviceTest, EachInterfaceTakesItsOwnDescription)
{
    // With exCreatorPresent off, only the extended entry point is missing from the lookup; the
    // plain one is still found.
    DisplayConfig config;
    config.exCreatorPresent = false;
    ResetDisplayEnvironment(config);
    EXPECT_EQ(LookUpDirectDrawCreateEx(), nullptr);
    EXPECT_NE(LookUpDirectDrawCreate(), nullptr);
    ResetDisplayEnvironment();
    EXPECT_NE(LookUpDirectDrawCreateEx(), nullptr);

    DirectDraw* seven = Create(true);
    DirectDraw* first = nullptr;
    ASSERT_EQ(seven->QueryInterface(InterfaceId::DirectDraw, &first), DD_OK);
    // QueryInterface returned a reference of its own, which teardown has to release beside the one
    // for seven.
    mDraws.push_back(first);
    SurfaceDesc shortDesc;
    shortDesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    shortDesc.dwWidth = shortDesc.dwHeight = 2;
    shortDesc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    SurfaceDesc2 longDesc;
    longDesc.dwFlags = shortDesc.dwFlags;
    longDesc.dwWidth = longDesc.dwHeight = 2;
    longDesc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    Surface* s = nullptr;
    // The description type must match the interface: the DirectDraw7 object refuses the short form
    // and the first interface refuses the long one, though both ask for the same 2 by 2 surface.
    EXPECT_EQ(seven->CreateSurface(&shortDesc, &s, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(first->CreateSurface(&longDesc, &s, nullptr), DDERR_INVALIDPARAMS);
    ASSERT_EQ(first->CreateSurface(&shortDesc, &s, nullptr), DD_OK);
    EXPECT_EQ(s->Format(), MakePixelFormat(Layout::XRGB8888)); // the desktop's format
    s->Release();
}

TEST_F(DirectDrawDeviceTest, PrimaryFollowsDesktopAndDisplayMode)
{
    DisplayConfig config;
    config.desktopWidth = 640;
    config.desktopHeight = 480;
    config.desktopLayout = Layout::RGB888;
    ResetDisplayEnvironment(config);
    DirectDraw* draw = Create(true);
    SurfaceDesc2 desc;
    // Only the caps are given: a primary surface takes its size and format from the current
    // display mode.
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    Surface* primary = nullptr;
    ASSERT_EQ(draw->CreateSurface(&desc, &primary, nullptr), DD_OK);
    EXPECT_EQ(primary->Width(), 640);
    EXPECT_EQ(primary->Format().dwRGBBitCount, 24u);
    Surface* second = nullptr;
    EXPECT_EQ(draw->CreateSurface(&desc, &second, nullptr), DDERR_PRIMARYSURFACEALREADYEXISTS);
    // Only one primary may exist at a time, so this release is what lets the creation after the
    // mode change succeed.
    primary->Release();

    // Changing the mode needs the exclusive cooperative level first; the same call succeeds once
    // that is set.
    EXPECT_EQ(draw->SetDisplayMode(800, 600, 16, 0, 0), DDERR_NOEXCLUSIVEMODE);
    ASSERT_EQ(draw->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(draw->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
    ASSERT_EQ(draw->CreateSurface(&desc, &primary, nullptr), DD_OK);
    EXPECT_EQ(primary->Width(), 800);
    EXPECT_EQ(primary->Format(), MakePixelFormat(Layout::RGB565));
    primary->Release();
    ASSERT_EQ(draw->RestoreDisplayMode(), DD_OK);
    SurfaceDesc2 mode;
    ASSERT_EQ(draw->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(mode.dwWidth, 640u);
    EXPECT_EQ(GetDesktopMetrics().bitCount, 24);
}

TEST_F(DirectDrawDeviceTest, InjectedFaultHitsTheNthCallOnceAndIsLogged)
{
    DirectDraw* draw = Create(true);
    EnableCallLog(true);
    // The 2 counts calls from here: the first succeeds, the second fails, and the third succeeds
    // again because the fault is spent.
    InjectFault("CreateClipper", 2, DDERR_OUTOFMEMORY);
    Clipper* clipper = nullptr;
    ASSERT_EQ(draw->CreateClipper(0, &clipper, nullptr), DD_OK);
    clipper->Release();
    EXPECT_EQ(draw->CreateClipper(0, &clipper, nullptr), DDERR_OUTOFMEMORY);
    // The variable still held the released clipper from the first call, so this shows that a
    // failing call overwrites the out pointer with null.
    EXPECT_EQ(clipper, nullptr);
    ASSERT_EQ(draw->CreateClipper(0, &clipper, nullptr), DD_OK);
    clipper->Release();
    // The failed call is counted and logged like the others.
    EXPECT_EQ(CallCount("CreateClipper"), 3);
    EXPECT_EQ(TakeCallLog(), (std::vector<std::string>{"CreateClipper", "CreateClipper", "CreateClipper"}));
    EnableCallLog(false);
}

// Every thread's calls count, also those of a thread that has ended; a reset clears them all.
TEST_F(DirectDrawDeviceTest, CallsOfEveryThreadAreCountedAndResetTogether)
{
    DirectDraw* draw = Create(true);
    // ASSERT leaves only this lambda, not the test. Each clipper is released at once, so only the
    // calls add up.
    auto makeClippers = [draw](int count) {
        for (int i = 0; i < count; ++i) {
            Clipper* clipper = nullptr;
            ASSERT_EQ(draw->CreateClipper(0, &clipper, nullptr), DD_OK);
            clipper->Release();
        }
    };
    makeClippers(2);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(makeClippers, 50);
    for (std::thread& thread : threads)
        thread.join();
    // 2 calls here plus 4 threads of 50 make 202. The joins come first so that no thread is still
    // counting.
    EXPECT_EQ(CallCount("CreateClipper"), 202);

    ResetDisplayEnvironment();
    EXPECT_EQ(CallCount("CreateClipper"), 0);
    std::thread(makeClippers, 3).join();
    makeClippers(1);
    // 3 from the ended thread plus 1 from this one; the earlier 202 must not come back for the
    // thread that had counted before the reset.
    EXPECT_EQ(CallCount("CreateClipper"), 4);
    EXPECT_EQ(CallCount("CreatePalette"), 0);
}

TEST_F(DirectDrawDeviceTest, RefreshScanLineAndVerticalBlank)
{
    DisplayConfig config;
    config.refreshRate = 0;
    // Each GetScanLine call uses up one entry, result and line together; once both are gone the
    // answer is DDERR_UNSUPPORTED.
    config.scanLines = {{DD_OK, 10}, {DDERR_VERTICALBLANKINPROGRESS, 0}};
    ResetDisplayEnvironment(config);
    DirectDraw* draw = Create(true);
    uint32_t value = 99;
    EXPECT_EQ(draw->GetMonitorFrequency(&value), DDERR_UNSUPPORTED);
    EXPECT_EQ(draw->GetScanLine(&value), DD_OK);
    EXPECT_EQ(value, 10u);
    EXPECT_EQ(draw->GetScanLine(&value), DDERR_VERTICALBLANKINPROGRESS);
    EXPECT_EQ(draw->GetScanLine(&value), DDERR_UNSUPPORTED);

    config.refreshRate = 100; // a frame every 10 ms
    ResetDisplayEnvironment(config);
    platform::ManualClock clock(23000);
    platform::SetClock(&clock);
    // Blanks fall on multiples of 10000 microseconds, so waiting from 23000 moves the manual clock
    // to 30000. A second wait begun exactly on that boundary returns without advancing.
    ASSERT_EQ(draw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr), DD_OK);
    EXPECT_EQ(clock.Microseconds(), 30000u);
    ASSERT_EQ(draw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr), DD_OK);
    EXPECT_EQ(clock.Microseconds(), 30000u); // already at the blank
}

TEST_F(DirectDrawDeviceTest, VideoMemoryBudgetAdapterAndPalettes)
{
    DisplayConfig config;
    // Room for exactly two surfaces: a row takes 10 pixels of 4 bytes plus 16 extra, 56 bytes, so
    // ten rows take 560 and the budget is 1120.
    config.videoMemoryTotal = 2 * (10 * 4 + 16) * 10;
    config.adapter.szDescription = "Test adapter";
    config.adapter.driverYear = 2004;
    ResetDisplayEnvironment(config);
    DirectDraw* draw = Create(true);
    SurfaceDesc2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = desc.dwHeight = 10;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    Surface *a = nullptr, *b = nullptr, *c = nullptr;
    ASSERT_EQ(draw->CreateSurface(&desc, &a, nullptr), DD_OK);
    ASSERT_EQ(draw->CreateSurface(&desc, &b, nullptr), DD_OK);
    EXPECT_EQ(draw->CreateSurface(&desc, &c, nullptr), DDERR_OUTOFVIDEOMEMORY);
    // The starting values differ from the expected ones, so a call that wrote nothing would be
    // noticed.
    uint32_t total = 0, free = 1;
    ASSERT_EQ(draw->GetAvailableVidMem(nullptr, &total, &free), DD_OK);
    EXPECT_EQ(total, config.videoMemoryTotal);
    EXPECT_EQ(free, 0u);
    a->Release();
    ASSERT_EQ(draw->GetAvailableVidMem(nullptr, &total, &free), DD_OK);
    EXPECT_EQ(free, config.videoMemoryTotal / 2);
    b->Release();

    DeviceIdentifier id;
    ASSERT_EQ(draw->GetDeviceIdentifier(&id, 0), DD_OK);
    EXPECT_EQ(id.szDescription, "Test adapter");
    EXPECT_EQ(id.driverYear, 2004);

    PaletteEntry entries[256] = {};
    entries[3] = {10, 20, 30, 40};
    Palette* alpha = nullptr;
    ASSERT_EQ(draw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA, entries, &alpha, nullptr), DD_OK);
    // With DDPCAPS_ALPHA the entry's fourth byte becomes the alpha: 40 is 0x28, followed by 10, 20
    // and 30 as 0A, 14 and 1E. Without that flag, as below, the alpha is FF whatever the entry
    // says.
    EXPECT_EQ(alpha->Argb(3), 0x280A141Eu);
    alpha->Release();
    Palette* plain = nullptr;
    ASSERT_EQ(draw->CreatePalette(DDPCAPS_8BIT, entries, &plain, nullptr), DD_OK);
    EXPECT_EQ(plain->Argb(3), 0xFF0A141Eu);
    plain->Release();
}

TEST_F(DirectDrawDeviceTest, TextureSurfacesInTheirFormats)
{
    DirectDraw* draw = Create(true);
    PaletteEntry entries[256] = {};
    Palette* palette = nullptr;
    ASSERT_EQ(draw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA, entries, &palette, nullptr), DD_OK);
    // The pitch is 64 pixels times the bytes per pixel, plus 16: 272, 144, 144 and 80. Only the
    // 8-bit palettized format accepts a palette.
    struct Row {
        PixelFormat format;
        int pitch;
        Result paletteResult;
    } rows[] = {
        {{DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 64 * 4 + 16, DDERR_NOTPALETTIZED},
        {{DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x0F00, 0x00F0, 0x000F, 0xF000}, 64 * 2 + 16, DDERR_NOTPALETTIZED},
        {MakePixelFormat(Layout::RGB565), 64 * 2 + 16, DDERR_NOTPALETTIZED},
        {MakePixelFormat(Layout::P8), 64 + 16, DD_OK},
    };
    for (const Row& row : rows) {
        SurfaceDesc2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = desc.dwHeight = 64;
        desc.ddpfPixelFormat = row.format;
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
        Surface* texture = nullptr;
        ASSERT_EQ(draw->CreateSurface(&desc, &texture, nullptr), DD_OK);
        EXPECT_EQ(texture->Pitch(), row.pitch);
        EXPECT_EQ(texture->SetPalette(palette), row.paletteResult);
        texture->Release();
    }
    palette->Release();
    SurfaceDesc2 bad;
    bad.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    bad.dwWidth = bad.dwHeight = 8;
    // No supported layout has 12 bits per pixel, so creation fails and the out pointer stays null.
    bad.ddpfPixelFormat.dwRGBBitCount = 12;
    bad.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    Surface* none = nullptr;
    EXPECT_EQ(draw->CreateSurface(&bad, &none, nullptr), DDERR_INVALIDPIXELFORMAT);
    EXPECT_EQ(none, nullptr);
}

} // namespace
