#include "engine/resources/ImageLib.h"

namespace ImageLib {

int gAlphaComposeColor = 0xFFFFFF;
bool gAutoLoadAlphaImage = true;
bool gIgnoreJPEG2000Alpha = true;

Image::Image(int width, int height, bool cleared) : mWidth(width), mHeight(height)
{
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    mBits = cleared ? new uint32_t[count]() : new uint32_t[count];
}

Image::~Image() { delete[] mBits; }

bool IsAcceptableSize(long long width, long long height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

} // namespace ImageLib
