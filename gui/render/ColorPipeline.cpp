/*
 * Adjusts a picture's colours by a set of drawing parameters and writes the result, mirrored if
 * asked, into a second picture of the same size. process_colors gets the area to redo from
 * prepare_pass, which replaces a destination that is missing or of another size, then builds a
 * ColorProgram and runs it row by row. For each pixel the program turns the hue or colourises,
 * then applies brightness, contrast, saturation and alpha, in that order. process_row starts with
 * the wide loop if there is one, goes on with four pixels at once and ends with single ones; their
 * results must agree, since one row can mix them.
 */
#include "gui/render/ColorPipeline.h"

#include "engine/graphics/MemoryImage.h"
#include "gui/render/ColorPipelineWide.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tovak::brakken::gui {

namespace {

// The limits as the vector code has them: a value that is not a number becomes the upper limit,
// then 0.
inline float upper(float v) { return v < 255.0f ? v : 255.0f; }
inline float limit(float v)
{
    const float u = upper(v);
    return u > 0.0f ? u : 0.0f;
}

// Cuts fractions off, so 254.9 packs as 254. The values must already lie in 0..255: a larger or
// negative one would spill into the neighbouring channels.
inline uint32_t pack(float a, float r, float g, float b)
{
    return static_cast<uint32_t>(static_cast<int>(a)) << 24 | static_cast<uint32_t>(static_cast<int>(r)) << 16
        | static_cast<uint32_t>(static_cast<int>(g)) << 8 | static_cast<uint32_t>(static_cast<int>(b));
}

bool same_size(const Engine::MemoryImage& a, const Engine::MemoryImage& b)
{
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight();
}

// A new picture with the source's size and grid, and its pixels when asked; otherwise its pixels
// are left as they come (the pass writes every one), not cleared first.
boost::shared_ptr<Engine::MemoryImage> copy_of(Engine::MemoryImage& source, bool pixels)
{
    auto copy = boost::make_shared<Engine::MemoryImage>();
    const size_t count = static_cast<size_t>(source.GetWidth()) * static_cast<size_t>(source.GetHeight());
    copy->Create(source.GetWidth(), source.GetHeight());
    if (!pixels) {
        copy->AdoptBits(
            std::make_unique_for_overwrite<uint32_t[]>(count + 1), source.GetWidth(), source.GetHeight(), false);
    }
    copy->CopyAttributes(&source);
    if (pixels && count != 0)
        std::memcpy(copy->GetBits(), source.GetBits(), count * sizeof(uint32_t));
    return copy;
}

#if defined(__SSE2__)
// Four pixels at once, each lane doing exactly the scalar program's operations in its order.
class ColorProgram4 {
public:
    explicit ColorProgram4(const ColorProgram& p) : m_colourise(p.m_colourise), m_contrast_on(p.m_contrast_on)
    {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                m_hue[i][j] = _mm_set1_ps(p.m_hue[i][j]);
            m_colour[i] = _mm_set1_ps(p.m_colour[i]);
        }
        m_brightness = _mm_set1_ps(p.m_brightness);
        m_contrast = _mm_set1_ps(p.m_contrast);
        m_mean = _mm_set1_ps(p.m_mean);
        m_saturation = _mm_set1_ps(p.m_saturation);
        m_alpha = _mm_set1_ps(p.m_alpha);
    }

