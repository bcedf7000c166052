// Every pixel kernel table this processor runs against the one-pixel reference, over tables of
// row widths (around the vector widths and the 255 cap of a run), picture patterns, display
// layouts and destination offsets.
#include "engine/graphics/PixelKernels.h"

#include "engine/graphics/DrawForms.h"
#include "engine/graphics/NativeDisplay.h"
#include "engine/graphics/PixelRows.h"
#include "engine/graphics/SurfaceBlitKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace Engine;

namespace {

const int kWidths[] = {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 100, 255, 256, 257, 300, 517};

// Pictures of runs: each run one alpha class, its length drawn from `longest`; a pattern also
// says how the colours go (black now and then, for the colour runs).
struct Pattern {
    const char* mName;
    int mLongest; // the longest run
    bool mRandomAlpha; // any alpha, not runs
};
const Pattern kPatterns[] = {
    {"single pixels", 1, false},
    {"short runs", 5, false},
    {"runs around a vector", 40, false},
    {"runs past 255", 700, false},
    {"any alpha", 1, true},
};

std::vector<uint32_t> Picture(const Pattern& pattern, int width, int height, std::mt19937& random)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    int left = 0;
    uint32_t alpha = 255, colour = 0;
    for (uint32_t& p : pixels) {
        if (left-- <= 0) {
            left = static_cast<int>(random() % static_cast<uint32_t>(pattern.mLongest));
            uint32_t pick = random() % 3;
            alpha = pick == 0 ? 0 : pick == 1 ? 255 : 1 + random() % 254;
            colour = random() % 4 == 0 ? 0 : random() & 0xFFFFFF;
        }
        if (pattern.mRandomAlpha)
            alpha = random() % 4 == 0 ? 0 : random() % 3 == 0 ? 255 : random() & 0xFF;
        p = alpha << 24 | colour;
    }
    return pixels;
}

NativeDisplay DisplayOf(uint32_t red, uint32_t green, uint32_t blue, int bits)
{
    NativeDisplay d;
    d.SetPixelFormat(bits, red, green, blue);
    return d;
}

struct LayoutCase {
    const char* mName;
    NativeDisplay mDisplay;
};

std::vector<LayoutCase> Layouts()
{
    return {{"8-8-8", DisplayOf(0xFF0000, 0xFF00, 0xFF, 32)},
        {"8-8-8 blue high", DisplayOf(0xFF, 0xFF00, 0xFF0000, 32)}, {"5-6-5", DisplayOf(0xF800, 0x07E0, 0x001F, 16)},
        {"5-5-5", DisplayOf(0x7C00, 0x03E0, 0x001F, 16)}};
}

void ForEachTable(const std::function<void(const PixelKernels::Table&)>& check)
{
    int count = 0;
    const PixelKernels::Table* const* tables = PixelKernels::Available(count);
    ASSERT_GE(count, 1);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(tables[i]->mName);
        check(*tables[i]);
    }
}

std::string Where(const Pattern& pattern, int width, int height)
{
    return std::string(pattern.mName) + ", " + std::to_string(width) + " x " + std::to_string(height);
}

} // namespace

TEST(PixelKernelsTest, FormsAndFlagsEqualTheOnePixelForms)
{
    std::mt19937 random(7);
    std::vector<LayoutCase> layouts = Layouts();
    ForEachTable([&](const PixelKernels::Table& table) {
        for (const Pattern& pattern : kPatterns)
            for (int width : kWidths)
                for (int height : {1, 3}) {
                    SCOPED_TRACE(Where(pattern, width, height));
                    std::vector<uint32_t> bits = Picture(pattern, width, height, random);
                    size_t count = bits.size();
                    const LayoutCase& layout = layouts[random() % 2]; // the table's layouts are the 8-bit ones
                    std::vector<uint32_t> native(count), expectedNative(count);
                    std::vector<uint8_t> runs(count), expectedRuns(count);
                    DrawForms::AlphaFlags flags
                        = table.mBuild({bits.data(), width, height, &layout.mDisplay, native.data(), runs.data()});
                    DrawForms::AlphaFlags expected = DrawForms::BuildPlain(
                        {bits.data(), width, height, &layout.mDisplay, expectedNative.data(), expectedRuns.data()});
                    EXPECT_EQ(flags.mTransparent, expected.mTransparent);
                    EXPECT_EQ(flags.mTranslucent, expected.mTranslucent);
                    EXPECT_EQ(native, expectedNative) << layout.mName;
                    EXPECT_EQ(runs, expectedRuns);
                    // The runs alone, as an image without native values asks for them.
                    std::vector<uint8_t> runsAlone(count);
                    table.mBuild({bits.data(), width, height, nullptr, nullptr, runsAlone.data()});
                    EXPECT_EQ(runsAlone, expectedRuns);
                }
    });
}

