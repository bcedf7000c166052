// The surface image's drawing on the display layer's 800 x 600 screen, each case beside its
// yardsticks in the same repetition: memcpy of the drawn rows (onto rows as far apart as the
// screen's), pixman compositing the same pixels, a plain fill of the same words, and the memory
// image doing the same draw. The screen is locked once around the draws, as the widget manager
// locks it for a whole frame. Allocations made while drawing are counted too ("allocs" per call
// of ours).
//
// The frame case draws about 200 mixed sprites (16 to 256 pixels, antialiased edges, opaque
// interiors), fills, a tinted and an additive blit and a stretch through Graphics onto the
// screen image, beside a memcpy replay of its rectangles and pixman drawing the same.

#include "AllocationCounter.h"
#include "Premultiplied.h"
#include "RunWithRatios.h"
#include "ScreenDisplay.h"
#include "engine/graphics/DDImage.h"
#include "engine/graphics/DDInterface.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/types/Color.h"
#include "platform/DirectDrawEnvironment.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <emmintrin.h>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <pixman.h>
#include <random>
#include <string>
#include <vector>

namespace {

using Bench::Contender;
using Bench::Goal;
using Engine::Color;
using Engine::DDImage;
using Engine::MemoryImage;
using Engine::Rect;

constexpr int kWidth = 800, kHeight = 600;

// ---- Pictures --------------------------------------------------------------------------

enum Picture { Opaque, Sprite };

// A sprite: a disc with an opaque body, a translucent rim and transparent corners.
std::vector<uint32_t> PixelsOf(Picture picture, int w, int h, uint32_t seed = 1)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    double rx = w / 2.0, ry = h / 2.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t rgb = (uint32_t(x * 3 + seed) & 0xFF) << 16 | (uint32_t(y * 5 + seed) & 0xFF) << 8
                | uint32_t((x + y) & 0xFF);
            uint32_t alpha = 255;
            if (picture == Sprite) {
                double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry, r = std::sqrt(dx * dx + dy * dy);
                double edge = 3.0 / std::max(rx, 1.0);
                alpha = r < 1.0 - edge ? 255 : r < 1.0 ? uint32_t(255 * (1.0 - r) / edge) : 0;
            }
            pixels[static_cast<size_t>(y) * w + x] = alpha << 24 | rgb;
        }
    }
    return pixels;
}

// A picture for pixman, premultiplied, with its image.
struct PixmanPicture {
    std::vector<uint32_t> mPixels;
    pixman_image_t* mImage = nullptr;
    PixmanPicture(std::vector<uint32_t> argb, int w, int h, bool alpha = true) : mPixels(Premultiplied(std::move(argb)))
    {
        mImage = pixman_image_create_bits(alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, w, h, mPixels.data(), w * 4);
    }
    ~PixmanPicture() { pixman_image_unref(mImage); }
    PixmanPicture(const PixmanPicture&) = delete;
};

// ---- The display ---------------------------------------------------------------------

Engine::DDInterface& Display() { return ScreenDisplay(); }

// The screen, filled with the opaque background picture.
DDImage* Screen()
{
    DDImage* screen = Display().GetScreenImage();
    MemoryImage background;
    std::vector<uint32_t> pixels = PixelsOf(Opaque, kWidth, kHeight, 7);
    background.SetBits(pixels.data(), kWidth, kHeight);
    screen->Blit(&background, 0, 0, Rect(0, 0, kWidth, kHeight), Color::White, 0);
    return screen;
}

// The screen locked for as long as it lives, as the widget manager holds it for a frame.
struct LockedScreen {
    DDImage* mScreen = Screen();
    LockedScreen() { mScreen->LockSurface(); }
    ~LockedScreen() { mScreen->UnlockSurface(); }
    // The screen's row length in pixels (its rows may be padded past the 800 pixels).
    int RowPixels() const { return static_cast<int>(mScreen->mLockedDesc.lPitch / 4); }
    // The screen's pixel x, y as 0x00RRGGBB.
    uint32_t At(int x, int y) const
    {
        const auto* row = static_cast<const uint8_t*>(mScreen->mLockedDesc.lpSurface) + y * mScreen->mLockedDesc.lPitch;
        uint32_t p;
        std::memcpy(&p, row + x * 4, 4);
        return p & 0xFFFFFFu;
    }
};

