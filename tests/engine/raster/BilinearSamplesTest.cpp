// The filtered samples taken many at a time (four in SSE2 registers, a list or a span in AVX2 ones)
// against the one-sample fetch, over spans that run inside the texture, across its edges and
// outside it.
#include "engine/raster/BilinearSamples.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Engine::Raster::FetchBilinear;
using Engine::Raster::TexelSource;

// 7 x 5 texels of every alpha from clear to opaque, colours unlike their neighbours'.
std::vector<uint32_t> SampleTexels()
{
    std::vector<uint32_t> texels(35);
    for (uint32_t i = 0; i < texels.size(); ++i)
        texels[i] = ((i * 53u) & 0xFFu) << 24 | ((i * 97u + 11u) & 0xFFu) << 16 | ((i * 31u + 7u) & 0xFFu) << 8
            | ((i * 199u) & 0xFFu);
    texels[3] = 0xFFFFFFFF;
    texels[10] = 0;
    return texels;
}

// The sample texels with the squares of the first three rows made opaque, so that eights of
// samples there come out opaque enough to be written in place.
std::vector<uint32_t> OpaqueTopTexels()
{
    std::vector<uint32_t> texels = SampleTexels();
    for (size_t i = 0; i < 21; ++i)
        texels[i] |= 0xFF000000u;
    return texels;
}

struct Span {
    const char* name;
    int32_t u, v, du, dv;
    int n;
};

const Span kSpans[] = {
    {"inside, turned", 0x10000, 0x8000, 0x0E000, 0x02E00, 6},
    {"from outside to outside", -0x30000, 0x20000, 0x0C000, -0x01000, 40},
    {"along the last row and past it", 0x0, 0x40000, 0x04000, 0x00800, 37},
    {"along the last column", 0x5C000, -0x10000, 0x00001, 0x01800, 43},
    {"backward and up", 0x70000, 0x50000, -0x0B000, -0x07000, 17},
    {"far outside, wrapping", 0x7FFF0000, 0x10000, 0x20000000, 0x100, 12},
    {"one sample", 0x28000, 0x18000, 0, 0, 1},
    {"inside up to the last square, the rest of the eight beyond", 0x30000, 0x10000, 0x10000, 0, 3},
    {"64 samples, slowly across", -0x8000, 0x8000, 0x01C00, 0x00C00, 64},
    {"along the opaque rows, then down out of them", 0x0, 0x4000, 0x00C00, 0x00900, 61},
};

TexelSource Source(const std::vector<uint32_t>& texels)
{
    TexelSource source;
    source.bits = texels.data();
    source.width = 7;
    source.height = 5;
    return source;
}

uint32_t Expected(const TexelSource& source, const Span& s, int k)
{
    const uint32_t step = static_cast<uint32_t>(k);
    return FetchBilinear(source, static_cast<int32_t>(static_cast<uint32_t>(s.u) + step * uint32_t(s.du)),
        static_cast<int32_t>(static_cast<uint32_t>(s.v) + step * uint32_t(s.dv)));
}

TEST(BilinearSamples, ManyAtATimeEqualOneAtATime)
{
    const std::vector<uint32_t> texels = SampleTexels();
    const TexelSource source = Source(texels);
    auto expected = [&](const Span& s, int k) { return Expected(source, s, k); };
    const auto wide = Engine::Raster::WideBilinearList();
    for (const Span& s : kSpans) {
        SCOPED_TRACE(s.name);
#if defined(__SSE2__)
        for (int k = 0; k + 4 <= s.n; k += 4) {
            auto lane = [&](int j) {
                return static_cast<int32_t>(static_cast<uint32_t>(s.u) + uint32_t(k + j) * uint32_t(s.du));
            };
            auto laneV = [&](int j) {
                return static_cast<int32_t>(static_cast<uint32_t>(s.v) + uint32_t(k + j) * uint32_t(s.dv));
            };
            alignas(16) uint32_t four[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(four),
                Engine::Raster::FetchBilinear4(source, _mm_setr_epi32(lane(0), lane(1), lane(2), lane(3)),
                    _mm_setr_epi32(laneV(0), laneV(1), laneV(2), laneV(3))));
            for (int j = 0; j < 4; ++j)
                EXPECT_EQ(four[j], expected(s, k + j)) << "sample " << k + j;
        }
#endif
        if (!wide)
            continue;
        // The span's coordinates as a list, with room past its end holding coordinates far outside.
        const size_t room = static_cast<size_t>((s.n + 7) / 8 * 8);
        std::vector<int32_t> u(room, INT32_MIN), v(room, INT32_MIN);
        for (int k = 0; k < s.n; ++k) {
            u[size_t(k)] = static_cast<int32_t>(static_cast<uint32_t>(s.u) + uint32_t(k) * uint32_t(s.du));
            v[size_t(k)] = static_cast<int32_t>(static_cast<uint32_t>(s.v) + uint32_t(k) * uint32_t(s.dv));
        }
        std::vector<uint32_t> out(room);
        wide(source, u.data(), v.data(), s.n, out.data());
        for (int k = 0; k < s.n; ++k)
            EXPECT_EQ(out[static_cast<size_t>(k)], expected(s, k)) << "wide sample " << k;
    }
}

// A span sampled in place: each eight from the first whose samples are all opaque enough goes to
// the pixels as opaque pixels and leaves its samples clear, the rest go to the samples; pixels
// past the span, and those of the other eights, stay as they were.
TEST(BilinearSamples, SpanWritesItsOpaqueEightsAndHandsOverTheRest)
{
    const auto span = Engine::Raster::WideBilinearSpan();
    if (!span)
        GTEST_SKIP() << "no AVX2";
    for (bool opaqueTop : {false, true}) {
        const std::vector<uint32_t> texels = opaqueTop ? OpaqueTopTexels() : SampleTexels();
        const TexelSource source = Source(texels);
        int written = 0, handed = 0;
        for (const Span& s : kSpans) {
            SCOPED_TRACE(s.name);
            constexpr uint32_t kUntouched = 0x12345678;
            const size_t room = static_cast<size_t>((s.n + 7) / 8 * 8);
            std::vector<uint32_t> pixels(room + 1, kUntouched), samples(room, kUntouched);
            const bool all = span(source, s.u, s.v, s.du, s.dv, s.n, pixels.data(), samples.data());
            bool every = true;
            for (int first = 0; first < s.n; first += 8) {
                bool opaque = first + 8 <= s.n;
                for (int k = first; k < first + 8 && k < s.n; ++k)
                    opaque = opaque && (Expected(source, s, k) >> 24) >= 240;
                every = every && opaque;
                (opaque ? written : handed) += 1;
                for (int k = first; k < first + 8 && k < s.n; ++k) {
                    const uint32_t sample = Expected(source, s, k);
                    const size_t at = static_cast<size_t>(k);
                    EXPECT_EQ(pixels[at], opaque ? (sample | 0xFF000000u) : kUntouched) << "pixel " << k;
                    EXPECT_EQ(samples[at], opaque ? 0u : sample) << "sample " << k;
                }
            }
            EXPECT_EQ(all, every);
            EXPECT_EQ(pixels[static_cast<size_t>(s.n)], kUntouched);
        }
        EXPECT_GT(handed, 0);
        EXPECT_EQ(written > 0, opaqueTop);
    }
}

} // namespace
