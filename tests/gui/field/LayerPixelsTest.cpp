// The kept pixels put back: left out of a part the caller covers, the rest goes back as the whole
// put would, and the covered part keeps what the picture held.
#include "gui/field/LayerPixels.h"

#include "engine/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using tovak::brakken::gui::LayerPixels;

constexpr int kWidth = 40, kHeight = 30;

// The shift binds tighter than the or, so the computed number fills the lower 24 bits and the top
// byte stays 0xFF. The unsigned product may wrap. The same seed gives the same picture, which lets
// two images start out equal.
void fill(Engine::MemoryImage& image, uint32_t seed)
{
    uint32_t* bits = image.GetBits();
    for (int i = 0; i < kWidth * kHeight; ++i)
        bits[i] = 0xFF000000u | (static_cast<uint32_t>(i) * 2654435761u + seed) >> 8;
    // The bits were written through the raw pointer, so the image has to be told.
    image.OnBitsChanged();
}

// Returns a copy, so a later put() into the image does not change what it is compared with.
std::vector<uint32_t> pixels_of(Engine::MemoryImage& image)
{
    return {image.GetBits(), image.GetBits() + kWidth * kHeight};
}

TEST(LayerPixelsTest, APutLeavingACoveredPartOutPutsBackEverythingElse)
{
    struct Case {
        const char* name;
        Engine::Rect taken, covered;
    };
    // Rectangles are x, y, width and height. In the third case the copy spans x 4 to 33 and y 3 to
    // 22, while the covered part starts at (20, 15) and runs past the image, so x 20 to 33 and y
    // 15 to 22 are left out. In the last case nothing is put back, yet put() must return true.
    const Case cases[] = {
        {"a band across", {0, 0, kWidth, kHeight}, {0, 20, kWidth, 10}},
        {"inside", {0, 0, kWidth, kHeight}, {5, 6, 10, 7}},
        {"over an edge of the copy", {4, 3, 30, 20}, {20, 15, 40, 40}},
        {"outside the copy", {0, 0, 20, 10}, {25, 15, 5, 5}},
        {"the whole copy", {4, 3, 30, 20}, {0, 0, kWidth, kHeight}},
    };
    for (const Case& c : cases) {
        Engine::MemoryImage left_out, whole;
        for (Engine::MemoryImage* image : {&left_out, &whole}) {
            image->Create(kWidth, kHeight);
            fill(*image, 1);
        }
        LayerPixels kept_left_out, kept_whole;
        ASSERT_TRUE(kept_left_out.take(left_out, c.taken)) << c.name;
        ASSERT_TRUE(kept_whole.take(whole, c.taken)) << c.name;
        fill(left_out, 7);
        fill(whole, 7);
        // Both images were just filled with the same seed, so the pixels of one stand for both.
        const std::vector<uint32_t> scribbled = pixels_of(whole);
        ASSERT_TRUE(kept_left_out.put(left_out, false, c.covered)) << c.name;
        ASSERT_TRUE(kept_whole.put(whole)) << c.name;
        const std::vector<uint32_t> put_left_out = pixels_of(left_out), put_whole = pixels_of(whole);
        long differing = 0, covered_put = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = static_cast<size_t>(y * kWidth + x);
                // Right and bottom edges are outside: the band at y 20, 10 high, covers rows 20 to
                // 29.
                const bool covered = x >= c.covered.mX && x < c.covered.mX + c.covered.mWidth && y >= c.covered.mY
                    && y < c.covered.mY + c.covered.mHeight;
                if (covered)
                    covered_put += put_left_out[i] != scribbled[i] ? 1 : 0;
                else
                    differing += put_left_out[i] != put_whole[i] ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << c.name << ": outside the covered part, as the whole put";
        EXPECT_EQ(covered_put, 0) << c.name << ": the covered part left alone";
        EXPECT_NE(put_whole, scribbled) << c.name << ": the whole put put something back";
    }
}

} // namespace
