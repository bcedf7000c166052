/*
 * Exercises surfaces made by a DirectDraw7 object: locking, blitting, filling and flipping, judged
 * by the raw pixel values left behind. SetUp resets the display environment and creates the
 * object, the tests make surfaces from it, load them with Fill, act on them and compare what Raw
 * reads back. Fill takes a lock of its own, so the surface must be unlocked when it is called.
 * Tests release their surfaces before TearDown releases the object they came from.
 */
#include "platform/DirectDraw.h"
#include "platform/DirectDrawEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace platform::dd;

namespace {

class DirectDrawSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The environment outlives a single DirectDraw object, so it is reset before creation to
        // keep a mode or primary surface of an earlier test out of this one.
        ResetDisplayEnvironment();
        // A fatal failure here makes gtest skip the test body, so the tests can use mDraw without
        // a null check.
        ASSERT_EQ(DirectDrawCreateEx(nullptr, &mDraw, InterfaceId::DirectDraw7, nullptr), DD_OK);
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp failed, and mDraw may then still be null.
        if (mDraw)
            mDraw->Release();
        ResetDisplayEnvironment();
    }

    // The caller owns the returned reference and must release it. A failed creation is only
    // recorded with EXPECT, because gtest's ASSERT macros need a function returning void.
    Surface* Offscreen(int width, int height, Layout layout, uint32_t memory = DDSCAPS_SYSTEMMEMORY)
    {
        SurfaceDesc2 desc;
        // The flags say which fields of the description count, so each field filled in below has
        // its flag here.
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = width;
        desc.dwHeight = height;
        desc.ddpfPixelFormat = MakePixelFormat(layout);
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | memory;
        Surface* surface = nullptr;
        EXPECT_EQ(mDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
        return surface;
    }

    // Writes raw values row by row through a lock.
    static void Fill(Surface* s, const std::vector<uint32_t>& values)
    {
        // Takes one value per pixel, so the vector needs at least Width * Height entries. A
        // failing ASSERT leaves only this helper; the calling test goes on.
        SurfaceDesc desc;
        ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        // A 16-bit format gives 2, so the copy below takes the first two bytes of each 32-bit
        // value, which are its low half on a little-endian machine.
        int bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
        // Rows are found through lPitch because they are padded: 7 pixels of 32 bits take 28
        // bytes, yet the next row starts 44 bytes on.
        for (int y = 0; y < s->Height(); ++y)
            for (int x = 0; x < s->Width(); ++x)
                std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes,
                    &values[y * s->Width() + x], bytes);
        // Without this the blits that follow would be refused with DDERR_SURFACEBUSY.
        ASSERT_EQ(s->Unlock(nullptr), DD_OK);
    }

    // Gives one value per pixel, row by row and without the pitch padding, in the surface's own
    // format, so it compares directly with what Fill was given.
    static std::vector<uint32_t> Raw(Surface* s)
    {
        std::vector<uint32_t> raw;
        EXPECT_TRUE(s->ReadRaw(raw));
        return raw;
    }

    DirectDraw* mDraw = nullptr;
};

TEST_F(DirectDrawSurfaceTest, FormatsHavePaddedPitchAndTheirMasks)
{
    struct Row {
        Layout layout;
        int bits;
        uint32_t r, g, b;
    } rows[] = {{Layout::XRGB8888, 32, 0xFF0000, 0xFF00, 0xFF}, {Layout::XBGR8888, 32, 0xFF, 0xFF00, 0xFF0000},
        {Layout::RGB565, 16, 0xF800, 0x7E0, 0x1F}, {Layout::XRGB1555, 16, 0x7C00, 0x3E0, 0x1F},
        {Layout::RGB888, 24, 0xFF0000, 0xFF00, 0xFF}};
    for (const Row& row : rows) {
        Surface* s = Offscreen(7, 3, row.layout);
        ASSERT_NE(s, nullptr);
        SurfaceDesc desc;
        ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        // The pitch is the row's bytes plus 16, with no rounding: 44 for 32 bits, 30 for 16 bits
        // and 37 for 24 bits. Multiplying by 7 before dividing keeps the arithmetic exact.
        EXPECT_EQ(desc.lPitch, 7 * row.bits / 8 + 16);
        EXPECT_EQ(desc.dwWidth, 7u);
        EXPECT_EQ(desc.dwHeight, 3u);
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, static_cast<uint32_t>(row.bits));
        EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, row.r);
        EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, row.g);
        EXPECT_EQ(desc.ddpfPixelFormat.dwBBitMask, row.b);
        EXPECT_NE(desc.lpSurface, nullptr);
        EXPECT_EQ(s->Unlock(nullptr), DD_OK);
        s->Release();
    }
}

