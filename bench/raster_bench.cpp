// Throughput of the software triangle fillers drawing textured triangles into an
// 800 x 600 ARGB 8888 destination, beside SDL2's software renderer drawing the
// same triangles with SDL_RenderGeometry into an ARGB 8888 surface, and beside
// memcpy of the destination as a yardstick. Prints pixels per second and, at the
// end, the ratio of each case against SDL2.

#include "RunWithRatios.h"
#include "engine/types/TextureView.h"
#include "engine/raster/SoftwareTriangle.h"
#include "engine/raster/SoftwareTriangleFillers.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr double kPixels = double(kWidth) * kHeight;

enum Variant { Opaque, Blended, Bilinear, Coloured };
const char* const kVariantNames[] = {"opaque", "blended", "bilinear", "coloured"};

// A grid of cells `size` pixels tall and wide covering the destination, each cell
// two triangles. Inner grid points are moved a little so that no cell is an
// axis-aligned rectangle: the triangles are drawn as triangles, not as blits.
struct Mesh {
    std::vector<float> x, y;
    int columns = 0, rows = 0;

    explicit Mesh(int size)
    {
        columns = (kWidth + size - 1) / size;
        rows = (kHeight + size - 1) / size;
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i) {
                float px = float(std::min(i * size, kWidth)), py = float(std::min(j * size, kHeight));
                if (i > 0 && i < columns && j > 0 && j < rows) {
                    px += 0.3f * float(std::sin(i * 1.7 + j * 0.3));
                    py += 0.3f * float(std::cos(i * 0.9 + j * 1.3));
                }
                x.push_back(px);
                y.push_back(py);
            }
    }
    int Index(int i, int j) const { return j * (columns + 1) + i; }
};

std::vector<uint32_t> TextureTexels(Variant variant)
{
    std::vector<uint32_t> texels(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t alpha = variant == Blended ? 0x80u + uint32_t((x ^ y) & 0x3F) : 0xFFu;
            texels[size_t(y) * kWidth + x]
                = alpha << 24 | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t((x + y) & 0xFF);
        }
    return texels;
}

