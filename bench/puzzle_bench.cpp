// Cutting a 600 x 500 puzzle mask of 100 pieces (PieceBuilder::build, with the pieces' pictures
// and shadows), beside one pass that labels the same mask's regions by the same rule (4-connected
// areas of one colour, alpha 0 counting as opaque) without making anything.
#include "RunWithRatios.h"
#include "engine/graphics/MemoryImage.h"
#include "library/ui/XmlFile.h"
#include "puzzle/Piece.h"
#include "puzzle/PieceBuilder.h"
#include "puzzle/Puzzle.h"
#include "puzzle/PuzzleSettings.h"
#include "tests/support/minigames/TestPictures.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 600, kHeight = 500;

// 10 x 10 pieces of 60 x 50 whose sides wave, so that the regions are not boxes; each its own
// colour, every fifth with alpha 0. The picture is noise.
struct Fixture {
    minigametest::TestPictures pictures;
    uint32_t* mask;
    Fixture()
    {
        Engine::MemoryImage& mask_picture = pictures.add("mask", kWidth, kHeight, 0);
        mask = mask_picture.GetBits();
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int column = std::min(9, std::max(0, (x + static_cast<int>(6.0 * std::sin(y * 0.11))) / 60));
                const uint32_t piece = static_cast<uint32_t>(y / 50 * 10 + column);
                const uint32_t alpha = piece % 5 == 0 ? 0u : 0xFFu;
                mask[x + kWidth * y] = alpha << 24 | (piece * 2 + 20) << 16 | (piece * 37 % 256) << 8 | 0x40;
            }
        }
        mask_picture.OnBitsChanged();
        Engine::MemoryImage& picture = pictures.add("picture", kWidth, kHeight, 0);
        uint32_t* bits = picture.GetBits();
        for (int i = 0; i < kWidth * kHeight; ++i)
            bits[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
        picture.OnBitsChanged();
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

// The yardstick: each pixel labelled once by a fill from the first unlabelled pixel in scan order.
int label_regions(const uint32_t* mask, std::vector<int>& labels, std::vector<int>& stack)
{
    auto colour = [](uint32_t pixel) { return (pixel >> 24) == 0 ? pixel | 0xFF000000u : pixel; };
    std::fill(labels.begin(), labels.end(), -1);
    int count = 0;
    for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < kHeight; ++y) {
            if (labels[x + kWidth * y] != -1)
                continue;
            const uint32_t c = colour(mask[x + kWidth * y]);
            labels[x + kWidth * y] = count;
            stack.assign(1, x + kWidth * y);
            while (!stack.empty()) {
                const int i = stack.back();
                stack.pop_back();
                const int px = i % kWidth, py = i / kWidth;
                const int neighbours[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
                for (const auto& n : neighbours) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= kWidth || n[1] >= kHeight)
                        continue;
                    const int j = n[0] + kWidth * n[1];
                    if (labels[j] == -1 && colour(mask[j]) == c) {
                        labels[j] = count;
                        stack.push_back(j);
                    }
                }
            }
            ++count;
        }
    }
    return count;
}

// The cut beside the labelling (goal: within 3 x); both must find the 100 pieces.
void BM_PieceBuilder(benchmark::State& state)
{
    const uint32_t* mask = fixture().mask;
    tovak::puzzle::Puzzle game;
    tovak::puzzle::PuzzleSettings settings(tovak::ui::XmlFile(), "board", {}, {});
    settings.m_image_fname = "picture";
    settings.m_mask_fname = "mask";
    settings.m_shadow_alpha = 128;
    std::vector<int> labels(kWidth * kHeight), stack;
    if (tovak::puzzle::PieceBuilder::build(game, settings).size() != 100) {
        state.SkipWithError("the mask did not give 100 pieces");
        return;
    }
    if (label_regions(mask, labels, stack) != 100) {
        state.SkipWithError("the labelling did not find 100 regions");
        return;
    }
    auto cut = [&] {
        const auto made = tovak::puzzle::PieceBuilder::build(game, settings);
        benchmark::DoNotOptimize(made.data());
    };
    auto label = [&] {
        benchmark::DoNotOptimize(label_regions(mask, labels, stack));
        benchmark::DoNotOptimize(labels.data());
    };
    Bench::Contest(state, {{"cut", cut}, {"label", label}}, {{"label", 3.0}});
}
BENCHMARK(BM_PieceBuilder)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