TEST(PixelKernelsTest, EveryLayoutBuildsAsTheOnePixelForm)
{
    std::mt19937 random(11);
    for (const LayoutCase& layout : Layouts()) {
        SCOPED_TRACE(layout.mName);
        for (int width : {1, 17, 64, 300}) {
            std::vector<uint32_t> bits = Picture(kPatterns[4], width, 2, random);
            std::vector<uint32_t> native(bits.size()), expected(bits.size());
            std::vector<uint8_t> runs(bits.size()), expectedRuns(bits.size());
            DrawForms::Build({bits.data(), width, 2, &layout.mDisplay, native.data(), runs.data()});
            DrawForms::BuildPlain({bits.data(), width, 2, &layout.mDisplay, expected.data(), expectedRuns.data()});
            EXPECT_EQ(native, expected) << width;
            EXPECT_EQ(runs, expectedRuns) << width;
        }
    }
}

TEST(PixelKernelsTest, ColourRunsEqualTheOnePixelForm)
{
    std::mt19937 random(3);
    ForEachTable([&](const PixelKernels::Table& table) {
        for (const Pattern& pattern : kPatterns)
            for (int width : kWidths) {
                SCOPED_TRACE(Where(pattern, width, 2));
                std::vector<uint32_t> native = Picture(pattern, width, 2, random);
                std::vector<uint8_t> runs(native.size()), expected(native.size());
                table.mColorRuns(native.data(), width, 2, runs.data());
                DrawForms::BuildColorRunsPlain(native.data(), width, 2, expected.data());
                EXPECT_EQ(runs, expected);
            }
    });
}

// The blits onto a 32-bit surface: each table's copy, run walks and tinted rows against the
// plain table's, the source part and its place on the surface varied, the surface's spare bytes
// set.
TEST(PixelKernelsTest, CopiesAndRunWalksEqualTheOnePixelForms)
{
    std::mt19937 random(5);
    const NativeDisplay layout = DisplayOf(0xFF0000, 0xFF00, 0xFF, 32);
    constexpr int kSourceWidth = 300, kSourceHeight = 4, kPitch = 320;
    const PixelKernels::Tinted32 tints[] = {
        {nullptr, 0, nullptr, nullptr, 0, 0, 0, {255, 255, 255, 0}, 255, true},
        {nullptr, 0, nullptr, nullptr, 0, 0, 0, {12, 200, 255, 0}, 255, true},
        {nullptr, 0, nullptr, nullptr, 0, 0, 0, {100, 0, 37, 0}, 128, false},
        {nullptr, 0, nullptr, nullptr, 0, 0, 0, {1, 1, 1, 0}, 1, false},
        {nullptr, 0, nullptr, nullptr, 0, 0, 0, {0, 0, 0, 0}, 0, false},
    };
    ForEachTable([&](const PixelKernels::Table& table) {
        for (const Pattern& pattern : kPatterns) {
            std::vector<uint32_t> bits = Picture(pattern, kSourceWidth, kSourceHeight, random);
            std::vector<uint32_t> native(bits.size());
            std::vector<uint8_t> runs(bits.size());
            DrawForms::BuildPlain({bits.data(), kSourceWidth, kSourceHeight, &layout, native.data(), runs.data()});
            std::vector<uint8_t> indices(native.size());
            for (uint8_t& index : indices)
                index = static_cast<uint8_t>(random());
            std::vector<uint32_t> surface(static_cast<size_t>(kPitch) * kSourceHeight);
            for (uint32_t& p : surface)
                p = random();
            for (int width : kWidths) {
                if (width > kSourceWidth - 3)
                    continue;
                int from = static_cast<int>(random() % 3), to = static_cast<int>(random() % 8);
                SCOPED_TRACE(Where(pattern, width, kSourceHeight) + " from column " + std::to_string(from)
                    + " to column " + std::to_string(to));
                auto job = [&](std::vector<uint32_t>& dest) {
                    return PixelKernels::Rows32{dest.data() + to, kPitch, native.data() + from, runs.data() + from,
                        kSourceWidth, width, kSourceHeight};
                };
                std::vector<uint32_t> ours = surface, expected = surface;
                table.mCopy(job(ours));
                PixelKernels::Plain().mCopy(job(expected));
                EXPECT_EQ(ours, expected) << "copy";
                for (bool blend : {true, false}) {
                    ours = surface;
                    expected = surface;
                    table.mWalk(job(ours), blend);
                    PixelKernels::Plain().mWalk(job(expected), blend);
                    EXPECT_EQ(ours, expected) << (blend ? "walk, blending" : "walk, copying");
                }
                // Tinted, the factors at most the colour's alpha as a colour's are; the same
                // pixels through a palette of the row's first 256 values.
                for (const PixelKernels::Tinted32& tint : tints) {
                    auto tinted = [&](std::vector<uint32_t>& dest, bool indexed) {
                        PixelKernels::Tinted32 made = tint;
                        made.mDest = dest.data() + to;
                        made.mDestPitch = kPitch;
                        made.mNative = indexed ? native.data() : native.data() + from;
                        made.mIndices = indexed ? indices.data() + from : nullptr;
                        made.mSourcePitch = kSourceWidth;
                        made.mWidth = width;
                        made.mHeight = kSourceHeight;
                        return made;
                    };
                    for (bool indexed : {false, true}) {
                        ours = surface;
                        expected = surface;
                        table.mTinted(tinted(ours, indexed));
                        PixelKernels::Plain().mTinted(tinted(expected, indexed));
                        EXPECT_EQ(ours, expected) << "tinted, alpha " << tint.mAlpha << (indexed ? ", indexed" : "");
                    }
                }
            }
        }
    });
}