    __m128i apply(__m128i pixels) const
    {
        const __m128i byte = _mm_set1_epi32(0xFF);
        const __m128 a = _mm_cvtepi32_ps(_mm_srli_epi32(pixels, 24));
        const __m128 r = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(pixels, 16), byte));
        const __m128 g = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(pixels, 8), byte));
        const __m128 b = _mm_cvtepi32_ps(_mm_and_si128(pixels, byte));
        __m128 c[3];
        if (!m_colourise) {
            for (int i = 0; i < 3; ++i)
                c[i] = _mm_add_ps(
                    _mm_add_ps(_mm_mul_ps(m_hue[i][0], r), _mm_mul_ps(m_hue[i][1], g)), _mm_mul_ps(m_hue[i][2], b));
        } else {
            const __m128 half = _mm_set1_ps(127.5f);
            const __m128 l = _mm_div_ps(_mm_add_ps(_mm_add_ps(r, g), b), _mm_set1_ps(3.0f));
            // Lanes cannot branch separately, so both halves of the colourising are computed and
            // this mask picks one for each pixel.
            const __m128 dark = _mm_cmplt_ps(l, half);
            const __m128 k_dark = _mm_div_ps(l, half);
            const __m128 k_light = _mm_div_ps(_mm_sub_ps(l, half), half);
            const __m128 one_minus = _mm_sub_ps(_mm_set1_ps(1.0f), k_light);
            const __m128 white = _mm_mul_ps(_mm_set1_ps(255.0f), k_light);
            for (int i = 0; i < 3; ++i) {
                const __m128 lower = _mm_mul_ps(k_dark, m_colour[i]);
                const __m128 higher = _mm_add_ps(_mm_mul_ps(m_colour[i], one_minus), white);
                c[i] = _mm_or_ps(_mm_and_ps(dark, lower), _mm_andnot_ps(dark, higher));
            }
        }
        const __m128 top = _mm_set1_ps(255.0f), zero = _mm_setzero_ps();
        // The limit has to be the second operand: for a lane that is not a number these
        // instructions return the second one, which matches upper and limit.
        for (__m128& v : c)
            v = _mm_min_ps(_mm_add_ps(v, m_brightness), top);
        if (m_contrast_on) {
            for (__m128& v : c)
                v = _mm_max_ps(_mm_min_ps(_mm_add_ps(v, _mm_mul_ps(_mm_sub_ps(v, m_mean), m_contrast)), top), zero);
        }
        const __m128 q = _mm_div_ps(_mm_add_ps(_mm_add_ps(c[0], c[1]), c[2]), _mm_set1_ps(3.0f));
        for (__m128& v : c)
            v = _mm_max_ps(_mm_min_ps(_mm_add_ps(q, _mm_mul_ps(_mm_sub_ps(v, q), m_saturation)), top), zero);
        const __m128 alpha = _mm_max_ps(_mm_min_ps(_mm_mul_ps(m_alpha, a), top), zero);
        return _mm_or_si128(
            _mm_or_si128(_mm_slli_epi32(_mm_cvttps_epi32(alpha), 24), _mm_slli_epi32(_mm_cvttps_epi32(c[0]), 16)),
            _mm_or_si128(_mm_slli_epi32(_mm_cvttps_epi32(c[1]), 8), _mm_cvttps_epi32(c[2])));
    }

private:
    bool m_colourise;
    bool m_contrast_on;
    __m128 m_hue[3][3];
    __m128 m_colour[3];
    __m128 m_brightness, m_contrast, m_mean, m_saturation, m_alpha;
};
#endif

// One row of the rectangle: columns x0..x1 of the destination row from the source row (already
// chosen for the vertical mirror).
void process_row(const ColorProgram& program, const uint32_t* source_row, uint32_t* destination_row, int width, int x0,
    int x1, bool mirror_h)
{
    // The wide loop's result is taken as the first column still to be done.
    int x
        = has_wide_color_loop() ? process_row_wide(program, source_row, destination_row, width, x0, x1, mirror_h) : x0;
#if defined(__SSE2__)
    const ColorProgram4 program4(program);
    for (; x + 4 <= x1; x += 4) {
        __m128i pixels;
        if (mirror_h) {
            // Mirrored, the four source pixels are loaded from the far end and reversed: with
            // width 10 and x = 0, columns 6..9 are read and column 9 lands in column 0.
            const uint32_t* s = source_row + (width - x - 4);
            pixels = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), _MM_SHUFFLE(0, 1, 2, 3));
        } else {
            pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source_row + x));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination_row + x), program4.apply(pixels));
    }
#endif
    // Does the columns the wider loops left over; without SSE2 that is everything after the wide
    // loop.
    for (; x < x1; ++x)
        destination_row[x] = program.apply(ColorF(source_row[mirror_h ? width - x - 1 : x]));
}

} // namespace

