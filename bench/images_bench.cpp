// Throughput of the memory image's hot paths on an 800 x 600 frame: opaque,
// alpha, additive and tinted blits, a translucent fill, stretched and rotated
// blits. Each case runs beside pixman doing the same work on the same pixels
// (premultiplied, as pixman wants them) and beside memcpy of the frame. Prints
// pixels per second and, at the end, each case's time against its yardstick.

#include "Premultiplied.h"
#include "RunWithRatios.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/types/Color.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <pixman.h>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr double kPixels = double(kWidth) * kHeight;

using Engine::Color;
using Engine::MemoryImage;
using Engine::Rect;

// Source pictures. A sprite has transparent surroundings, an opaque body and
// translucent edges (runs of each, as real images have); "translucent" has
// every pixel translucent, the worst case for run skipping.
enum Picture { Opaque, Sprite, Translucent };

uint32_t PixelOf(Picture picture, int x, int y)
{
    uint32_t rgb = uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t((x + y) & 0xFF);
    uint32_t alpha = 255;
    if (picture == Translucent) {
        alpha = 16 + uint32_t((x * 7 + y * 3) % 224);
    } else if (picture == Sprite) {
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
        mPixmanDest = dest;
        mSrc = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, mPixmanSource.data(), kWidth * 4);
        mDst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, mPixmanDest.data(), kWidth * 4);
        // Derived forms (run lengths) are built once, as in the game.
        mDest.Blit(&mSource, 0, 0, Rect(0, 0, 1, 1), Color::White, 0);
        mSource.GetAlphaRunLengths();
    }
    ~Frame()
    {
        pixman_image_unref(mSrc);
        pixman_image_unref(mDst);
    }
};

void CountPixels(benchmark::State& state, double pixelsPerIteration = kPixels)
{
    state.counters["pixels"]
        = benchmark::Counter(pixelsPerIteration * double(state.iterations()), benchmark::Counter::kIsRate);
}

// --- Ours ------------------------------------------------------------------

void Blit(benchmark::State& state, Picture picture, Color color, int mode)
{
    Frame frame(picture);
    for (auto _ : state) {
        frame.mDest.Blit(&frame.mSource, 0, 0, Rect(0, 0, kWidth, kHeight), color, mode);
        benchmark::DoNotOptimize(frame.mDest.mBits);
    }
    CountPixels(state);
}

void BM_Ours_BlitOpaque(benchmark::State& s) { Blit(s, Opaque, Color::White, 0); }
void BM_Ours_BlitAlphaSprite(benchmark::State& s) { Blit(s, Sprite, Color::White, 0); }
void BM_Ours_BlitAlphaTranslucent(benchmark::State& s) { Blit(s, Translucent, Color::White, 0); }
void BM_Ours_BlitAdditive(benchmark::State& s) { Blit(s, Sprite, Color::White, 1); }
void BM_Ours_BlitTinted(benchmark::State& s) { Blit(s, Sprite, Color(255, 255, 255, 128), 0); }

void BM_Ours_FillRectAlpha(benchmark::State& state)
{
    Frame frame(Opaque);
    for (auto _ : state) {
        frame.mDest.FillRect(Rect(0, 0, kWidth, kHeight), Color(40, 80, 120, 100), 0);
        benchmark::DoNotOptimize(frame.mDest.mBits);
    }
    CountPixels(state);
}

void Stretch(benchmark::State& state, bool fast)
{
    Frame frame(Sprite);
    for (auto _ : state) {
        frame.mDest.BlitStretched(&frame.mSource, Rect(0, 0, kWidth, kHeight), Rect(100, 75, 600, 450),
            Rect(0, 0, kWidth, kHeight), Color::White, 0, fast);
        benchmark::DoNotOptimize(frame.mDest.mBits);
    }
    CountPixels(state);
}

void BM_Ours_StretchNearest(benchmark::State& s) { Stretch(s, true); }
void BM_Ours_StretchFiltered(benchmark::State& s) { Stretch(s, false); }

void BM_Ours_Rotated(benchmark::State& state)
{
    Frame frame(Sprite);
    for (auto _ : state) {
        frame.mDest.BlitRotated(&frame.mSource, 0.0f, 0.0f, Rect(0, 0, kWidth, kHeight), Rect(0, 0, kWidth, kHeight),
            Color::White, 0, 0.3, 400.0f, 300.0f);
        benchmark::DoNotOptimize(frame.mDest.mBits);
    }
    CountPixels(state);
}

// --- pixman ----------------------------------------------------------------