// The run walks onto 16-bit surfaces of both green widths: each table's against the plain
// table's, the source part and its place on the surface varied, every surface value possible.
TEST(PixelKernelsTest, SixteenBitRunWalksEqualTheOnePixelForm)
{
    std::mt19937 random(13);
    constexpr int kSourceWidth = 300, kSourceHeight = 3, kPitch = 312;
    for (const LayoutCase& layout : Layouts()) {
        if (layout.mDisplay.mRGBBits != 16)
            continue;
        SCOPED_TRACE(layout.mName);
        const bool green6 = layout.mDisplay.mGreenBits == 6;
        ForEachTable([&](const PixelKernels::Table& table) {
            for (const Pattern& pattern : kPatterns) {
                std::vector<uint32_t> bits = Picture(pattern, kSourceWidth, kSourceHeight, random);
                std::vector<uint32_t> native(bits.size());
                std::vector<uint8_t> runs(bits.size());
                DrawForms::BuildPlain(
                    {bits.data(), kSourceWidth, kSourceHeight, &layout.mDisplay, native.data(), runs.data()});
                std::vector<uint16_t> surface(static_cast<size_t>(kPitch) * kSourceHeight);
                for (uint16_t& p : surface)
                    p = static_cast<uint16_t>(random());
                for (int width : kWidths) {
                    if (width > kSourceWidth - 3)
                        continue;
                    int from = static_cast<int>(random() % 3), to = static_cast<int>(random() % 8);
                    SCOPED_TRACE(Where(pattern, width, kSourceHeight) + " from column " + std::to_string(from)
                        + " to column " + std::to_string(to));
                    auto job = [&](std::vector<uint16_t>& dest) {
                        return PixelKernels::Rows16{dest.data() + to, kPitch, native.data() + from, runs.data() + from,
                            kSourceWidth, width, kSourceHeight, green6};
                    };
                    for (bool blend : {true, false}) {
                        std::vector<uint16_t> ours = surface, expected = surface;
                        table.mWalk16(job(ours), blend);
                        PixelKernels::Plain().mWalk16(job(expected), blend);
                        EXPECT_EQ(ours, expected) << (blend ? "walk, blending" : "walk, copying");
                    }
                }
            }
        });
    }
}

