#pragma once

// The hottest pixel loops of the surface blits and of the memory image's derived forms, as a
// table of functions: one table per instruction set (SSE2, part of every x86-64 target; AVX2 in
// its own file, built with its own flags; AVX-512, the AVX2 table with a wider copy and walk),
// the best one the processor runs chosen once. Each gives exactly the results of the one-pixel
// forms (SurfaceBlitKernels.h, DrawForms.h).

#include "engine/graphics/DrawForms.h"

#include <cstddef>
#include <cstdint>

namespace Engine {
namespace PixelKernels {

// Premultiplied native values (8-bit channels, the alpha in the top byte) drawn onto a 32-bit
// surface whose channels are its three low bytes; the surface's top byte is written 0.
struct Rows32 {
    uint32_t* mDest; // the destination of the first source pixel
    ptrdiff_t mDestPitch; // in pixels
    const uint32_t* mNative; // the first source pixel
    const uint8_t* mRuns; // its alpha run length, or null for Copy
    ptrdiff_t mSourcePitch; // in pixels, of mNative and mRuns
    int mWidth, mHeight;
};

// Premultiplied native values (the 16-bit colour in the low half, the alpha in the top byte)
// drawn onto a 16-bit surface of five bits of blue at the bottom, then six (mGreen6) or five of
// green, then five of red.
struct Rows16 {
    uint16_t* mDest; // the destination of the first source pixel
    ptrdiff_t mDestPitch; // in pixels
    const uint32_t* mNative; // the first source pixel
    const uint8_t* mRuns; // its alpha run length
    ptrdiff_t mSourcePitch; // in pixels, of mNative and mRuns
    int mWidth, mHeight;
    bool mGreen6;
};

// A palettised source drawn onto a 32-bit surface: rows of indices into a palette of native
// values.
struct Indexed32 {
    uint32_t* mDest;
    ptrdiff_t mDestPitch; // in pixels
    const uint8_t* mIndices; // the first source pixel's index
    const uint32_t* mPalette; // 256 native values
    ptrdiff_t mSourcePitch; // in pixels
    int mWidth, mHeight;
};

// The factors of the additive blit, one per byte of a surface pixel: a byte's channel of the
// source is added as (channel * factor) >> 8, so 256 adds it whole; the top byte's factor is 0.
struct AddFactors {
    uint16_t mByte[4];
};

// The tint of a picture laid over a 32-bit surface one source pixel to one surface pixel (the
// rotated blit at angle 0 on whole positions): the colour's alpha (0..255), each channel's
// component plus 1 by the source's byte order (blue, green, red; the fourth unused), and whether
// the surface holds red in its low byte.
struct OverTint {
    uint16_t mAlpha;
    uint16_t mPlus[4];
    bool mRedLow;
};

// The weights of a bilinear sample's four source pixels (top left, top right, bottom left,
// bottom right) in 65536ths.
struct ShiftWeights {
    uint16_t mW[4];
};

// A tinted picture of premultiplied native values (or of palette indices into such values)
// laid over a 32-bit surface whose channels are its three low bytes. A pixel of alpha 0 leaves
// the surface alone; any other sets each channel byte to (d * W + D * factor) >> 8, where W is
// 256 - (A * alpha) / 255, or 0 for A = 255 when mScalesOpaque; the top byte is written 0.
struct Tinted32 {
    uint32_t* mDest; // the destination of the first source pixel
    ptrdiff_t mDestPitch; // in pixels
    const uint32_t* mNative; // the first source pixel, or the palette when mIndices is set
    const uint8_t* mIndices; // the first source pixel's index, or null
    ptrdiff_t mSourcePitch; // in pixels
    int mWidth, mHeight;
    uint16_t mFactor[4]; // per byte of a surface pixel, at most 255; the top byte's 0
    uint16_t mAlpha; // the colour's alpha, 0..255
    bool mScalesOpaque;
};

struct Table {
    const char* mName;
    // Every pixel copied.
    void (*mCopy)(const Rows32& job);
    // Walking the alpha runs: transparent runs skipped, opaque runs copied, translucent runs
    // laid over the surface (D + ((d * (256 - A)) >> 8) per channel), or copied when !blend.
    void (*mWalk)(const Rows32& job, bool blend);
    // The same onto a 16-bit surface: a translucent pixel of alpha A scales each channel c of
    // the surface to (c * ((256 - A) >> 3)) >> 5 and adds its own colour to the whole 16 bits
    // (SurfaceKernels::WhiteSpread); without blend it is copied as the opaque ones are.
    void (*mWalk16)(const Rows16& job, bool blend);
    // The alpha flags and the derived forms asked for by the job, in one pass, for jobs without
    // native values or with an 8-bit layout (DrawForms::EightBitLayout).
    DrawForms::AlphaFlags (*mBuild)(const DrawForms::Job& job);
    // The colour runs of premultiplied pixels.
    void (*mColorRuns)(const uint32_t* native, int width, int height, uint8_t* out);
    // The additive blit of premultiplied pixels (mRuns unused): every pixel whose colour is not
    // black raises the surface's channels, saturating, and clears its top byte; black pixels
    // leave the surface as it was.
    void (*mAdd)(const Rows32& job, const AddFactors& factors);
    // The same from a palettised source.
    void (*mAddIndexed)(const Indexed32& job, const AddFactors& factors);
    // One row of straight ARGB pixels laid over the surface with the tint: the weight of a
    // pixel of alpha A is k = ((A - 1) * alpha) >> 8 (0 for A = 0); red and green become
    // (c * k * plus) >> 16, blue ((c * k) >> 8 * plus) >> 8, each added to the surface's channel
    // times (256 - k) >> 8; the top byte is written 0.
    void (*mTintedOver)(uint32_t* dest, const uint32_t* argb, int count, const OverTint& tint);
    // The same picture at angle 0 on a position between pixels: surface pixel i takes the
    // bilinear sample of top[i], top[i + 1], bottom[i] and bottom[i + 1], whose weights are the
    // same all along the row. Each source pixel of alpha A weighs k = (((w * A) >> 16) * alpha) >> 8
    // for its weight w; every channel's sum s of c * k becomes (s * plus) >> 16 (blue
    // ((s >> 8) * plus) >> 8), added to the surface's channel times (256 - the sum of the k) >> 8.
    // A tinted picture over the surface (Tinted32), every pixel alike whatever its run.
    void (*mTinted)(const Tinted32& job);
    void (*mTintedOverShifted)(uint32_t* dest, const uint32_t* top, const uint32_t* bottom, int count,
        const ShiftWeights& w, const OverTint& tint);
    // Whether mWalk reads the job's alpha runs: without, a picture that changes has no runs to make.
    bool mWalkReadsRuns = true;
};

// The table the program uses: the best that the processor runs.
const Table& Chosen();
// Every table this processor runs, the plainest first (for the tests).
const Table* const* Available(int& count);

// The tables themselves; Avx2() and Avx512() are null where the build has no such form (Avx512()
// takes the processor's support for AVX2 as given: ask before using it). Plain() works pixel by
// pixel: the reference of the others.
const Table& Plain();
const Table& Sse2();
const Table* Avx2();
const Table* Avx512();

} // namespace PixelKernels
} // namespace Engine
