/*
 * Recolours part of a picture row with AVX2, eight pixels per step, using the constants of a
 * ColorProgram. A caller asks has_wide_color_loop first, then calls process_row_wide, and goes on
 * by itself from the column that function returns. On processors other than x86 the answer is no
 * and the row function hands x0 straight back, so the same calling code covers the whole row
 * alone.
 */
#include "gui/render/ColorPipelineWide.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define BRAKKEN_WIDE_COLORS 1
#endif

namespace tovak::brakken::gui {

#if defined(BRAKKEN_WIDE_COLORS)

bool has_wide_color_loop()
{
    // Asked once, on the first call, and kept for all later rows.
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

// The target attribute allows AVX2 instructions in this function alone; running it on a processor
// without them would stop the program.
__attribute__((target("avx2"))) int process_row_wide(const ColorProgram& p, const uint32_t* source_row,
    uint32_t* destination_row, int width, int x0, int x1, bool mirror_h)
{
    __m256 hue[3][3], colour[3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            hue[i][j] = _mm256_set1_ps(p.m_hue[i][j]);
        colour[i] = _mm256_set1_ps(p.m_colour[i]);
    }
    const __m256 brightness = _mm256_set1_ps(p.m_brightness), contrast = _mm256_set1_ps(p.m_contrast);
    const __m256 mean = _mm256_set1_ps(p.m_mean), saturation = _mm256_set1_ps(p.m_saturation);
    const __m256 alpha_factor = _mm256_set1_ps(p.m_alpha);
    const __m256 top = _mm256_set1_ps(255.0f), zero = _mm256_setzero_ps(), three = _mm256_set1_ps(3.0f);
    const __m256 half = _mm256_set1_ps(127.5f), one = _mm256_set1_ps(1.0f);
    const __m256i byte = _mm256_set1_epi32(0xFF), reversed = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    int x = x0;
    // With x0 = 0 and x1 = 21 this covers columns 0..15 and returns 16, leaving five.
    for (; x + 8 <= x1; x += 8) {
        __m256i pixels;
        // Mirrored, column x comes from source column width - 1 - x: at width 20 and x = 0 it
        // loads columns 12..19 and reverses them, so column 0 gets 19.
        if (mirror_h)
            pixels = _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source_row + (width - x - 8))), reversed);
        else
            pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source_row + x));
        const __m256 a = _mm256_cvtepi32_ps(_mm256_srli_epi32(pixels, 24));
        const __m256 r = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(pixels, 16), byte));
        const __m256 g = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(pixels, 8), byte));
        const __m256 b = _mm256_cvtepi32_ps(_mm256_and_si256(pixels, byte));
        __m256 c[3];
        if (!p.m_colourise) {
            // Products and sums stay separate steps: a fused multiply-add rounds once instead of
            // twice and could change the last bit.
            for (int i = 0; i < 3; ++i)
                c[i] = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(hue[i][0], r), _mm256_mul_ps(hue[i][1], g)),
                    _mm256_mul_ps(hue[i][2], b));
        } else {
            // The pixel's grey l picks a shade of the colour, from black through the pure colour
            // at 127.5 to white at 255. For l = 51, k_dark is 0.4 and a channel of 200 becomes 80.
            // Both branches are computed and the mask picks one per lane.
            const __m256 l = _mm256_div_ps(_mm256_add_ps(_mm256_add_ps(r, g), b), three);
            const __m256 dark = _mm256_cmp_ps(l, half, _CMP_LT_OQ);
            const __m256 k_dark = _mm256_div_ps(l, half);
            const __m256 k_light = _mm256_div_ps(_mm256_sub_ps(l, half), half);
            const __m256 one_minus = _mm256_sub_ps(one, k_light);
            const __m256 white = _mm256_mul_ps(top, k_light);
            for (int i = 0; i < 3; ++i) {
                const __m256 lower = _mm256_mul_ps(k_dark, colour[i]);
                const __m256 higher = _mm256_add_ps(_mm256_mul_ps(colour[i], one_minus), white);
                c[i] = _mm256_or_ps(_mm256_and_ps(dark, lower), _mm256_andnot_ps(dark, higher));
            }
        }
        // Only the upper bound is applied here; a negative sum goes on into the contrast or the
        // grey below, so clamping it now would change the result.
        for (__m256& v : c)
            v = _mm256_min_ps(_mm256_add_ps(v, brightness), top);
        if (p.m_contrast_on) {
            for (__m256& v : c)
                v = _mm256_max_ps(
                    _mm256_min_ps(_mm256_add_ps(v, _mm256_mul_ps(_mm256_sub_ps(v, mean), contrast)), top), zero);
        }
        // The grey is taken before the loop overwrites the channels, as all three must spread from
        // the same value. With q = 100 and a factor of 2, a channel of 120 becomes 140.
        const __m256 q = _mm256_div_ps(_mm256_add_ps(_mm256_add_ps(c[0], c[1]), c[2]), three);
        for (__m256& v : c)
            v = _mm256_max_ps(
                _mm256_min_ps(_mm256_add_ps(q, _mm256_mul_ps(_mm256_sub_ps(v, q), saturation)), top), zero);
        const __m256 alpha = _mm256_max_ps(_mm256_min_ps(_mm256_mul_ps(alpha_factor, a), top), zero);
        // Conversion drops the fraction. The clamps above keep each value within 0..255, so no
        // channel spills into its neighbour when shifted.
        const __m256i out = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(_mm256_cvttps_epi32(alpha), 24),
                                                _mm256_slli_epi32(_mm256_cvttps_epi32(c[0]), 16)),
            _mm256_or_si256(_mm256_slli_epi32(_mm256_cvttps_epi32(c[1]), 8), _mm256_cvttps_epi32(c[2])));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination_row + x), out);
    }
    return x;
}

#else

bool has_wide_color_loop() { return false; }

int process_row_wide(const ColorProgram&, const uint32_t*, uint32_t*, int, int x0, int, bool) { return x0; }

#endif

} // namespace tovak::brakken::gui