// The plain 16-bit walk lays a pixel over the surface as the surface blit's one-pixel form does,
// for every surface value under pixels of every alpha.
TEST(PixelKernelsTest, SixteenBitBlendIsTheSurfaceBlendForm)
{
    for (bool green6 : {true, false}) {
        const SurfaceKernels::WhiteSpread white{green6 ? kSpread565 : kSpread555};
        std::vector<uint16_t> surface(65536), expected(65536);
        for (uint32_t alpha = 1; alpha < 255; alpha += 3) {
            // A translucent row of one run per 255 pixels, colours of every bit pattern.
            std::vector<uint32_t> native(65536);
            std::vector<uint8_t> runs(65536);
            for (uint32_t d = 0; d < 65536; ++d) {
                surface[d] = static_cast<uint16_t>(d);
                native[d] = alpha << 24 | ((d * 40503u) & 0xFFFFu);
                runs[d] = static_cast<uint8_t>(255 - d % 255);
                expected[d] = static_cast<uint16_t>(white.Blend(native[d], d));
            }
            PixelKernels::Plain().mWalk16(
                {surface.data(), 65536, native.data(), runs.data(), 65536, 65536, 1, green6}, true);
            ASSERT_EQ(surface, expected) << "alpha " << alpha << (green6 ? ", 5-6-5" : ", 5-5-5");
        }
    }
}

// The row form of a picture laid over a 16-bit surface against its one-pixel form, and that
// against the stretch's own pixel, for both green widths, every row width around the vector's
// and alphas of 0, 255 and between.
TEST(PixelKernelsTest, SixteenBitOverRowsEqualTheOnePixelForm)
{
    std::mt19937 random(17);
    const uint32_t layouts[][3] = {{0xF800, 0x07E0, 0x001F}, {0x7C00, 0x03E0, 0x001F}};
    for (const auto& mask : layouts) {
        const SurfaceKernels::WhiteChannels<SurfaceKernels::kChannels32> white{{mask[0], mask[1], mask[2]}};
        for (int width : kWidths) {
            std::vector<uint32_t> native(static_cast<size_t>(width));
            std::vector<uint16_t> surface(native.size()), expected(native.size());
            for (size_t i = 0; i < native.size(); ++i) {
                uint32_t pick = random() % 4, alpha = pick == 0 ? 0 : pick == 1 ? 255 : 1 + random() % 254;
                native[i] = alpha << 24 | (random() & 0xFFFF);
                surface[i] = static_cast<uint16_t>(random());
                expected[i] = PixelRows::Over16(native[i], surface[i], mask);
                uint32_t stretched = alpha == 0 ? surface[i]
                    : alpha == 255              ? white.Opaque(native[i], surface[i])
                                                : white.Blend(native[i], surface[i]);
                ASSERT_EQ(expected[i], static_cast<uint16_t>(stretched)) << std::hex << native[i] << " " << surface[i];
            }
            PixelRows::OverRow16(surface.data(), native.data(), native.size(), mask);
            EXPECT_EQ(surface, expected) << "width " << width << ", green mask " << std::hex << mask[1];
        }
    }
}

// The additive row onto a 16-bit surface against its one-pixel form, for both green widths and
// every row width around the vector's, black and bright sources among the others.
TEST(PixelKernelsTest, SixteenBitAddRowsEqualTheOnePixelForm)
{
    std::mt19937 random(19);
    const int layouts[][2][3] = {{{11, 5, 0}, {5, 6, 5}}, {{10, 5, 0}, {5, 5, 5}}};
    for (const auto& layout : layouts)
        for (int width : kWidths) {
            std::vector<uint32_t> native(static_cast<size_t>(width));
            std::vector<uint16_t> surface(native.size()), expected(native.size());
            for (size_t i = 0; i < native.size(); ++i) {
                uint32_t pick = random() % 4;
                uint32_t colour = pick == 0 ? 0 : pick == 1 ? 0xFFFF : random() & 0xFFFF;
                native[i] = (random() & 0xFF) << 24 | colour;
                surface[i] = static_cast<uint16_t>(random());
                expected[i] = PixelRows::Add16(native[i], surface[i], layout[0], layout[1]);
            }
            PixelRows::AddRow16(surface.data(), native.data(), native.size(), layout[0], layout[1]);
            EXPECT_EQ(surface, expected) << "width " << width << ", green bits " << layout[1][1];
        }
}

