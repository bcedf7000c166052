// The software device's row blends and fills written several pixels at a time against the
// one-pixel formulas, on rows of every length up to a few blocks and alphas at and next to their
// ends.
#include "platform/Direct3DBlend.h"
#include "platform/Direct3DBlendWide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace platform::dd;

namespace {

std::vector<uint32_t> Sources(std::mt19937& random, int count)
{
    static const uint32_t kAlphas[] = {0, 1, 2, 127, 128, 253, 254, 255};
    std::vector<uint32_t> sources(static_cast<size_t>(count));
    for (uint32_t& s : sources) {
        const uint32_t alpha = random() % 2 ? kAlphas[random() % std::size(kAlphas)] : random() % 256;
        s = alpha << 24 | (random() % 4 == 0 ? 0xFFFFFFu : random() & 0xFFFFFFu);
    }
    return sources;
}

TEST(Direct3DBlendRows, SpansGiveThePixelsOfTheOnePixelFormulas)
{
    std::mt19937 random(5);
    for (int count = 0; count <= 19; ++count) {
        SCOPED_TRACE(testing::Message() << count << " pixels");
        const std::vector<uint32_t> sources = Sources(random, count);
        std::vector<uint32_t> row(static_cast<size_t>(count) + 1);
        for (uint32_t& d : row)
            d = static_cast<uint32_t>(random());
        // The pixel past the row stays as it is.
        std::vector<uint32_t> blended = row, copied = row, added = row, darkened = row, expectedBlend = row,
                              expectedCopy = row, expectedAdd = row, expectedDark = row;
        for (int i = 0; i < count; ++i) {
            const size_t k = static_cast<size_t>(i);
            expectedBlend[k] = blend::AlphaInvAlpha(sources[k], row[k]);
            expectedCopy[k] = sources[k] & blend::kRgb;
            expectedAdd[k] = blend::AlphaOne(sources[k], row[k]);
            expectedDark[k] = blend::ZeroSrcColor(sources[k], row[k]);
        }
        blend::AlphaInvAlphaSpan(blended.data(), sources.data(), count);
        blend::CopyRgb(copied.data(), sources.data(), count);
        blend::AlphaOneSpan(added.data(), sources.data(), count);
        blend::ZeroSrcColorSpan(darkened.data(), sources.data(), count);
        EXPECT_EQ(blended, expectedBlend);
        EXPECT_EQ(copied, expectedCopy);
        EXPECT_EQ(added, expectedAdd);
        EXPECT_EQ(darkened, expectedDark);
    }
}

// Every channel value of the source over every channel value of the pixel: the modulating
// span's products and division against the one-pixel formula.
TEST(Direct3DBlendRows, ModulatingSpansGiveEveryPairOfChannels)
{
    std::vector<uint32_t> sources, pixels;
    for (uint32_t s = 0; s < 256; ++s)
        for (uint32_t d = 0; d < 256; ++d) {
            sources.push_back(d << 24 | s << 16 | (255 - s) << 8 | (s * 7 & 0xFFu));
            pixels.push_back(s << 24 | d << 16 | d << 8 | (255 - d));
        }
    std::vector<uint32_t> row = pixels, expected(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        expected[i] = blend::ZeroSrcColor(sources[i], pixels[i]);
    blend::ZeroSrcColorSpan(row.data(), sources.data(), static_cast<int>(row.size()));
    EXPECT_EQ(row, expected);
}

// Every channel value under every alpha, over pixels dark and bright: the additive span's
// division and saturation against the one-pixel formula.
TEST(Direct3DBlendRows, AdditiveSpansGiveEveryChannelUnderEveryAlpha)
{
    std::vector<uint32_t> sources;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c < 256; ++c)
            sources.push_back(a << 24 | c << 16 | (255 - c) << 8 | (c * 7 & 0xFFu));
    for (const uint32_t pixel : {0x00000000u, 0xFF102030u, 0x00FFFFFFu, 0x7F808080u}) {
        std::vector<uint32_t> row(sources.size(), pixel), expected(sources.size());
        for (size_t i = 0; i < sources.size(); ++i)
            expected[i] = blend::AlphaOne(sources[i], pixel);
        blend::AlphaOneSpan(row.data(), sources.data(), static_cast<int>(row.size()));
        EXPECT_EQ(row, expected) << std::hex << pixel;
    }
}

TEST(Direct3DBlendRows, FillsGiveThePixelsOfTheOnePixelFormula)
{
    std::mt19937 random(7);
    for (int count = 0; count <= 19; ++count) {
        for (const uint32_t colour : {0x00FFFFFFu, 0x01FF8000u, 0x80123456u, 0xFEFFFFFFu, 0xFF00FF00u}) {
            SCOPED_TRACE(testing::Message() << count << " pixels of " << std::hex << colour);
            std::vector<uint32_t> row(static_cast<size_t>(count) + 1);
            for (uint32_t& d : row)
                d = static_cast<uint32_t>(random());
            std::vector<uint32_t> expected = row;
            // A clear colour leaves the row as it is.
            for (int i = 0; i < count && (colour >> 24) != 0; ++i)
                expected[static_cast<size_t>(i)] = blend::AlphaInvAlpha(colour, row[static_cast<size_t>(i)]);
            blend::AlphaInvAlphaFill(row.data(), count, colour);
            EXPECT_EQ(row, expected);
        }
    }
}

// Texels in blocks of eight, each wholly opaque, wholly clear or mixed, over pixels whose spare
// bytes are set: the row blend against the rule of blocks (from the row's start: opaque ones
// copied, clear ones left, the others and the last few pixels blended one by one).
TEST(Direct3DBlendRows, TexelBlocksFollowTheRuleOfBlocks)
{
    std::mt19937 random(11);
    std::vector<blend::TexelsRow> forms = {&blend::AlphaInvAlphaTexels, blend::AlphaInvAlphaTexelsRow()};
    if (blend::TexelsRow wide = WideAlphaInvAlphaTexels())
        forms.push_back(wide);
    for (int count = 0; count <= 43; ++count) {
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(testing::Message() << count << " pixels, round " << round);
            std::vector<uint32_t> sources = Sources(random, count);
            for (int block = 0; block * 8 < count; ++block) {
                const uint32_t kind = random() % 3;
                for (int i = block * 8; i < std::min(count, block * 8 + 8) && kind != 2; ++i)
                    sources[static_cast<size_t>(i)]
                        = (sources[static_cast<size_t>(i)] & blend::kRgb) | (kind == 0 ? 0xFF000000u : 0u);
            }
            std::vector<uint32_t> row(static_cast<size_t>(count) + 1);
            for (uint32_t& d : row)
                d = static_cast<uint32_t>(random());
            std::vector<uint32_t> expected = row;
            int i = 0;
            for (; i + 8 <= count; i += 8) {
                uint32_t all = 0xFFFFFFFFu, any = 0;
                for (int k = i; k < i + 8; ++k) {
                    all &= sources[static_cast<size_t>(k)];
                    any |= sources[static_cast<size_t>(k)];
                }
                for (int k = i; k < i + 8; ++k) {
                    const size_t at = static_cast<size_t>(k);
                    if ((all >> 24) == 255)
                        expected[at] = sources[at] & blend::kRgb;
                    else if ((any >> 24) != 0)
                        expected[at] = blend::AlphaInvAlpha(sources[at], row[at]);
                }
            }
            for (; i < count; ++i)
                expected[static_cast<size_t>(i)]
                    = blend::AlphaInvAlpha(sources[static_cast<size_t>(i)], row[static_cast<size_t>(i)]);
            for (blend::TexelsRow form : forms) {
                std::vector<uint32_t> blended = row;
                form(blended.data(), sources.data(), count);
                EXPECT_EQ(blended, expected);
            }
        }
    }
}

} // namespace
