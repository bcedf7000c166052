/*
 * Builds the premultiplied pixels and run tables that blits read, choosing between the fast
 * kernels and plain loops. Build hands the whole job to the chosen kernel when the layout has
 * byte-wide channels or no native pixels are wanted, and otherwise converts the pixels itself. The
 * plain versions give the same results one pixel at a time.
 */
#include "engine/graphics/DrawForms.h"

#include "engine/graphics/PixelKernels.h"

namespace Engine {
namespace DrawForms {

bool EightBitLayout(const NativeDisplay& d)
{
    return d.mRedBits == 8 && d.mGreenBits == 8 && d.mBlueBits == 8 && d.mGreenShift == 8
        && static_cast<uint32_t>(d.mGreenMask) == 0xFF00u && static_cast<uint32_t>(d.mRedMask) == (0xFFu << d.mRedShift)
        && static_cast<uint32_t>(d.mBlueMask) == (0xFFu << d.mBlueShift)
        && ((d.mRedShift == 16 && d.mBlueShift == 0) || (d.mRedShift == 0 && d.mBlueShift == 16));
}

AlphaFlags BuildPlain(const Job& job)
{
    AlphaFlags flags;
    if (job.mWidth <= 0 || job.mHeight <= 0)
        return flags;
    size_t count = static_cast<size_t>(job.mWidth) * static_cast<size_t>(job.mHeight);
    for (size_t i = 0; i < count; ++i) {
        uint32_t a = job.mBits[i] >> 24;
        // Alpha 0 sets the first flag and 1 to 254 the second; 255 sets neither, so an opaque or
        // empty image returns both false.
        flags.mTransparent = flags.mTransparent || a == 0;
        flags.mTranslucent = flags.mTranslucent || (a != 0 && a != 255);
        if (job.mNative)
            job.mNative[i] = NativeOf(*job.mLayout, job.mBits[i]);
    }
    if (job.mAlphaRuns)
        BuildRunLengths(
            job.mAlphaRuns, job.mWidth, job.mHeight, [&](size_t i) { return AlphaClass(job.mBits[i] >> 24); });
    return flags;
}

AlphaFlags Build(const Job& job)
{
    if (!job.mNative || EightBitLayout(*job.mLayout))
        return PixelKernels::Chosen().mBuild(job);
    // Other layouts (16-bit displays): the runs and flags by the kernels, the native values pixel
    // by pixel.
    Job rest = job;
    // With no native output asked for, the kernel makes only the runs and flags.
    rest.mNative = nullptr;
    AlphaFlags flags = PixelKernels::Chosen().mBuild(rest);
    // A negative size is raised to 0 first, as the cast to size_t would turn it into a huge count.
    size_t count = static_cast<size_t>(std::max(job.mWidth, 0)) * static_cast<size_t>(std::max(job.mHeight, 0));
    for (size_t i = 0; i < count; ++i)
        job.mNative[i] = NativeOf(*job.mLayout, job.mBits[i]);
    return flags;
}

void BuildColorRunsPlain(const uint32_t* native, int width, int height, uint8_t* out)
{
    // The alpha byte is masked off, so opaque black 0xFF000000 falls in the same class as 0.
    BuildRunLengths(out, width, height, [&](size_t i) { return (native[i] & 0xFFFFFFu) != 0 ? 1 : 0; });
}

void BuildColorRuns(const uint32_t* native, int width, int height, uint8_t* out)
{
    if (width > 0 && height > 0)
        PixelKernels::Chosen().mColorRuns(native, width, height, out);
}

} // namespace DrawForms
} // namespace Engine