TEST_F(DirectDrawSurfaceTest, LocksAreExclusiveAndBlitsWaitForThem)
{
    Surface* a = Offscreen(4, 4, Layout::XRGB8888);
    Surface* b = Offscreen(4, 4, Layout::XRGB8888);
    SurfaceDesc desc;
    // Unlocking a surface that was never locked is an error, not a no-op.
    EXPECT_EQ(a->Unlock(nullptr), DDERR_NOTLOCKED);
    ASSERT_EQ(a->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // DDLOCK_WAIT does not block on a lock that is already held. The only unlock comes later on
    // this same thread, so waiting here would hang the test.
    EXPECT_EQ(a->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(b->Blt(nullptr, a, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY); // source locked
    EXPECT_EQ(a->Blt(nullptr, b, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY); // destination locked
    ASSERT_EQ(a->Unlock(nullptr), DD_OK);
    // The same blit passes after one Unlock, which shows that the refused second Lock did not add
    // to a lock count.
    EXPECT_EQ(b->Blt(nullptr, a, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    a->Release();
    b->Release();
}

TEST_F(DirectDrawSurfaceTest, BltStretchesNearestAndSkipsTheSourceKey)
{
    Surface* src = Offscreen(2, 2, Layout::RGB565);
    Surface* dst = Offscreen(4, 4, Layout::RGB565);
    Fill(src, {1, 2, 3, 4});
    Fill(dst, std::vector<uint32_t>(16, 9));
    ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // Each source pixel becomes a 2x2 block: target columns 0 and 1 read source column 0, columns
    // 2 and 3 read column 1. Values between 1 and 4 in other places would betray filtering.
    EXPECT_EQ(Raw(dst), (std::vector<uint32_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));

    // Refilled with 9, a value the source lacks, so that skipped pixels can be told from copied
    // ones.
    Fill(dst, std::vector<uint32_t>(16, 9));
    // The key is a range of raw pixel values with both ends included, so source pixels 2 and 3 are
    // both skipped.
    ColorKey key{2, 3};
    ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    // Right and bottom are exclusive, so this is the 2x2 block at (1,1). Value 1 lands at index 5
    // and 4 at index 10, while indexes 6 and 9 keep their 9.
    DDRect to{1, 1, 3, 3};
    ASSERT_EQ(dst->Blt(&to, src, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
    EXPECT_EQ(Raw(dst), (std::vector<uint32_t>{9, 9, 9, 9, 9, 1, 9, 9, 9, 9, 4, 9, 9, 9, 9, 9}));
    src->Release();
    dst->Release();
}

TEST_F(DirectDrawSurfaceTest, RectanglesOutsideTheSurfaceNeedAClipper)
{
    Surface* src = Offscreen(2, 2, Layout::XRGB8888);
    Surface* dst = Offscreen(3, 1, Layout::XRGB8888);
    Fill(src, {5, 6, 7, 8});
    // Column -1 and row 1 of this 2x2 target lie outside the 3x1 surface.
    DDRect outside{-1, 0, 1, 2};
    EXPECT_EQ(dst->Blt(&outside, src, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    // The right edge 3 exceeds the source width of 2. Source rectangles are checked as well as
    // targets.
    DDRect badSource{1, 1, 3, 2};
    EXPECT_EQ(dst->Blt(nullptr, src, &badSource, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    Clipper* clipper = nullptr;
    ASSERT_EQ(mDraw->CreateClipper(0, &clipper, nullptr), DD_OK);
    ASSERT_EQ(dst->SetClipper(clipper), DD_OK);
    // SetClipper gave the surface its own reference, so the local one can go before the blit that
    // uses the clipper.
    clipper->Release();
    ASSERT_EQ(dst->Blt(&outside, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // Clipping cuts the source along with the target instead of squeezing it: 5 falls on column
    // -1, 7 and 8 on row 1, and only 6 lands at column 0. The zeros also show that the refused
    // blits wrote nothing.
    EXPECT_EQ(Raw(dst), (std::vector<uint32_t>{6, 0, 0}));
    src->Release();
    dst->Release();
}

TEST_F(DirectDrawSurfaceTest, BltConvertsBetweenFormatsAndWithinOneSurface)
{
    Surface* src = Offscreen(2, 1, Layout::XRGB8888);
    Surface* dst = Offscreen(2, 1, Layout::RGB565);
    Fill(src, {0x00FF0000, 0x0000FF00});
    ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // Full 8-bit red becomes 31 in the top five bits, 0xF800, and full green becomes 63 shifted by
    // 5, 0x07E0.
    EXPECT_EQ(Raw(dst), (std::vector<uint32_t>{0xF800, 0x07E0}));
    DDRect left{0, 0, 1, 1}, right{1, 0, 2, 1};
    ASSERT_EQ(src->Blt(&right, src, &left, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Raw(src), (std::vector<uint32_t>{0x00FF0000, 0x00FF0000}));
    src->Release();
    dst->Release();
}

// Blocks moved within one surface in every direction, in each pixel size, and a fill: what a
// pixel-by-pixel copy from an untouched source would give.
TEST_F(DirectDrawSurfaceTest, UnscaledBlitsWithinOneSurfaceReadEverySourcePixelBeforeItIsOverwritten)
{
    struct Shift {
        int dx, dy;
    };
    for (Layout layout : {Layout::XRGB8888, Layout::RGB565, Layout::RGB888, Layout::P8}) {
        for (Shift shift : {Shift{1, 1}, Shift{-1, -1}, Shift{1, -1}, Shift{-1, 1}, Shift{0, 1}, Shift{1, 0}}) {
            // The 3x3 block starts at (1,1), so a shift of one in either direction still fits in
            // the 5x5 surface and overlaps its source.
            constexpr int kSide = 5;
            Surface* s = Offscreen(kSide, kSide, layout);
            std::vector<uint32_t> before(kSide * kSide);
            // The values 1 to 25 are distinct, so a misplaced pixel shows, and they fit the single
            // byte of a P8 pixel.
            for (size_t i = 0; i < before.size(); ++i)
                before[i] = static_cast<uint32_t>(i + 1);
            Fill(s, before);
            DDRect from{1, 1, 4, 4};
            DDRect to{1 + shift.dx, 1 + shift.dy, 4 + shift.dx, 4 + shift.dy};
            ASSERT_EQ(s->Blt(&to, s, &from, DDBLT_WAIT, nullptr), DD_OK);
            // Expected pixels are read from the untouched copy, so the loop order cannot matter.
            // For shift (1,1) the 7 at (1,1) replaces the 13 at (2,2).
            std::vector<uint32_t> expected = before;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x)
                    expected[(to.top + y) * kSide + to.left + x] = before[(from.top + y) * kSide + from.left + x];
            EXPECT_EQ(Raw(s), expected) << static_cast<int>(layout) << " by " << shift.dx << ", " << shift.dy;
            s->Release();
        }
    }
    Surface* s = Offscreen(3, 2, Layout::XRGB8888);
    BltFx fx;
    fx.dwFillColor = 0x00123456;
    DDRect right{1, 0, 3, 2};
    ASSERT_EQ(s->Blt(&right, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx), DD_OK);
    // Column 0 stays zero because the fill keeps to its rectangle.
    EXPECT_EQ(Raw(s), (std::vector<uint32_t>{0, 0x00123456, 0x00123456, 0, 0x00123456, 0x00123456}));
    s->Release();
}

// A surface nothing wrote holds zeros, which spares a device the clear of a new target; every
// way of writing it ends that, and being the source of a copy does not.
TEST_F(DirectDrawSurfaceTest, ASurfaceIsUnwrittenUntilSomethingWritesIt)
{
    Surface* other = Offscreen(4, 4, Layout::XRGB8888);
    BltFx fill;
    // Filling with zero leaves the pixels as they were, so only the act of writing can change the
    // answer. The lock row writes zeros for the same reason.
    fill.dwFillColor = 0;
    const struct {
        const char* name;
        std::function<void(Surface*)> write; // null: only read
    } rows[] = {
        {"copied from", nullptr},
        {"locked and written", [](Surface* s) { Fill(s, std::vector<uint32_t>(16, 0)); }},
        {"copied into", [&](Surface* s) { EXPECT_EQ(s->Blt(nullptr, other, nullptr, DDBLT_WAIT, nullptr), DD_OK); }},
        {"filled", [&](Surface* s) { EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill), DD_OK); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Surface* s = Offscreen(4, 4, Layout::RGB565);
        EXPECT_TRUE(s->Unwritten());
        // Reading comes first in each row, so the row with no writer proves that being a source
        // leaves the surface unwritten.
        EXPECT_EQ(other->Blt(nullptr, s, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        if (row.write)
            row.write(s);
        EXPECT_EQ(s->Unwritten(), row.write == nullptr);
        s->Release();
    }
    // A surface held locked may be written through the lock at any moment.
    Surface* s = Offscreen(4, 4, Layout::RGB565);
    SurfaceDesc desc;
    ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // The lock alone is enough, although nothing has been stored through it yet.
    EXPECT_FALSE(s->Unwritten());
    ASSERT_EQ(s->Unlock(nullptr), DD_OK);
    s->Release();
    other->Release();
}

TEST_F(DirectDrawSurfaceTest, FlipExchangesPrimaryAndBackBuffer)
{
    // Exclusive fullscreen comes before the mode change, and the mode before the primary surface,
    // whose description below gives no size or format and so takes them from the mode.
    ASSERT_EQ(mDraw->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(mDraw->SetDisplayMode(4, 2, 16, 0, 0), DD_OK);
    SurfaceDesc2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    Surface* primary = nullptr;
    ASSERT_EQ(mDraw->CreateSurface(&desc, &primary, nullptr), DD_OK);
    EXPECT_EQ(primary->Format(), MakePixelFormat(Layout::RGB565));
    SurfaceCaps caps{DDSCAPS_BACKBUFFER};
    Surface* back = nullptr;
    // The attached surface comes with a reference of its own, released separately at the end.
    ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
    Fill(back, std::vector<uint32_t>(8, 0xFFFF));
    int presented = 0;
    SetPresentListener([&] { ++presented; });
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    // The listener captures a local variable by reference, so it is removed before that variable
    // goes out of scope.
    SetPresentListener(nullptr);
    EXPECT_EQ(presented, 1);
    Frame frame;
    ASSERT_TRUE(CapturePrimary(frame));
    EXPECT_EQ(frame.width, 4);
    // The 16-bit white 0xFFFF widens to full 8-bit channels, and the capture adds opaque alpha.
    EXPECT_EQ(frame.argb, std::vector<uint32_t>(8, 0xFFFFFFFF));
    // The pointers keep their roles and the contents change places: back now reads the zeros the
    // primary held before the flip.
    EXPECT_EQ(Raw(back), std::vector<uint32_t>(8, 0));
    EXPECT_EQ(back->Flip(nullptr, 0), DDERR_NOTFLIPPABLE);
    back->Release();
    primary->Release();
    // Once the primary is released there is no picture left to capture.
    EXPECT_FALSE(CapturePrimary(frame));
}

} // namespace
