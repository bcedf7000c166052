// Every form of the opaque copy this processor runs against the plain pixel kernels' copy, over
// row widths around the vector widths and the groups of vectors, destination offsets that put
// the rows at every alignment, and a surface with room around the rows: nothing outside them
// may change.
#include "engine/graphics/OpaqueCopy.h"

#include "engine/graphics/PixelKernels.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace Engine;

namespace {

TEST(OpaqueCopyTest, EveryFormCopiesAsThePlainKernelDoes)
{
    constexpr int kSourceWidth = 300, kHeight = 3, kPitch = 320;
    const int widths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 40, 48, 56, 63, 64, 65, 72, 96, 127, 128,
        129, 200, 255, 256, 257, 300};
    std::mt19937 random(5);
    std::vector<uint32_t> native(static_cast<size_t>(kSourceWidth) * kHeight);
    for (uint32_t& p : native)
        p = random();
    std::vector<uint32_t> surface(static_cast<size_t>(kPitch) * (kHeight + 1));
    for (uint32_t& p : surface)
        p = random();
    int count = 0;
    const OpaqueCopy::Rows* forms = OpaqueCopy::Available(count);
    ASSERT_GE(count, 1);
    for (int form = 0; form < count; ++form) {
        for (int width : widths) {
            for (int to : {0, 1, 3, 4, 7, 16}) {
                int from = kSourceWidth - width < 2 ? 0 : width % 3;
                SCOPED_TRACE("form " + std::to_string(form) + ", " + std::to_string(width) + " pixels from column "
                    + std::to_string(from) + " to column " + std::to_string(to));
                // The rows start one row down: the row above and the one below stay as they were.
                auto job = [&](std::vector<uint32_t>& dest) {
                    return PixelKernels::Rows32{dest.data() + kPitch + to, kPitch, native.data() + from, nullptr,
                        kSourceWidth, width, kHeight - 1};
                };
                std::vector<uint32_t> ours = surface, expected = surface;
                forms[form](job(ours));
                PixelKernels::Plain().mCopy(job(expected));
                ASSERT_EQ(ours, expected);
            }
        }
    }
}

} // namespace