// The tinted row onto a 16-bit surface against the per-channel one-pixel form of the surface
// blit, for both green widths, tints from none to whole, every alpha and every row width
// around the vector's.
TEST(PixelKernelsTest, SixteenBitTintedRowsEqualThePerChannelForm)
{
    std::mt19937 random(23);
    const uint32_t layouts[][3] = {{0xF800, 0x07E0, 0x001F}, {0x7C00, 0x03E0, 0x001F}};
    const uint32_t tints[][4] = {{255, 255, 255, 255}, {0, 0, 0, 0}, {200, 10, 255, 128}, {31, 77, 254, 255}};
    for (const auto& mask : layouts)
        for (const auto& tint : tints) {
            const SurfaceKernels::PerChannel form{
                {mask[0], mask[1], mask[2]}, {tint[0], tint[1], tint[2]}, tint[3], tint[3] == 255};
            const PixelRows::Tint16 row{{mask[0], mask[1], mask[2]}, {mask[0] == 0xF800 ? 11 : 10, 5, 0},
                {tint[0], tint[1], tint[2]}, tint[3], tint[3] == 255};
            for (int width : {256, 1, 7, 8, 9, 17, 33}) {
                std::vector<uint32_t> native(static_cast<size_t>(width));
                std::vector<uint16_t> surface(native.size()), expected(native.size());
                for (size_t i = 0; i < native.size(); ++i) {
                    // Every alpha in the widest row, any other at random.
                    uint32_t alpha = width == 256 ? static_cast<uint32_t>(i) : random() & 0xFF;
                    native[i] = alpha << 24 | (random() & 0xFFFF);
                    surface[i] = static_cast<uint16_t>(random());
                    uint32_t want = alpha == 0 ? surface[i]
                        : alpha == 255         ? form.Opaque(native[i], surface[i])
                                               : form.Blend(native[i], surface[i]);
                    expected[i] = static_cast<uint16_t>(want);
                }
                PixelRows::TintedRow16(surface.data(), native.data(), native.size(), row);
                EXPECT_EQ(surface, expected)
                    << "width " << width << ", tint alpha " << tint[3] << ", green mask " << std::hex << mask[1];
            }
        }
}

