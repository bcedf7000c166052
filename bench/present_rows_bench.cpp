// The copy of a frame's changed rows to the primary, which also finds the span of each row that
// changed (what goes on to the window): the wide copy (the widest the processor has, AVX-512 or
// AVX2, each row compared once) beside the plain one (compare, find the ends, copy), in turns, on the part of the 3-D
// main menu's frame its title stars change each frame (592 x 144 pixels of an 800 x 600 frame, copied into a 1024 x 768
// primary), and on the same part unchanged (only compared). Goals: the wide copy at most 0.9 x the plain one on the
// changed rows; on the still ones, where both only read, no slower (within 1.1 x).
#include "RunWithRatios.h"
#include "platform/DirectDrawRows.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using platform::dd::CopyDifferingBytesFunction;

constexpr size_t kFramePitch = 800 * 4, kPrimaryPitch = 1024 * 4;
constexpr size_t kRowBytes = 592 * 4;
constexpr int kRows = 144;

// A primary and the two pictures the frame shows by turns: stars of 8 x 24 pixels scattered over
// the part differ, a few in each row.
struct Rows {
    std::vector<uint8_t> primary = std::vector<uint8_t>(kPrimaryPitch * 768);
    std::vector<uint8_t> pictures[2]
        = {std::vector<uint8_t>(kFramePitch * 600), std::vector<uint8_t>(kFramePitch * 600)};
    int next = 0;
    Rows()
    {
        for (size_t i = 0; i < pictures[0].size(); ++i)
            pictures[0][i] = pictures[1][i] = static_cast<uint8_t>(i * 13 + 5);
        std::mt19937 random(2024);
        for (int star = 0; star < 300; ++star) {
            const size_t x = 112 + random() % 560, y = 84 + random() % 120;
            for (size_t row = y; row < y + 24; ++row)
                for (size_t column = x; column < x + 8; ++column)
                    pictures[1][row * kFramePitch + column * 4] ^= 0x55;
        }
    }
    // Copies the next picture's part (the same one again when `still`) as one frame does.
    size_t Copy(CopyDifferingBytesFunction copy, bool still)
    {
        if (!still)
            next ^= 1;
        const uint8_t* from = pictures[next].data() + 84 * kFramePitch + 112 * 4;
        uint8_t* to = primary.data() + 84 * kPrimaryPitch + 224 * 4;
        size_t spans = 0;
        for (int y = 0; y < kRows; ++y) {
            size_t first = 0, last = 0;
            if (copy(to + y * kPrimaryPitch, from + y * kFramePitch, kRowBytes, first, last))
                spans += last - first;
        }
        return spans;
    }
};

void Contest(benchmark::State& state, bool still)
{
    const CopyDifferingBytesFunction wide = platform::dd::WideCopyDifferingBytes();
    if (!wide) {
        state.SkipWithError("the processor lacks AVX2");
        return;
    }
    Rows wideRows, plainRows;
    wideRows.Copy(wide, false);
    plainRows.Copy(&platform::dd::CopyDifferingBytes, false);
    Bench::Contest(state,
        {{"wide", [&] { benchmark::DoNotOptimize(wideRows.Copy(wide, still)); }},
            {"plain", [&] { benchmark::DoNotOptimize(plainRows.Copy(&platform::dd::CopyDifferingBytes, still)); }}},
        {{"plain", still ? 1.1 : 0.9}});
}

void BM_ChangedStarRows(benchmark::State& state) { Contest(state, false); }
void BM_StillStarRows(benchmark::State& state) { Contest(state, true); }

BENCHMARK(BM_ChangedStarRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StillStarRows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
