// The outline of a 256 x 256 picture holding an opaque disc of radius 100, band widths 4 and 16:
// the shipped form beside the plain loops over every opaque pixel's neighbourhood and beside a
// memcpy of the source's pixels, all measured in one run.
#include "Core/Contour.h"
#include "RunWithRatios.h"
#include "engine/graphics/MemoryImage.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 256;
constexpr int kRadius = 100;
const int kWidths[] = {4, 16};

Engine::MemoryImage& Disc()
{
    static std::unique_ptr<Engine::MemoryImage> image = [] {
        auto made = std::make_unique<Engine::MemoryImage>();
        made->Create(kSize, kSize);
        uint32_t* bits = made->GetBits();
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const int dx = x - kSize / 2, dy = y - kSize / 2;
                bits[x + kSize * y] = dx * dx + dy * dy <= kRadius * kRadius ? 0xFF8040C0u : 0u;
            }
        }
        made->OnBitsChanged();
        return made;
    }();
    return *image;
}

const Engine::Color kColor(255, 200, 0, 255);

void BM_Contour(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            tovak::brakken::core::create_contour(Disc(), 0.0f, kColor, static_cast<int>(state.range(0))));
}

void BM_Reference(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tovak::brakken::core::create_contour_reference(Disc(), 0.0f, kColor, static_cast<int>(state.range(0))));
    }
}

void BM_Memcpy(benchmark::State& state)
{
    std::vector<uint32_t> copy(kSize * kSize);
    const uint32_t* source = Disc().GetBits();
    for (auto _ : state) {
        std::memcpy(copy.data(), source, copy.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

// Prints each width against the plain loops and the copy.
class RatioReporter : public MedianTimeReporter {
public:
    void PrintRatios() const
    {
        const double copy = median("BM_Memcpy");
        std::printf("\n%-6s %12s %12s %12s %14s\n", "width", "ours us", "loops us", "ours/loops", "ours/memcpy");
        for (int width : kWidths) {
            char ours_name[32], loops_name[32];
            std::snprintf(ours_name, sizeof(ours_name), "BM_Contour/%d", width);
            std::snprintf(loops_name, sizeof(loops_name), "BM_Reference/%d", width);
            const double ours = median(ours_name), loops = median(loops_name);
            std::printf("%-6d %12.1f %12.1f %12.3f %14.1f\n", width, ours, loops, loops > 0.0 ? ours / loops : 0.0,
                copy > 0.0 ? ours / copy : 0.0);
        }
        std::printf("\nGoal: ours/loops at most 0.20 at width 4 (medians).\n");
    }
};

} // namespace

int main(int argc, char** argv)
{
    for (int width : kWidths) {
        benchmark::RegisterBenchmark("BM_Contour", BM_Contour)
            ->Arg(width)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_Reference", BM_Reference)
            ->Arg(width)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_Memcpy", BM_Memcpy)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond);
    return RunWithRatios<RatioReporter>(argc, argv);
}
