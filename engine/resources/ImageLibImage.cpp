#include "engine/resources/ImageLib.h"

namespace ImageLib {

int gAlphaComposeColor = 0xFFFFFF;
bool gAutoLoadAlphaImage = true;
bool gIgnoreJPEG2000Alpha = true;

Image::Image(int width, int height, bool cleared) : mWidth(width), mHeight(height)
{
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // One word more than the pixels: the guard word of the memory image that may take them over.
    mBits = cleared ? new uint32_t[count + 1]() : new uint32_t[count + 1];
    mMadeBits = mBits;
}

std::unique_ptr<uint32_t[]> Image::TakeBits()
{
    if (mBits == nullptr || mBits != mMadeBits)
        return nullptr;
    std::unique_ptr<uint32_t[]> bits(mBits);
    mBits = nullptr;
    mMadeBits = nullptr;
    return bits;
}

Image::~Image() { delete[] mBits; }

bool IsAcceptableSize(long long width, long long height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

} // namespace ImageLib
