// The memory image's hot paths on an 800 x 600 frame: opaque, alpha, additive and tinted blits,
// a translucent fill, stretched and rotated blits. Each case runs beside pixman doing the same
// work on the same pixels (premultiplied, as pixman wants them) and beside memcpy of the frame,
// in turns within each repetition.

#include "Premultiplied.h"
#include "RunWithRatios.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/types/Color.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <pixman.h>
#include <vector>

namespace {

// Draws full frames with MemoryImage and has pixman do the matching operation. Each case builds a
// Frame, which holds a source and a destination for either side, and passes two closures to the
// local Contest, which adds the memcpy baseline and hands all three to Bench::Contest. Blit serves
// the unscaled cases, while Stretch and BM_Rotated first put a transform on pixman's source image.
// The closures do not reset the destinations, so a run draws over what the last one left.
constexpr int kWidth = 800, kHeight = 600;

using Engine::Color;
using Engine::MemoryImage;
using Engine::Rect;

// Source pictures. A sprite has transparent surroundings, an opaque body and
// translucent edges (runs of each, as real images have); "translucent" has
// every pixel translucent, the worst case for run skipping.
enum Picture { Opaque, Sprite, Translucent };

// Gives a pixel as 0xAARRGGBB with straight alpha: the colour is not scaled by the alpha, even
// where the alpha is 0.
uint32_t PixelOf(Picture picture, int x, int y)
{
    uint32_t rgb = uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t((x + y) & 0xFF);
    uint32_t alpha = 255;
    if (picture == Translucent) {
        // Stays between 16 and 239, so no pixel is fully transparent or fully opaque.
        alpha = 16 + uint32_t((x * 7 + y * 3) % 224);
    } else if (picture == Sprite) {
        // Repeats a disc in every 100 x 100 tile. Up to radius 36 it is opaque, from 44 on it is
        // transparent, and between them alpha falls linearly with the squared distance. At x = 90,
        // y = 50, dx is 40 and r2 is 1600, so alpha is 255 - 304 * 255 / 640 = 134.
        int dx = x % 100 - 50, dy = y % 100 - 50;
        int r2 = dx * dx + dy * dy;
        alpha = r2 < 36 * 36 ? 255 : r2 < 44 * 44 ? uint32_t(255 - (r2 - 36 * 36) * 255 / (44 * 44 - 36 * 36)) : 0;
    }
    return alpha << 24 | rgb;
}

std::vector<uint32_t> PixelsOf(Picture picture)
{
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[size_t(y) * kWidth + x] = PixelOf(picture, x, y);
    return pixels;
}

// Keeps the two sides' pixels apart, so neither draws on the other's destination. The pixman
// images only point into the two vectors, which must therefore not be resized or freed while the
// images are in use.
struct Frame {
    MemoryImage mSource;
    MemoryImage mDest;
    std::vector<uint32_t> mPixmanSource;
    std::vector<uint32_t> mPixmanDest;
    pixman_image_t* mSrc = nullptr;
    pixman_image_t* mDst = nullptr;

    explicit Frame(Picture picture)
    {
        std::vector<uint32_t> source = PixelsOf(picture);
        mSource.SetBits(source.data(), kWidth, kHeight);
        std::vector<uint32_t> dest = PixelsOf(Opaque);
        mDest.SetBits(dest.data(), kWidth, kHeight); // opaque: the screen case
        mPixmanSource = Premultiplied(source);
        // Needs no premultiplying: at alpha 255 both forms are the same.
        mPixmanDest = dest;
        // The last argument is the stride in bytes, 800 * 4 = 3200.
        mSrc = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, mPixmanSource.data(), kWidth * 4);
        mDst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, mPixmanDest.data(), kWidth * 4);
        // Derived forms (run lengths) are built once, as in the game.
        mDest.Blit(&mSource, 0, 0, Rect(0, 0, 1, 1), Color::White, 0);
        mSource.GetAlphaRunLengths();
    }
    // The body runs before the members are destroyed, so the images go before the vectors they
    // point into.
    ~Frame()
    {
        pixman_image_unref(mSrc);
        pixman_image_unref(mDst);
    }
};