std::unique_ptr<DDImage> SurfaceImage(const std::vector<uint32_t>& pixels, int w, int h)
{
    auto image = std::make_unique<DDImage>(&Display());
    image->SetBits(pixels.data(), w, h);
    return image;
}

// The largest difference of one channel between the rectangle of two 800 x 600 pictures.
int Difference(const LockedScreen& screen, const std::vector<uint32_t>& other, int x, int y, int w, int h)
{
    int most = 0;
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column) {
            uint32_t a = screen.At(column, row), b = other[static_cast<size_t>(row) * kWidth + column];
            for (int shift : {0, 8, 16})
                most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        }
    return most;
}

// ---- Yardsticks --------------------------------------------------------------------------

// A memcpy of the rectangle (x, y, w, h) from a picture of the same size into an 800 x 600 buffer
// whose rows lie as the screen's do (`rowPixels` apart), so that both sides write the same layout.
struct CopyYardstick {
    explicit CopyYardstick(int rowPixels) : mRowPixels(static_cast<size_t>(rowPixels)) { }
    size_t mRowPixels;
    std::vector<uint32_t> mTo = std::vector<uint32_t>(mRowPixels * kHeight);
    void Copy(const uint32_t* from, int fromPitch, int x, int y, int w, int h)
    {
        for (int row = 0; row < h; ++row)
            std::memcpy(&mTo[static_cast<size_t>(y + row) * mRowPixels + x],
                from + static_cast<size_t>(row) * fromPitch, static_cast<size_t>(w) * 4);
        benchmark::DoNotOptimize(mTo.data());
    }
};

// The plainest vectorised fill: 16 bytes a store.
void VectorFill(uint32_t* to, size_t count, uint32_t value)
{
    __m128i v = _mm_set1_epi32(static_cast<int>(value));
    size_t i = 0;
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), v);
    for (; i < count; ++i)
        to[i] = value;
}

// Counts ours' allocations per call.
struct Allocations {
    long mCount = 0, mCalls = 0;
    template <typename F>
    auto Counting(F f)
    {
        return [this, f] {
            long before = gAllocations.load(std::memory_order_relaxed);
            f();
            mCount += gAllocations.load(std::memory_order_relaxed) - before;
            ++mCalls;
        };
    }
    void Report(benchmark::State& state) const { state.counters["allocs"] = mCalls ? double(mCount) / mCalls : 0.0; }
};

// ---- Blits -------------------------------------------------------------------------------

enum Change { Unchanged, Changed };
// Whose blit is timed as ours: the screen's, or the memory image's onto a memory screen (the
// screen's blit then a yardstick).
enum Target { OntoScreen, OntoMemory };

