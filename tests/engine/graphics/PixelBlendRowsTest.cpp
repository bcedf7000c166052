// The memory image's row forms of an untinted sprite over an opaque picture, each this processor
// runs (the chosen one is also drawn through the blits' tests), against the one-pixel blend.
#include "engine/graphics/PixelBlendRows.h"

#include "engine/graphics/DrawForms.h"
#include "engine/graphics/PixelBlendSse2.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace Engine;

TEST(PixelBlendRowsTest, EveryRowFormGivesTheOnePixelBlend)
{
    std::vector<std::pair<std::string, PixelBlend::OverOpaqueRowsForm>> forms
        = {{"SSE2", PixelBlend::BlendOverOpaqueRows}};
    if (PixelBlend::WideOverOpaqueRows())
        forms.emplace_back("wide", PixelBlend::WideOverOpaqueRows());
    std::mt19937 random(29);
    constexpr int kSourceWidth = 90, kHeight = 3, kPitch = 100;
    for (const auto& [name, form] : forms) {
        SCOPED_TRACE(name);
        // Runs of one class, of any alpha (a rim's) or one by one; parts of every width around the
        // vectors', from columns where a run reaches in from the left or on past the part.
        for (int longest : {1, 6, 40}) {
            std::vector<uint32_t> src(static_cast<size_t>(kSourceWidth) * kHeight);
            int left = 0;
            uint32_t kind = 0;
            for (uint32_t& p : src) {
                if (left-- <= 0) {
                    left = static_cast<int>(random() % static_cast<uint32_t>(longest));
                    kind = random() % 3;
                }
                uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() & 0xFF;
                p = alpha << 24 | (random() & 0xFFFFFF);
            }
            std::vector<uint8_t> runs(src.size());
            DrawForms::BuildPlain({src.data(), kSourceWidth, kHeight, nullptr, nullptr, runs.data()});
            for (int width : {1, 3, 4, 5, 15, 16, 17, 31, 33, 64, 80}) {
                const int from = static_cast<int>(random() % static_cast<uint32_t>(kSourceWidth - width + 1));
                const int to = static_cast<int>(random() % static_cast<uint32_t>(kPitch - width + 1));
                std::vector<uint32_t> dst(static_cast<size_t>(kPitch) * kHeight), expected;
                for (uint32_t& d : dst)
                    d = 0xFF000000u | (random() & 0xFFFFFF);
                expected = dst;
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < width; ++x) {
                        uint32_t s = src[static_cast<size_t>(y * kSourceWidth + from + x)];
                        uint32_t& d = expected[static_cast<size_t>(y * kPitch + to + x)];
                        d = s >> 24 == 0 ? d : s >> 24 == 255 ? s : PixelBlend::BlendOverOpaque(s, d);
                    }
                form(src.data() + from, kSourceWidth, runs.data() + from, dst.data() + to, kPitch, width, kHeight);
                EXPECT_EQ(dst, expected) << "runs up to " << longest << ", " << width << " wide from column " << from
                                         << " to " << to;
            }
        }
    }
}