void DrawOurs(benchmark::State& state)
{
    const Variant variant = Variant(state.range(0));
    const Mesh mesh(int(state.range(1)));
    Engine::InitSoftwareTriangleFillers();
    const std::vector<uint32_t> texels = TextureTexels(variant);
    Engine::TextureView texture;
    texture.mBits = texels.data();
    texture.mWidth = texture.mPitch = kWidth;
    texture.mHeight = kHeight;
    for (uint32_t t : texels)
        texture.mFlags |= (t >> 24) == 0 ? Engine::TextureView::kHasTrans
            : (t >> 24) != 255           ? Engine::TextureView::kHasAlpha
                                         : 0u;
    std::vector<uint32_t> destination(size_t(kWidth) * kHeight, 0xFF204060);
    const Engine::Color color = variant == Coloured ? Engine::Color(255, 200, 150, 255) : Engine::Color::White;
    const bool blend = variant == Bilinear;
    const Engine::Rect clip(0, 0, kWidth, kHeight);

    // Each cell as a strip of four vertices, as the matrix draw hands them over.
    std::vector<Engine::TexturedVertex> strips;
    for (int j = 0; j < mesh.rows; ++j)
        for (int i = 0; i < mesh.columns; ++i)
            for (int k : {mesh.Index(i, j), mesh.Index(i + 1, j), mesh.Index(i, j + 1), mesh.Index(i + 1, j + 1)})
                strips.push_back({mesh.x[size_t(k)], mesh.y[size_t(k)], mesh.x[size_t(k)] / kWidth,
                    mesh.y[size_t(k)] / kHeight, 0xFFFFFFFF});

    for (auto _ : state) {
        for (size_t s = 0; s < strips.size(); s += 4)
            Engine::SoftwareDrawTriangleStrip(
                &strips[s], 4, &texture, color, 0, clip, destination.data(), kWidth * 4, 0x8888, blend, false);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = benchmark::Counter(kPixels * double(state.iterations()), benchmark::Counter::kIsRate);
}

void DrawSdl(benchmark::State& state)
{
    const Variant variant = Variant(state.range(0));
    const Mesh mesh(int(state.range(1)));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    std::vector<uint32_t> texels = TextureTexels(variant);
    SDL_Surface* source
        = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), kWidth, kHeight, 32, kWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* texture = renderer && source ? SDL_CreateTextureFromSurface(renderer, source) : nullptr;
    if (!texture) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(
        texture, variant == Blended || variant == Bilinear ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, variant == Bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_FillRect(target, nullptr, 0xFF204060);

    const SDL_Color tint = variant == Coloured ? SDL_Color{255, 200, 150, 255} : SDL_Color{255, 255, 255, 255};
    std::vector<SDL_Vertex> vertices;
    for (size_t k = 0; k < mesh.x.size(); ++k)
        vertices.push_back({{mesh.x[k], mesh.y[k]}, tint, {mesh.x[k] / kWidth, mesh.y[k] / kHeight}});
    std::vector<int> indices;
    for (int j = 0; j < mesh.rows; ++j)
        for (int i = 0; i < mesh.columns; ++i)
            for (int k : {mesh.Index(i, j), mesh.Index(i + 1, j), mesh.Index(i, j + 1), mesh.Index(i + 1, j),
                     mesh.Index(i + 1, j + 1), mesh.Index(i, j + 1)})
                indices.push_back(k);

    for (auto _ : state) {
        SDL_RenderGeometry(
            renderer, texture, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(target->pixels);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = benchmark::Counter(kPixels * double(state.iterations()), benchmark::Counter::kIsRate);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(source);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

void CopyMemory(benchmark::State& state)
{
    std::vector<uint32_t> from(size_t(kWidth) * kHeight, 1), to(size_t(kWidth) * kHeight, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = benchmark::Counter(kPixels * double(state.iterations()), benchmark::Counter::kIsRate);
}

void Cases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"variant", "height"});
    for (int variant = Opaque; variant <= Coloured; ++variant)
        for (int height : {2, 16, 256})
            b->Args({variant, height});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(DrawOurs)->Apply(Cases);
BENCHMARK(DrawSdl)->Apply(Cases);
BENCHMARK(CopyMemory)->Unit(benchmark::kMillisecond);

// Keeps the pixel rate of every run so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> mRates;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto it = run.counters.find("pixels");
            if (!run.error_occurred && run.run_type == Run::RT_Iteration && it != run.counters.end())
                mRates[run.benchmark_name()] = it->second.value;
        }
    }

    void PrintRatios() const
    {
        std::printf("\n%-12s %6s %14s %14s %8s\n", "case", "height", "ours MPix/s", "SDL2 MPix/s", "ratio");
        for (int variant = Opaque; variant <= Coloured; ++variant)
            for (int height : {2, 16, 256}) {
                const std::string args = "/variant:" + std::to_string(variant) + "/height:" + std::to_string(height);
                const auto ours = mRates.find("DrawOurs" + args), sdl = mRates.find("DrawSdl" + args);
                if (ours == mRates.end() || sdl == mRates.end())
                    continue;
                std::printf("%-12s %6d %14.1f %14.1f %8.2f\n", kVariantNames[variant], height, ours->second / 1e6,
                    sdl->second / 1e6, ours->second / sdl->second);
            }
        const auto copy = mRates.find("CopyMemory");
        if (copy != mRates.end())
            std::printf("memcpy yardstick: %.1f MPix/s\n", copy->second / 1e6);
    }
};

} // namespace

int main(int argc, char** argv)
{
    SDL_SetMainReady();
    return RunWithRatios<RatioReporter>(argc, argv);
}