// The additive rows and the tinted rows (one to one, and between pixels) of each table against
// the plain table's, on rows of every width around the vector widths, with black pixels among
// the sources, random spare bytes on the surface and tints from none to whole.
TEST(PixelKernelsTest, AdditiveAndTintedRowsEqualTheOnePixelForms)
{
    std::mt19937 random(9);
    constexpr int kSourceWidth = 520, kRows = 3, kPitch = 540;
    const PixelKernels::AddFactors factors[]
        = {{{256, 256, 256, 0}}, {{0, 0, 0, 0}}, {{255, 1, 128, 0}}, {{37, 200, 256, 0}}};
    const PixelKernels::OverTint tints[] = {{255, {1, 1, 1, 0}, false}, {0, {256, 256, 256, 0}, false},
        {128, {201, 101, 51, 0}, true}, {255, {256, 256, 256, 0}, true}, {1, {17, 256, 1, 0}, false}};
    const PixelKernels::ShiftWeights shifts[]
        = {{{65533, 1, 1, 0}}, {{16383, 16383, 16383, 16383}}, {{1, 0, 65533, 1}}, {{30000, 2767, 29000, 3768}}};
    ForEachTable([&](const PixelKernels::Table& table) {
        for (const Pattern& pattern : kPatterns) {
            // The source also through a palette: each pixel given an index of its own or one
            // shared with the same colour, the palette's entries.
            std::vector<uint32_t> source = Picture(pattern, kSourceWidth, kRows, random);
            std::vector<uint32_t> palette;
            std::vector<uint8_t> indices;
            for (uint32_t& p : source) {
                if (palette.size() == 256)
                    p = palette[random() % 256];
                auto at = std::find(palette.begin(), palette.end(), p);
                if (at == palette.end())
                    at = palette.insert(palette.end(), p);
                indices.push_back(static_cast<uint8_t>(at - palette.begin()));
            }
            palette.resize(256);
            std::vector<uint32_t> surface(static_cast<size_t>(kPitch) * kRows);
            for (uint32_t& p : surface)
                p = random();
            for (int width : kWidths) {
                int from = static_cast<int>(random() % 3), to = static_cast<int>(random() % 8);
                SCOPED_TRACE(Where(pattern, width, kRows) + " from column " + std::to_string(from) + " to column "
                    + std::to_string(to));
                for (const PixelKernels::AddFactors& f : factors) {
                    auto job = [&](std::vector<uint32_t>& dest) {
                        return PixelKernels::Rows32{
                            dest.data() + to, kPitch, source.data() + from, nullptr, kSourceWidth, width, kRows};
                    };
                    std::vector<uint32_t> ours = surface, expected = surface;
                    table.mAdd(job(ours), f);
                    PixelKernels::Plain().mAdd(job(expected), f);
                    EXPECT_EQ(ours, expected)
                        << "add, factors " << f.mByte[0] << " " << f.mByte[1] << " " << f.mByte[2];
                    // The same pixels through a palette: each index picks the source pixel it stands for.
                    auto indexed = [&](std::vector<uint32_t>& dest) {
                        return PixelKernels::Indexed32{dest.data() + to, kPitch, indices.data() + from, palette.data(),
                            kSourceWidth, width, kRows};
                    };
                    ours = surface;
                    table.mAddIndexed(indexed(ours), f);
                    EXPECT_EQ(ours, expected)
                        << "add through a palette, factors " << f.mByte[0] << " " << f.mByte[1] << " " << f.mByte[2];
                }
                for (const PixelKernels::OverTint& t : tints) {
                    std::vector<uint32_t> ours = surface, expected = surface;
                    table.mTintedOver(ours.data() + to, source.data() + from, width, t);
                    PixelKernels::Plain().mTintedOver(expected.data() + to, source.data() + from, width, t);
                    EXPECT_EQ(ours, expected) << "tinted over, alpha " << t.mAlpha << (t.mRedLow ? ", red low" : "");
                    // Between pixels: the next source row below, weights from one corner alone
                    // to spread over all four.
                    for (const PixelKernels::ShiftWeights& w : shifts) {
                        ours = surface;
                        expected = surface;
                        const uint32_t* top = source.data() + from;
                        table.mTintedOverShifted(ours.data() + to, top, top + kSourceWidth, width, w, t);
                        PixelKernels::Plain().mTintedOverShifted(
                            expected.data() + to, top, top + kSourceWidth, width, w, t);
                        EXPECT_EQ(ours, expected) << "tinted between pixels, alpha " << t.mAlpha << ", weights "
                                                  << w.mW[0] << " " << w.mW[1] << " " << w.mW[2] << " " << w.mW[3];
                    }
                }
            }
        }
    });
}

namespace {

// Fills of `Pixel` at every offset within a vector, for each length: the count of the value
// written and nothing around it changed.
template <typename Pixel>
void ExpectFillsWriteTheirCountAlone(const std::vector<size_t>& lengths, std::initializer_list<Pixel> values)
{
    constexpr Pixel kAround = static_cast<Pixel>(0xA5C3A5C3u);
    for (Pixel value : values)
        for (size_t length : lengths)
            for (size_t offset = 0; offset < 16 / sizeof(Pixel); ++offset) {
                std::vector<Pixel> pixels(length + 2 * 16, kAround);
                PixelRows::Fill(pixels.data() + 16 + offset, length, value);
                std::vector<Pixel> expected(pixels.size(), kAround);
                std::fill_n(expected.begin() + 16 + static_cast<ptrdiff_t>(offset), length, value);
                ASSERT_EQ(pixels, expected) << sizeof(Pixel) * 8 << "-bit value " << std::hex << uint32_t(value)
                                            << std::dec << ", length " << length << ", offset " << offset;
            }
}

} // namespace

// Fills of every length around the vector's and around the change to the processor's string
// store for long runs (16- and 32-bit), of a value whose bytes differ and of one of equal bytes.
TEST(PixelKernelsTest, FillsWriteTheirCountAndNothingAround)
{
    std::vector<size_t> lengths(std::begin(kWidths), std::end(kWidths));
    for (size_t longRun : {8192u, 16384u})
        for (size_t length : {longRun - 1, longRun, longRun + 1})
            lengths.push_back(length);
    lengths.push_back(800 * 600 + 3);
    ExpectFillsWriteTheirCountAlone<uint32_t>(lengths, {0x00123456u, 0xFF204060u, 0x7F7F7F7Fu});
    ExpectFillsWriteTheirCountAlone<uint16_t>(lengths, {uint16_t(0x1234), uint16_t(0xF81F), uint16_t(0x4242)});
}
