// The outline of a 256 x 256 picture holding an opaque disc of radius 100, band widths 4 and 16:
// the shipped form beside the plain loops over every opaque pixel's neighbourhood and beside a
// memcpy of the source's pixels, in turns within each repetition.
#include "ContourReference.h"
#include "Core/Contour.h"
#include "RunWithRatios.h"
#include "engine/graphics/MemoryImage.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 256;
constexpr int kRadius = 100;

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

// The shipped form beside the plain loops and a memcpy of the source's pixels, in turns (goal:
// at most 0.20 of the plain loops' time at width 4).
void BM_Contour(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    std::vector<uint32_t> copy(kSize * kSize);
    const uint32_t* source = Disc().GetBits();
    std::vector<Bench::Goal> goals;
    if (width == 4)
        goals.push_back({"loops", 0.20});
    Bench::Contest(state,
        {{"ours", [&] { benchmark::DoNotOptimize(tovak::brakken::core::create_contour(Disc(), 0.0f, kColor, width)); }},
            {"loops",
                [&] {
                    benchmark::DoNotOptimize(
                        tovak::brakken::core::create_contour_reference(Disc(), 0.0f, kColor, width));
                }},
            {"memcpy",
                [&] {
                    std::memcpy(copy.data(), source, copy.size() * sizeof(uint32_t));
                    benchmark::DoNotOptimize(copy.data());
                }}},
        goals);
}

BENCHMARK(BM_Contour)->ArgName("width")->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
