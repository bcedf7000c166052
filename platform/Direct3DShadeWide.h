#pragma once
// The software device's sampling of a row in the processor's wide registers, where it has them:
// the same texels as the one-sample path, eight at a time. Not for callers outside the layer.
#include "platform/Direct3DShade.h"

#include <cstddef>
#include <cstdint>

namespace platform::dd {

// Writes the linear samples, both axes clamped, of pixels x to x + count - 1 of the row whose u and
// v planes `planes` holds, from the texels (rows of `width` without gaps, width * height below
// 2^31) into out.
using LinearClampRowFunction = void (*)(
    const uint32_t* texels, int width, int height, const SpanPlanes& planes, int x, int count, uint32_t* out);

// The same for point sampling.
using PointClampRowFunction = LinearClampRowFunction;

// The AVX2 forms, or null where the processor lacks AVX2 or the build has no such form.
LinearClampRowFunction WideLinearClampRow();
PointClampRowFunction WidePointClampRow();

// The point samples of PointClampRowFunction blended over pixels 0 to count - 1 of a row of a
// 32-bit XRGB target under their alphas, as blend::AlphaInvAlphaTexels blends a row of them in
// its AVX2 form (the same blocks of eight, four and one): the row in one pass.
using PointOverRowFunction
    = void (*)(const uint32_t* texels, int width, int height, const SpanPlanes& planes, int x, int count, uint32_t* to);
PointOverRowFunction WidePointOverRow();

// The same for the linear samples of LinearClampRowFunction: eight pixels whose texels are all
// clear are left without their samples being made.
using LinearOverRowFunction = PointOverRowFunction;
LinearOverRowFunction WideLinearOverRow();

// Adds linear samples on the texel grid, whose fractions are whole sixteenths (fu = 16 i and
// fv = 16 j, each below 256), onto pixels 0 to count - 1 of a row of a 32-bit XRGB target under a
// source alpha and one, eight at a time while eight fit: pixel k weighs a[k], a[k + 1], b[k] and
// b[k + 1] as LinearGridRow weighs them, and gets what AlphaOneSpan adds; eight pixels whose
// texels are all clear only have their spare bytes cleared. Returns the pixels done, a multiple
// of eight.
using AddSixteenthsFunction
    = int (*)(const uint32_t* a, const uint32_t* b, uint32_t fu, uint32_t fv, uint32_t* to, int count);
// The AVX2 form, or null where the processor lacks AVX2 or the build has no such form.
AddSixteenthsFunction WideAddSixteenths();

// The same for `rows` rows of pixels at once, row i of them at target + i * pitch weighing texture
// rows top + i and top + i + 1 (each clamped onto the texture of `width` texels, at least eight, a
// row and `height` rows) and pixel k columns first + k and first + k + 1 of them, each clamped
// onto the row: the edge texels repeat past its sides, and only the texture's own words are read.
// Each texture row's pairs are weighed once for the two rows of pixels that weigh them. Returns
// the pixels of each row done: all of them where there are eight or more (the last few as the
// row's last eight, the pixels before them written back as they are), else none.
using AddSpriteSixteenthsFunction = int (*)(const uint32_t* texels, int width, int height, int top, int rows, int first,
    uint32_t fu, uint32_t fv, uint8_t* target, ptrdiff_t pitch, int count);
AddSpriteSixteenthsFunction WideAddSpriteSixteenths();

// Blends linear samples on the texel grid, whose fractions are whole sixteenths (each below
// 256), over pixels 0 to count - 1 of a row of a 32-bit XRGB target under their alphas: pixel k
// weighs columns first + k and first + k + 1 of texture rows `rowA` and `rowB` (each clamped
// onto the `width` texels of a row) as LinearGridRow weighs them, and the pixels get what
// blend::AlphaInvAlphaTexels gives for such samples, in the same blocks of eight, four and one:
// the row in one pass, eight whose texels are all clear left without their samples being made.
// `groupsA` and `groupsB`, where not null, are the rows' groups of texels with some alpha (see
// RasterTexture::rowGroups): eight pixels whose groups have none are left without a look at
// their texels.
using OverSixteenthsFunction = void (*)(const uint32_t* rowA, const uint32_t* rowB, const uint64_t* groupsA,
    const uint64_t* groupsB, int width, int64_t first, uint32_t fu, uint32_t fv, uint32_t* to, int count);
// The AVX2 form, or null where the processor lacks AVX2 or the build has no such form.
OverSixteenthsFunction WideOverSixteenths();

} // namespace platform::dd