// Turns the parameters into ready constants. Brightness is scaled to channel units, so 0.1 adds
// 25.5, while saturation and alpha become factors around 1, so a parameter of 0 changes nothing.
ColorProgram::ColorProgram(const logic::ObjDrawingParams& params, const ColorF& mean)
    : m_colourise(params.m_colourise), m_brightness(params.m_brightness * 255.0f),
      m_contrast_on(params.m_contrast != 0.0f), m_contrast(params.m_contrast),
      m_mean((mean.r + mean.g + mean.b) / 3.0f), m_saturation(1.0f + params.m_saturation),
      m_alpha(1.0f + params.m_alpha)
{
    for (int i = 0; i < 3; ++i)
        m_colour[i] = static_cast<float>(params.m_colour[static_cast<size_t>(i)]);
    float h = params.m_hue;
    // A hue of -2..2 ends up in 0..2, which keeps t in 0..3 and the weights in 0..1. For example,
    // -0.5 becomes 1.5, t is 0.75, and the new red is 0.25 red + 0.75 green. Hue 0 gives t = 3 and
    // the unit matrix.
    if (h < 0.0f)
        h += 2.0f;
    const float t = 3.0f - 1.5f * h;
    // Each case's weights written as the rows of one matrix: a weight of 0 adds nothing, so every
    // output channel is the same sum of two products as the case gives it.
    if (t <= 1.0f) {
        const float a = t, b = 1.0f - t;
        const float m[3][3] = {{b, a, 0.0f}, {0.0f, b, a}, {a, 0.0f, b}};
        std::memcpy(m_hue, m, sizeof m);
    } else if (t <= 2.0f) {
        const float s = t - 1.0f;
        const float m[3][3] = {{0.0f, 1.0f - s, s}, {s, 0.0f, 1.0f - s}, {1.0f - s, s, 0.0f}};
        std::memcpy(m_hue, m, sizeof m);
    } else {
        const float u = t - 2.0f;
        const float m[3][3] = {{u, 0.0f, 1.0f - u}, {1.0f - u, u, 0.0f}, {0.0f, 1.0f - u, u}};
        std::memcpy(m_hue, m, sizeof m);
    }
}

uint32_t ColorProgram::apply(const ColorF& pixel) const
{
    float c[3];
    if (!m_colourise) {
        for (int i = 0; i < 3; ++i)
            c[i] = m_hue[i][0] * pixel.r + m_hue[i][1] * pixel.g + m_hue[i][2] * pixel.b;
    } else {
        // Brightness l runs from black through the chosen colour to white: 63.75 gives half the
        // colour, 127.5 the colour itself, and 191.25 the midpoint between the colour and white.
        const float l = (pixel.r + pixel.g + pixel.b) / 3.0f;
        if (l < 127.5f) {
            const float k = l / 127.5f;
            for (int i = 0; i < 3; ++i)
                c[i] = k * m_colour[i];
        } else {
            const float k = (l - 127.5f) / 127.5f;
            for (int i = 0; i < 3; ++i)
                c[i] = m_colour[i] * (1.0f - k) + 255.0f * k;
        }
    }
    // Only the upper limit applies here, so a darkened channel may go below 0 and enters the next
    // steps that way.
    for (float& v : c)
        v = upper(v + m_brightness);
    // Pushes channels away from the picture's mean: 200 with mean 100 and contrast 0.5 becomes
    // 250. The step also cuts at 0, so running it with contrast 0 would not be the same as
    // skipping it.
    if (m_contrast_on) {
        for (float& v : c)
            v = limit(v + (v - m_mean) * m_contrast);
    }
    const float q = (c[0] + c[1] + c[2]) / 3.0f;
    // Spreads the channels around their own average: 200, 100, 60 average 120, and a factor of 1.5
    // gives 240, 90, 30. A factor of 0 leaves grey. This limit also guarantees the range pack
    // needs.
    for (float& v : c)
        v = limit(q + (v - q) * m_saturation);
    return pack(limit(m_alpha * pixel.a), c[0], c[1], c[2]);
}

// Looks at colours only; mirroring is not part of the program, so the caller has to test it
// separately.
bool ColorProgram::is_identity() const
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (m_hue[i][j] != (i == j ? 1.0f : 0.0f))
                return false;
        }
    }
    return !m_colourise && m_brightness == 0.0f && !m_contrast_on && m_saturation == 1.0f && m_alpha == 1.0f;
}

