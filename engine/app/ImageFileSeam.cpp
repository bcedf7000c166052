/*
 * Routes image loading and writing through a table of function pointers that starts out pointing
 * at ImageLib. Callers can replace entries through ImageFiles, and each call looks its entry up
 * anew, so a change takes effect at once. A null entry makes the call return false.
 */
#include "engine/app/ImageFileSeam.h"

#include "engine/resources/ImageLib.h"

#include <memory>

namespace Engine {

namespace {

bool LoadThroughImageLib(const std::string& path, bool lookForAlpha, LoadedImagePixels& out)
{
    std::unique_ptr<ImageLib::Image> image(ImageLib::GetImage(path, lookForAlpha));
    // Checked before anything is stored, so a failed load leaves the caller's `out` as it was.
    if (!image || image->mBits == nullptr || image->mWidth <= 0 || image->mHeight <= 0)
        return false;
    out.mWidth = image->mWidth;
    out.mHeight = image->mHeight;
    out.mOwnedPixels = image->TakeBits();
    // Without a buffer to take over, the pixels are copied, because the image is destroyed on
    // return. A 640 x 480 image copies 307200 words.
    if (!out.mOwnedPixels)
        out.mPixels.assign(image->mBits, image->mBits + static_cast<size_t>(image->mWidth) * image->mHeight);
    return true;
}

// The writers take an image: lend them the caller's pixels, taken back before the image goes.
template <bool (*Write)(const std::string&, const ImageLib::Image*)>
bool WriteThroughImageLib(const std::string& path, int width, int height, const uint32_t* pixels)
{
    ImageLib::Image image;
    image.mWidth = width;
    image.mHeight = height;
    // The image's pointer is not const, but the writers receive the image itself as const.
    image.mBits = const_cast<uint32_t*>(pixels);
    const bool written = Write(path, &image);
    image.mBits = nullptr;
    return written;
}

ImageFileFunctions MakeImageLibFunctions()
{
    ImageFileFunctions functions;
    functions.mLoad = &LoadThroughImageLib;
    // The writer is a template argument because a plain function pointer in the table has no room
    // to carry it.
    functions.mWritePNG = &WriteThroughImageLib<&ImageLib::WritePNGImage>;
    functions.mWriteJPEG = &WriteThroughImageLib<&ImageLib::WriteJPEGImage>;
    return functions;
}

} // namespace

ImageFileFunctions& ImageFiles()
{
    // Built on first use, so it is ready even for callers that run during static initialisation.
    static ImageFileFunctions functions = MakeImageLibFunctions();
    return functions;
}

bool LoadImageFile(const std::string& path, bool lookForAlpha, LoadedImagePixels& out)
{
    const ImageFileFunctions& functions = ImageFiles();
    return functions.mLoad != nullptr && functions.mLoad(path, lookForAlpha, out);
}

bool WritePNGFile(const std::string& path, int width, int height, const uint32_t* pixels)
{
    const ImageFileFunctions& functions = ImageFiles();
    return functions.mWritePNG != nullptr && functions.mWritePNG(path, width, height, pixels);
}

bool WriteJPEGFile(const std::string& path, int width, int height, const uint32_t* pixels)
{
    const ImageFileFunctions& functions = ImageFiles();
    return functions.mWriteJPEG != nullptr && functions.mWriteJPEG(path, width, height, pixels);
}

} // namespace Engine