// One blit of a w x h picture at the screen's centre, with the yardsticks.
void BlitCase(benchmark::State& state, Picture picture, int w, int h, Color color, int mode, Change change,
    std::vector<Goal> goals, Target target = OntoScreen)
{
    LockedScreen screen;
    std::vector<uint32_t> pixels = PixelsOf(picture, w, h);
    auto sprite = SurfaceImage(pixels, w, h);
    int x = (kWidth - w) / 2, y = (kHeight - h) / 2;
    Rect all(0, 0, w, h);

    MemoryImage memoryScreen;
    std::vector<uint32_t> screenPixels = PixelsOf(Opaque, kWidth, kHeight, 7);
    memoryScreen.SetBits(screenPixels.data(), kWidth, kHeight);
    MemoryImage memorySprite;
    memorySprite.SetBits(pixels.data(), w, h);

    PixmanPicture pixmanSprite(pixels, w, h);
    PixmanPicture pixmanScreen(screenPixels, kWidth, kHeight, false);
    pixman_color_t tint
        = {uint16_t(color.mRed * color.mAlpha / 255 * 257), uint16_t(color.mGreen * color.mAlpha / 255 * 257),
            uint16_t(color.mBlue * color.mAlpha / 255 * 257), uint16_t(color.mAlpha * 257)};
    pixman_image_t* mask = color == Color::White ? nullptr : pixman_image_create_solid_fill(&tint);
    pixman_op_t op = mode == 1 ? PIXMAN_OP_ADD : picture == Opaque && !mask ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    // A solid mask weighs the source by the mask's alpha only, and a mask of component alpha
    // would weigh the destination per channel too; a tint of any colour but white scales each
    // of the source's channels by its own, while the destination keeps the one weight of the
    // source's alpha times the tint's. So pixman first tints the sprite through the mask per
    // channel into a picture of its own, then draws that.
    bool coloured = mask && (color.mRed != 255 || color.mGreen != 255 || color.mBlue != 255);
    std::optional<PixmanPicture> tinted;
    if (coloured) {
        pixman_image_set_component_alpha(mask, true);
        tinted.emplace(std::vector<uint32_t>(pixels.size()), w, h);
    }
    auto pixman = [&] {
        if (coloured) {
            pixman_image_composite32(PIXMAN_OP_SRC, pixmanSprite.mImage, mask, tinted->mImage, 0, 0, 0, 0, 0, 0, w, h);
            pixman_image_composite32(op, tinted->mImage, nullptr, pixmanScreen.mImage, 0, 0, 0, 0, x, y, w, h);
        } else {
            pixman_image_composite32(op, pixmanSprite.mImage, mask, pixmanScreen.mImage, 0, 0, 0, 0, x, y, w, h);
        }
    };
    // The rows as the screen holds them after an opaque copy.
    std::vector<uint32_t> rows(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        rows[i] = pixels[i] & 0xFFFFFFu;
    CopyYardstick copy(screen.RowPixels());

    // The same picture drawn once by ours and by pixman onto the same background.
    screen.mScreen->Blit(sprite.get(), x, y, all, color, mode);
    pixman();
    if (int most = Difference(screen, pixmanScreen.mPixels, x, y, w, h); most > 3 && mode == 0)
        state.SkipWithError(("ours and pixman differ by " + std::to_string(most)).c_str());

    Allocations allocations;
    uint32_t step = 0;
    std::function<void()> onScreen = [&] {
        if (change == Changed) {
            // A fading object: the picture changes before each draw.
            sprite->GetBits()[w / 2] ^= 0x010101u + (step++ & 1);
            sprite->OnBitsChanged();
        }
        screen.mScreen->Blit(sprite.get(), x, y, all, color, mode);
    };
    std::function<void()> onMemory = [&] { memoryScreen.Blit(&memorySprite, x, y, all, color, mode); };
    bool memoryOurs = target == OntoMemory;
    Bench::Contest(state,
        {{"ours", allocations.Counting(memoryOurs ? onMemory : onScreen)}, {"pixman", pixman},
            {"memcpy", [&] { copy.Copy(rows.data(), w, x, y, w, h); }},
            {memoryOurs ? "screen" : "memory", memoryOurs ? onScreen : onMemory}},
        goals);
    allocations.Report(state);
    if (mask)
        pixman_image_unref(mask);
}

void BM_OpaqueBlit64(benchmark::State& s)
{
    BlitCase(s, Opaque, 64, 64, Color::White, 0, Unchanged, {{"memcpy", 1.1}});
}
void BM_OpaqueBlit256(benchmark::State& s)
{
    BlitCase(s, Opaque, 256, 256, Color::White, 0, Unchanged, {{"memcpy", 1.1}});
}
void BM_OpaqueBlitScreen(benchmark::State& s) { BlitCase(s, Opaque, kWidth, kHeight, Color::White, 0, Unchanged, {}); }
void BM_SpriteBlit64(benchmark::State& s)
{
    BlitCase(s, Sprite, 64, 64, Color::White, 0, Unchanged, {{"pixman", 1.0}});
}
void BM_SpriteBlit256(benchmark::State& s)
{
    BlitCase(s, Sprite, 256, 256, Color::White, 0, Unchanged, {{"pixman", 1.0}});
}
// The same sprites onto a memory image (a picture drawn into another before it reaches the screen).
void BM_MemorySpriteBlit64(benchmark::State& s)
{
    BlitCase(s, Sprite, 64, 64, Color::White, 0, Unchanged, {{"pixman", 1.0}}, OntoMemory);
}
void BM_MemorySpriteBlit256(benchmark::State& s)
{
    BlitCase(s, Sprite, 256, 256, Color::White, 0, Unchanged, {{"pixman", 1.0}}, OntoMemory);
}
void BM_SpriteBlitScreen(benchmark::State& s) { BlitCase(s, Sprite, kWidth, kHeight, Color::White, 0, Unchanged, {}); }
void BM_TintedBlit256(benchmark::State& s)
{
    BlitCase(s, Sprite, 256, 256, Color(255, 255, 255, 128), 0, Unchanged, {});
}
void BM_ColouredBlit256(benchmark::State& s)
{
    BlitCase(s, Sprite, 256, 256, Color(255, 160, 40, 200), 0, Unchanged, {});
}
void BM_AdditiveBlit256(benchmark::State& s) { BlitCase(s, Sprite, 256, 256, Color::White, 1, Unchanged, {}); }
void BM_ChangedSpriteBlit64(benchmark::State& s)
{
    BlitCase(s, Sprite, 64, 64, Color::White, 0, Changed, {{"pixman", 3.0}});
}
void BM_ChangedSpriteBlit256(benchmark::State& s)
{
    BlitCase(s, Sprite, 256, 256, Color::White, 0, Changed, {{"pixman", 3.0}});
}

// ---- Fills -------------------------------------------------------------------------------

// An opaque fill of the whole screen (or of the memory image's screen) beside a fill of the
// same count of words: std::fill as the flags compile it, and the plain vectorised fill. The
// 1.9 MB each side writes nearly fills a core's cache, so each turn starts with its words out of
// it: yardsticks sharing one array would find it there after each other's turns.
void FillCase(benchmark::State& state, bool onSurface)
{
    LockedScreen screen;
    MemoryImage memoryScreen;
    memoryScreen.Create(kWidth, kHeight);
    memoryScreen.GetBits();
    Engine::Image* target = onSurface ? static_cast<Engine::Image*>(screen.mScreen) : &memoryScreen;
    Rect all(0, 0, kWidth, kHeight);
    const Color color(0x20, 0x40, 0x60, 255);
    // Each yardstick fills words of its own, as ours does.
    std::vector<uint32_t> stdWords(kWidth * kHeight), vectorWords(kWidth * kHeight);
    // The word the surface holds after the fill (a component of c becomes (c * 255) >> 8 there).
    uint32_t value = onSurface ? (0x1F << 16 | 0x3F << 8 | 0x5F) : color.ToInt();
    target->FillRect(all, color, 0);
    if (onSurface && screen.At(kWidth - 1, kHeight - 1) != value)
        state.SkipWithError("the fill wrote another word");
    Allocations allocations;
    Bench::Contest(state,
        {{"ours", allocations.Counting([&] { target->FillRect(all, color, 0); })},
            {"std_fill",
                [&] {
                    std::fill(stdWords.begin(), stdWords.end(), value);
                    benchmark::DoNotOptimize(stdWords.data());
                }},
            {"vector_fill",
                [&] {
                    VectorFill(vectorWords.data(), vectorWords.size(), value);
                    benchmark::DoNotOptimize(vectorWords.data());
                }}},
        {{"std_fill", 1.2}, {"vector_fill", 1.2}});
    allocations.Report(state);
}

void BM_FillScreen(benchmark::State& s) { FillCase(s, true); }
void BM_FillMemory(benchmark::State& s) { FillCase(s, false); }

// ---- Stretches ---------------------------------------------------------------------------

// A 400 x 300 picture stretched to 600 x 450 at (100, 75): the same destination pixels on
// every side; the memcpy side copies that rectangle.
void StretchCase(benchmark::State& state, bool fast, bool onSurface)
{
    constexpr int sw = 400, sh = 300, dx = 100, dy = 75, dw = 600, dh = 450;
    LockedScreen screen;
    std::vector<uint32_t> pixels = PixelsOf(Opaque, sw, sh);
    std::vector<uint32_t> screenPixels = PixelsOf(Opaque, kWidth, kHeight, 7);
    MemoryImage memoryScreen;
    memoryScreen.SetBits(screenPixels.data(), kWidth, kHeight);
    MemoryImage memorySource;
    memorySource.SetBits(pixels.data(), sw, sh);
    Engine::Image* target = onSurface ? static_cast<Engine::Image*>(screen.mScreen) : &memoryScreen;
    // A memory image as the source on both sides: the surface side takes no DirectDraw copy.
    Engine::Image* from = &memorySource;
    Rect dest(dx, dy, dw, dh), src(0, 0, sw, sh), clip(0, 0, kWidth, kHeight);

    PixmanPicture pixmanSource(pixels, sw, sh);
    PixmanPicture pixmanScreen(screenPixels, kWidth, kHeight, false);
    pixman_transform_t transform;
    pixman_transform_init_scale(
        &transform, pixman_double_to_fixed(double(sw) / dw), pixman_double_to_fixed(double(sh) / dh));
    pixman_image_set_transform(pixmanSource.mImage, &transform);
    pixman_image_set_filter(pixmanSource.mImage, fast ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    std::vector<uint32_t> rows(static_cast<size_t>(dw) * dh, 0x123456);
    CopyYardstick copy(screen.RowPixels());
    Bench::Contest(state,
        {{"ours", [&] { target->BlitStretched(from, dest, src, clip, Color::White, 0, fast); }},
            {"pixman",
                [&] {
                    pixman_image_composite32(
                        PIXMAN_OP_SRC, pixmanSource.mImage, nullptr, pixmanScreen.mImage, 0, 0, 0, 0, dx, dy, dw, dh);
                }},
            {"memcpy", [&] { copy.Copy(rows.data(), dw, dx, dy, dw, dh); }}});
}

void BM_StretchNearestSurface(benchmark::State& s) { StretchCase(s, true, true); }
void BM_StretchFilteredSurface(benchmark::State& s) { StretchCase(s, false, true); }
void BM_StretchNearestMemory(benchmark::State& s) { StretchCase(s, true, false); }
void BM_StretchFilteredMemory(benchmark::State& s) { StretchCase(s, false, false); }

// ---- The frame ---------------------------------------------------------------------------

struct FrameSprite {
    int mX, mY, mW, mH;
    std::unique_ptr<DDImage> mImage;
    std::unique_ptr<PixmanPicture> mPixman;
    std::vector<uint32_t> mRows; // as the screen holds them after a copy
};

void BM_Frame(benchmark::State& state)
{
    DDImage* screen = Screen();
    std::mt19937 random(2024);
    std::vector<FrameSprite> sprites;
    for (int i = 0; i < 200; ++i) {
        // Mostly small sprites, some large: about a million pixels in all.
        int w = 16 + static_cast<int>(random() % (i % 10 == 0 ? 241 : 96));
        int h = 16 + static_cast<int>(random() % (i % 10 == 0 ? 241 : 96));
        int x = static_cast<int>(random() % (kWidth - w)), y = static_cast<int>(random() % (kHeight - h));
        std::vector<uint32_t> pixels = PixelsOf(Sprite, w, h, static_cast<uint32_t>(i));
        std::vector<uint32_t> rows(pixels.size());
        for (size_t k = 0; k < pixels.size(); ++k)
            rows[k] = pixels[k] & 0xFFFFFFu;
        sprites.push_back(
            {x, y, w, h, SurfaceImage(pixels, w, h), std::make_unique<PixmanPicture>(pixels, w, h), std::move(rows)});
    }
    std::vector<uint32_t> stretchPixels = PixelsOf(Opaque, 100, 80);
    MemoryImage stretchSource;
    stretchSource.SetBits(stretchPixels.data(), 100, 80);
    PixmanPicture pixmanStretch(stretchPixels, 100, 80);
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(pixmanStretch.mImage, &transform);
    pixman_image_set_filter(pixmanStretch.mImage, PIXMAN_FILTER_NEAREST, nullptr, 0);
    const Rect fills[] = {Rect(0, 0, 800, 40), Rect(20, 500, 300, 80), Rect(600, 100, 150, 300)};
    const Color fillColor(20, 40, 60, 160);
    const Color tint(255, 200, 120, 180);
    std::vector<uint32_t> fillRows(kWidth * kHeight, 0x102030);
    std::vector<uint32_t> stretchRows(200 * 160, 0x405060);

    double pixels = 0;
    for (const FrameSprite& s : sprites)
        pixels += double(s.mW) * s.mH;

    auto ours = [&] {
        screen->LockSurface();
        Engine::Graphics g(screen);
        g.SetColor(fillColor);
        for (const Rect& r : fills)
            g.FillRect(r);
        g.SetColor(Color::White);
        for (size_t i = 0; i < sprites.size(); ++i) {
            const FrameSprite& s = sprites[i];
            if (i == 10) {
                g.SetColorizeImages(true);
                g.SetColor(tint);
            } else if (i == 11) {
                g.SetColor(Color::White);
                g.SetDrawMode(1);
            }
            g.DrawImage(s.mImage.get(), s.mX, s.mY);
            if (i == 11) {
                g.SetColorizeImages(false);
                g.SetDrawMode(0);
            }
        }
        g.SetFastStretch(true);
        g.DrawImage(&stretchSource, 300, 200, 200, 160);
        screen->UnlockSurface();
    };

    PixmanPicture pixmanScreen(PixelsOf(Opaque, kWidth, kHeight, 7), kWidth, kHeight, false);
    pixman_color_t fill = {uint16_t(20 * 160 / 255 * 257), uint16_t(40 * 160 / 255 * 257),
        uint16_t(60 * 160 / 255 * 257), uint16_t(160 * 257)};
    pixman_image_t* solid = pixman_image_create_solid_fill(&fill);
    pixman_color_t tintColor = {uint16_t(255 * 180 / 255 * 257), uint16_t(200 * 180 / 255 * 257),
        uint16_t(120 * 180 / 255 * 257), uint16_t(180 * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&tintColor);
    auto pixman = [&] {
        for (const Rect& r : fills)
            pixman_image_composite32(
                PIXMAN_OP_OVER, solid, nullptr, pixmanScreen.mImage, 0, 0, 0, 0, r.mX, r.mY, r.mWidth, r.mHeight);
        for (size_t i = 0; i < sprites.size(); ++i) {
            const FrameSprite& s = sprites[i];
            pixman_image_composite32(i == 11 ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, s.mPixman->mImage,
                i == 10 ? mask : nullptr, pixmanScreen.mImage, 0, 0, 0, 0, s.mX, s.mY, s.mW, s.mH);
        }
        pixman_image_composite32(
            PIXMAN_OP_SRC, pixmanStretch.mImage, nullptr, pixmanScreen.mImage, 0, 0, 0, 0, 300, 200, 200, 160);
    };
    CopyYardstick copy(LockedScreen().RowPixels());
    auto memcpyAll = [&] {
        for (const Rect& r : fills)
            copy.Copy(fillRows.data(), kWidth, r.mX, r.mY, r.mWidth, r.mHeight);
        for (const FrameSprite& s : sprites)
            copy.Copy(s.mRows.data(), s.mW, s.mX, s.mY, s.mW, s.mH);
        copy.Copy(stretchRows.data(), 200, 300, 200, 200, 160);
    };
    Allocations allocations;
    Bench::Contest(
        state, {{"ours", allocations.Counting(ours)}, {"pixman", pixman}, {"memcpy", memcpyAll}}, {{"memcpy", 2.0}});
    allocations.Report(state);
    state.counters["sprite_pixels"] = pixels;
    pixman_image_unref(solid);
    pixman_image_unref(mask);
}

void Configure(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); }

BENCHMARK(BM_OpaqueBlit64)->Apply(Configure);
BENCHMARK(BM_OpaqueBlit256)->Apply(Configure);
BENCHMARK(BM_OpaqueBlitScreen)->Apply(Configure);
BENCHMARK(BM_SpriteBlit64)->Apply(Configure);
BENCHMARK(BM_SpriteBlit256)->Apply(Configure);
BENCHMARK(BM_MemorySpriteBlit64)->Apply(Configure);
BENCHMARK(BM_MemorySpriteBlit256)->Apply(Configure);
BENCHMARK(BM_SpriteBlitScreen)->Apply(Configure);
BENCHMARK(BM_TintedBlit256)->Apply(Configure);
BENCHMARK(BM_ColouredBlit256)->Apply(Configure);
BENCHMARK(BM_AdditiveBlit256)->Apply(Configure);
BENCHMARK(BM_ChangedSpriteBlit64)->Apply(Configure);
BENCHMARK(BM_ChangedSpriteBlit256)->Apply(Configure);
BENCHMARK(BM_FillScreen)->Apply(Configure);
BENCHMARK(BM_FillMemory)->Apply(Configure);
BENCHMARK(BM_StretchNearestSurface)->Apply(Configure);
BENCHMARK(BM_StretchFilteredSurface)->Apply(Configure);
BENCHMARK(BM_StretchNearestMemory)->Apply(Configure);
BENCHMARK(BM_StretchFilteredMemory)->Apply(Configure);
BENCHMARK(BM_Frame)->Apply(Configure);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