// Ours and pixman doing the same work on the same pixels, and memcpy of the frame, in turns.
void Contest(benchmark::State& state, Frame& frame, const std::function<void()>& ours,
    const std::function<void()>& pixman, std::vector<Bench::Goal> goals = {})
{
    // Buffers separate from the frame's, so the baseline copies 480000 pixels, 1920000 bytes,
    // without touching either destination.
    std::vector<uint32_t> from = PixelsOf(Opaque), to(from.size());
    Bench::Contest(state,
        {{"ours", ours},
            {"pixman",
                [&] {
                    pixman();
                    benchmark::DoNotOptimize(frame.mPixmanDest.data());
                }},
            {"memcpy",
                [&] {
                    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
                    benchmark::DoNotOptimize(to.data());
                }}},
        goals);
}

// The caller must pair mode and op so that both sides do the same work: mode 0 goes with OVER, or
// with SRC for an opaque source, where the two give the same result, and mode 1 goes with ADD. A
// null mask leaves pixman's source unscaled.
void Blit(benchmark::State& state, Picture picture, Color color, int mode, pixman_op_t op,
    std::vector<Bench::Goal> goals, pixman_image_t* mask = nullptr)
{
    Frame frame(picture);
    Contest(
        state, frame,
        [&] {
            frame.mDest.Blit(&frame.mSource, 0, 0, Rect(0, 0, kWidth, kHeight), color, mode);
            benchmark::DoNotOptimize(frame.mDest.mBits);
        },
        [&] { pixman_image_composite32(op, frame.mSrc, mask, frame.mDst, 0, 0, 0, 0, 0, 0, kWidth, kHeight); }, goals);
}

void BM_BlitOpaque(benchmark::State& s) { Blit(s, Opaque, Color::White, 0, PIXMAN_OP_SRC, {{"memcpy", 1.2}}); }
void BM_BlitAlphaSprite(benchmark::State& s) { Blit(s, Sprite, Color::White, 0, PIXMAN_OP_OVER, {{"pixman", 1.5}}); }
void BM_BlitAlphaTranslucent(benchmark::State& s) { Blit(s, Translucent, Color::White, 0, PIXMAN_OP_OVER, {}); }
void BM_BlitAdditive(benchmark::State& s) { Blit(s, Sprite, Color::White, 1, PIXMAN_OP_ADD, {}); }

void BM_BlitTinted(benchmark::State& state)
{
    // pixman takes 16-bit channels, and 0x8080 is 128 * 257, the same strength as the alpha of 128
    // given to our side. The mask scales the source's colour and alpha alike, as premultiplied
    // pixels need.
    pixman_color_t half = {0x8080, 0x8080, 0x8080, 0x8080};
    pixman_image_t* mask = pixman_image_create_solid_fill(&half);
    Blit(state, Sprite, Color(255, 255, 255, 128), 0, PIXMAN_OP_OVER, {}, mask);
    pixman_image_unref(mask);
}

void BM_FillRectAlpha(benchmark::State& state)
{
    Frame frame(Opaque);
    // The fill colour premultiplied in 8 bits, then widened by 257 so that 255 would become 65535.
    // Red is 40 * 100 / 255 = 15 in whole numbers, then 15 * 257 = 3855.
    pixman_color_t color = {uint16_t(40 * 100 / 255 * 257), uint16_t(80 * 100 / 255 * 257),
        uint16_t(120 * 100 / 255 * 257), uint16_t(100 * 257)};
    pixman_image_t* solid = pixman_image_create_solid_fill(&color);
    Contest(
        state, frame,
        [&] {
            frame.mDest.FillRect(Rect(0, 0, kWidth, kHeight), Color(40, 80, 120, 100), 0);
            benchmark::DoNotOptimize(frame.mDest.mBits);
        },
        [&] {
            pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, frame.mDst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        });
    // Released only after Contest returns, since the closure draws with it.
    pixman_image_unref(solid);
}