// Alpha plays no part, so transparent pixels count like the others. An empty picture gives zeros,
// which avoids dividing by a count of 0.
ColorF mean_color(Engine::MemoryImage& image)
{
    ColorF mean;
    const size_t count = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    if (count == 0)
        return mean;
    // The channels summed exactly, then weighted: the same mean however the pixels are walked.
    uint64_t red = 0, green = 0, blue = 0;
    const uint32_t* bits = image.GetBits();
    size_t i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel's bytes summed eight to a lane of 64 bits.
    const __m128i byte = _mm_set1_epi32(0xFF), zero = _mm_setzero_si128();
    __m128i reds = zero, greens = zero, blues = zero;
    for (; i + 4 <= count; i += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bits + i));
        // The mask leaves one byte of this channel per pixel, so each step adds two pixels, at
        // most 510, to each 64-bit lane.
        blues = _mm_add_epi64(blues, _mm_sad_epu8(_mm_and_si128(pixels, byte), zero));
        greens = _mm_add_epi64(greens, _mm_sad_epu8(_mm_and_si128(_mm_srli_epi32(pixels, 8), byte), zero));
        reds = _mm_add_epi64(reds, _mm_sad_epu8(_mm_and_si128(_mm_srli_epi32(pixels, 16), byte), zero));
    }
    auto lanes = [](__m128i v) {
        alignas(16) uint64_t both[2];
        _mm_store_si128(reinterpret_cast<__m128i*>(both), v);
        return both[0] + both[1];
    };
    red = lanes(reds);
    green = lanes(greens);
    blue = lanes(blues);
#endif
    for (; i < count; ++i) {
        red += (bits[i] >> 16) & 0xFF;
        green += (bits[i] >> 8) & 0xFF;
        blue += bits[i] & 0xFF;
    }
    const float weight = 1.0f / static_cast<float>(count);
    mean.r = static_cast<float>(red) * weight;
    mean.g = static_cast<float>(green) * weight;
    mean.b = static_cast<float>(blue) * weight;
    return mean;
}

PassArea prepare_pass(Engine::MemoryImage& source, boost::shared_ptr<Engine::MemoryImage>& destination,
    const logic::PresentationData::ChangedRect& rect, bool copy)
{
    // A fresh copy is processed whole: a part alone would leave the rest unadjusted.
    bool whole = rect.empty();
    if (!destination || !same_size(*destination, source)) {
        destination = copy_of(source, copy);
        whole = true;
    }
    const int width = destination->GetWidth(), height = destination->GetHeight();
    if (whole)
        return {0, 0, width, height};
    // The upper edges are clamped against the clamped lower ones, so the area never has a negative
    // size: at width 100, columns 120..150 become the empty range 100..100.
    const int x0 = std::clamp(rect.x0, 0, width), y0 = std::clamp(rect.y0, 0, height);
    return {x0, y0, std::clamp(rect.x1, x0, width), std::clamp(rect.y1, y0, height)};
}

void process_colors(Engine::MemoryImage& source, boost::shared_ptr<Engine::MemoryImage>& destination,
    const logic::PresentationData::ChangedRect& rect, const logic::ObjDrawingParams& params)
{
    // A picture made for the pass is written whole: its pixels need no copying, and its mean, a
    // copy's, is the source's.
    const bool fresh = !destination || !same_size(*destination, source);
    // fresh has to be worked out before this call, because afterwards the destination always
    // exists in the source's size.
    const auto [x0, y0, x1, y1] = prepare_pass(source, destination, rect, !fresh);
    Engine::MemoryImage& d = *destination;
    const int width = d.GetWidth(), height = d.GetHeight();
    // The mean walks the whole picture, so it is taken only when contrast needs it, and before any
    // row is written. A fresh destination has no pixels yet, hence the source is used.
    const ColorProgram program(params, params.m_contrast != 0.0f ? mean_color(fresh ? source : d) : ColorF());
    const uint32_t* s = source.GetBits();
    uint32_t* bits = d.GetBits();
    // Most placements change no colour: their rows are copied.
    const bool copy = program.is_identity() && !params.m_mirror_h;
    for (int y = y0; y < y1; ++y) {
        // The area is in destination rows; mirrored at height 10, row 0 reads source row 9. This
        // choice also serves the plain copy, so only the horizontal mirror rules copying out.
        const int row = params.m_mirror_v ? height - y - 1 : y;
        const uint32_t* source_row = s + static_cast<size_t>(row) * static_cast<size_t>(width);
        uint32_t* destination_row = bits + static_cast<size_t>(y) * static_cast<size_t>(width);
        if (copy)
            std::memcpy(destination_row + x0, source_row + x0, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
        else
            process_row(program, source_row, destination_row, width, x0, x1, params.m_mirror_h);
    }
    // The rows were written through the bare pointer, so the picture is told of the change once
    // they are all done.
    d.OnBitsChanged();
}

} // namespace tovak::brakken::gui