void PixmanComposite(benchmark::State& state, Picture picture, pixman_op_t op, pixman_image_t* mask = nullptr)
{
    Frame frame(picture);
    for (auto _ : state) {
        pixman_image_composite32(op, frame.mSrc, mask, frame.mDst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(frame.mPixmanDest.data());
    }
    CountPixels(state);
}

void BM_Pixman_BlitOpaque(benchmark::State& s) { PixmanComposite(s, Opaque, PIXMAN_OP_SRC); }
void BM_Pixman_BlitAlphaSprite(benchmark::State& s) { PixmanComposite(s, Sprite, PIXMAN_OP_OVER); }
void BM_Pixman_BlitAlphaTranslucent(benchmark::State& s) { PixmanComposite(s, Translucent, PIXMAN_OP_OVER); }
void BM_Pixman_BlitAdditive(benchmark::State& s) { PixmanComposite(s, Sprite, PIXMAN_OP_ADD); }

void BM_Pixman_BlitTinted(benchmark::State& state)
{
    pixman_color_t half = {0x8080, 0x8080, 0x8080, 0x8080};
    pixman_image_t* mask = pixman_image_create_solid_fill(&half);
    PixmanComposite(state, Sprite, PIXMAN_OP_OVER, mask);
    pixman_image_unref(mask);
}

void BM_Pixman_FillRectAlpha(benchmark::State& state)
{
    Frame frame(Opaque);
    pixman_color_t color = {uint16_t(40 * 100 / 255 * 257), uint16_t(80 * 100 / 255 * 257),
        uint16_t(120 * 100 / 255 * 257), uint16_t(100 * 257)};
    pixman_image_t* solid = pixman_image_create_solid_fill(&color);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, frame.mDst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(frame.mPixmanDest.data());
    }
    pixman_image_unref(solid);
    CountPixels(state);
}

void PixmanTransformed(benchmark::State& state, pixman_filter_t filter, double angle)
{
    Frame frame(Sprite);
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
    pixman_image_set_filter(frame.mSrc, filter, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, frame.mSrc, nullptr, frame.mDst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(frame.mPixmanDest.data());
    }
    CountPixels(state);
}

void BM_Pixman_StretchNearest(benchmark::State& s) { PixmanTransformed(s, PIXMAN_FILTER_NEAREST, 0.0); }
void BM_Pixman_StretchFiltered(benchmark::State& s) { PixmanTransformed(s, PIXMAN_FILTER_BILINEAR, 0.0); }
void BM_Pixman_Rotated(benchmark::State& s) { PixmanTransformed(s, PIXMAN_FILTER_BILINEAR, 0.3); }

// --- memcpy ----------------------------------------------------------------

void BM_Memcpy_Frame(benchmark::State& state)
{
    std::vector<uint32_t> from = PixelsOf(Opaque), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    CountPixels(state);
}

BENCHMARK(BM_Memcpy_Frame);
BENCHMARK(BM_Ours_BlitOpaque);
BENCHMARK(BM_Pixman_BlitOpaque);
BENCHMARK(BM_Ours_BlitAlphaSprite);
BENCHMARK(BM_Pixman_BlitAlphaSprite);
BENCHMARK(BM_Ours_BlitAlphaTranslucent);
BENCHMARK(BM_Pixman_BlitAlphaTranslucent);
BENCHMARK(BM_Ours_BlitAdditive);
BENCHMARK(BM_Pixman_BlitAdditive);
BENCHMARK(BM_Ours_BlitTinted);
BENCHMARK(BM_Pixman_BlitTinted);
BENCHMARK(BM_Ours_FillRectAlpha);
BENCHMARK(BM_Pixman_FillRectAlpha);
BENCHMARK(BM_Ours_StretchNearest);
BENCHMARK(BM_Pixman_StretchNearest);
BENCHMARK(BM_Ours_StretchFiltered);
BENCHMARK(BM_Pixman_StretchFiltered);
BENCHMARK(BM_Ours_Rotated);
BENCHMARK(BM_Pixman_Rotated);

// Keeps the pixel rate of every run so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto it = run.counters.find("pixels");
            if (!run.error_occurred && run.run_type == Run::RT_Iteration && it != run.counters.end())
                mRates[run.benchmark_name()] = it->second.value;
        }
    }

    void PrintRatios() const
    {
        auto rate = [this](const std::string& name) {
            auto it = mRates.find(name);
            return it == mRates.end() ? 0.0 : it->second;
        };
        const double copy = rate("BM_Memcpy_Frame");
        std::printf(
            "\n%-22s %12s %12s %16s %14s\n", "case", "ours MPix/s", "pixman", "time vs pixman", "time vs memcpy");
        const char* cases[] = {"BlitOpaque", "BlitAlphaSprite", "BlitAlphaTranslucent", "BlitAdditive", "BlitTinted",
            "FillRectAlpha", "StretchNearest", "StretchFiltered", "Rotated"};
        for (const char* name : cases) {
            char oursName[64], pixmanName[64];
            std::snprintf(oursName, sizeof oursName, "BM_Ours_%s", name);
            std::snprintf(pixmanName, sizeof pixmanName, "BM_Pixman_%s", name);
            double ours = rate(oursName), pixman = rate(pixmanName);
            if (ours <= 0.0)
                continue;
            std::printf("%-22s %12.1f %12.1f %15.2fx %13.2fx\n", name, ours / 1e6, pixman / 1e6,
                pixman > 0.0 ? pixman / ours : 0.0, copy > 0.0 ? copy / ours : 0.0);
        }
        std::printf("\nGoals: BlitAlphaSprite within 1.5x pixman's time; BlitOpaque within 1.2x memcpy's.\n");
    }

private:
    std::map<std::string, double> mRates;
};

} // namespace

int main(int argc, char** argv) { return RunWithRatios<RatioReporter>(argc, argv); }