// pixman's transform of the source: a scale by 0.75 from (100, 75) (the stretch) or a turn of
// `angle` about the centre.
void Transform(Frame& frame, pixman_filter_t filter, double angle)
{
    // pixman maps destination points back to source points, and each call below takes effect after
    // the ones before it. In the stretch, destination (800, 600) scales to (600, 450) and moves to
    // (700, 525), the far corner of the source rectangle that Stretch passes. In the turn, the
    // centre (400, 300) moves to the origin, is rotated there and moves back, so it stays put.
    pixman_transform_t transform;
    pixman_transform_init_identity(&transform);
    if (angle != 0.0) {
        pixman_transform_translate(&transform, nullptr, pixman_double_to_fixed(-400), pixman_double_to_fixed(-300));
        pixman_transform_rotate(
            &transform, nullptr, pixman_double_to_fixed(std::cos(angle)), pixman_double_to_fixed(std::sin(angle)));
        pixman_transform_translate(&transform, nullptr, pixman_double_to_fixed(400), pixman_double_to_fixed(300));
    } else {
        pixman_transform_scale(&transform, nullptr, pixman_double_to_fixed(0.75), pixman_double_to_fixed(0.75));
        pixman_transform_translate(&transform, nullptr, pixman_double_to_fixed(100), pixman_double_to_fixed(75));
    }
    pixman_image_set_transform(frame.mSrc, &transform);
    // The nearest and bilinear filters take no parameters, hence the null and 0.
    pixman_image_set_filter(frame.mSrc, filter, nullptr, 0);
}

void Stretch(benchmark::State& state, bool fast)
{
    Frame frame(Sprite);
    // An angle of exactly 0.0 selects the scaling branch of Transform.
    Transform(frame, fast ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, 0.0);
    Contest(
        state, frame,
        [&] {
            frame.mDest.BlitStretched(&frame.mSource, Rect(0, 0, kWidth, kHeight), Rect(100, 75, 600, 450),
                Rect(0, 0, kWidth, kHeight), Color::White, 0, fast);
            benchmark::DoNotOptimize(frame.mDest.mBits);
        },
        [&] {
            pixman_image_composite32(
                PIXMAN_OP_OVER, frame.mSrc, nullptr, frame.mDst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        });
}

void BM_StretchNearest(benchmark::State& s) { Stretch(s, true); }
void BM_StretchFiltered(benchmark::State& s) { Stretch(s, false); }

void BM_Rotated(benchmark::State& state)
{
    Frame frame(Sprite);
    // The angle must equal the one given to BlitRotated below, whose centre (400, 300) is also the
    // one Transform uses. Where the turned source does not cover the frame, pixman reads
    // transparent pixels, and OVER leaves the destination as it was.
    Transform(frame, PIXMAN_FILTER_BILINEAR, 0.3);
    Contest(
        state, frame,
        [&] {
            frame.mDest.BlitRotated(&frame.mSource, 0.0f, 0.0f, Rect(0, 0, kWidth, kHeight),
                Rect(0, 0, kWidth, kHeight), Color::White, 0, 0.3, 400.0f, 300.0f);
            benchmark::DoNotOptimize(frame.mDest.mBits);
        },
        [&] {
            pixman_image_composite32(
                PIXMAN_OP_OVER, frame.mSrc, nullptr, frame.mDst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        });
}

void Configure(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); }

BENCHMARK(BM_BlitOpaque)->Apply(Configure);
BENCHMARK(BM_BlitAlphaSprite)->Apply(Configure);
BENCHMARK(BM_BlitAlphaTranslucent)->Apply(Configure);
BENCHMARK(BM_BlitAdditive)->Apply(Configure);
BENCHMARK(BM_BlitTinted)->Apply(Configure);
BENCHMARK(BM_FillRectAlpha)->Apply(Configure);
BENCHMARK(BM_StretchNearest)->Apply(Configure);
BENCHMARK(BM_StretchFiltered)->Apply(Configure);
BENCHMARK(BM_Rotated)->Apply(Configure);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
