#include "engine/graphics/FilteredStretchCache.h"

#include "engine/graphics/NativeDisplay.h"

#include <boost/container_hash/hash.hpp>
#include <cstring>

namespace Engine {

namespace {

// The part of srcRect that lies on the picture: all a stretch of srcRect reads.
Rect ReadPart(const MemoryImage& src, const Rect& srcRect)
{
    const Rect part = srcRect.Intersection(Rect(0, 0, src.mWidth, src.mHeight));
    return part.mWidth > 0 && part.mHeight > 0 ? part : Rect(0, 0, 0, 0);
}

// Calls row(y, pixels) for each row of the part whose pixels lie in the bits, else
// pixel(x, y) for each of its pixels (a palettised picture); stops where either answers false.
template <typename Row, typename Pixel>
bool EachSourcePixel(MemoryImage& src, const Rect& part, Row row, Pixel pixel)
{
    if (src.mColorTable == nullptr) {
        const uint32_t* bits = src.GetBits();
        for (int y = part.mY; y < part.mY + part.mHeight; ++y)
            if (!row(y - part.mY, bits + static_cast<size_t>(y) * src.mWidth + part.mX))
                return false;
        return true;
    }
    for (int y = part.mY; y < part.mY + part.mHeight; ++y)
        for (int x = part.mX; x < part.mX + part.mWidth; ++x)
            if (!pixel(static_cast<size_t>(y - part.mY) * part.mWidth + (x - part.mX), src.PixelAt(x, y)))
                return false;
    return true;
}

} // namespace

size_t FilteredStretchCache::KeyHash::operator()(const Key& key) const
{
    size_t seed = boost::hash_value(key.mSource);
    for (int v : key.mSrc)
        boost::hash_combine(seed, v);
    for (int v : key.mDest)
        boost::hash_combine(seed, v);
    for (int v : key.mSize)
        boost::hash_combine(seed, v);
    for (int v : key.mLayout)
        boost::hash_combine(seed, v);
    return seed;
}

FilteredStretchCache::Key FilteredStretchCache::KeyOf(const MemoryImage& src, const Rect& srcRect, const Rect& destRect,
    int width, int height, const NativeDisplay& display)
{
    return Key{&src, {srcRect.mX, srcRect.mY, srcRect.mWidth, srcRect.mHeight},
        {destRect.mX, destRect.mY, destRect.mWidth, destRect.mHeight}, {width, height},
        {display.mRGBBits, display.mRedMask, display.mGreenMask, display.mBlueMask}};
}

MemoryImage* FilteredStretchCache::Find(
    MemoryImage& src, const Rect& srcRect, const Rect& destRect, int width, int height, const NativeDisplay& display)
{
    const auto found = mEntries.find(KeyOf(src, srcRect, destRect, width, height, display));
    if (found == mEntries.end())
        return nullptr;
    const Rect part = ReadPart(src, srcRect);
    const std::vector<uint32_t>& kept = found->second.mSourcePixels;
    if (kept.size() != static_cast<size_t>(part.mWidth) * static_cast<size_t>(part.mHeight))
        return nullptr;
    const bool same = EachSourcePixel(
        src, part,
        [&](int row, const uint32_t* pixels) {
            return std::memcmp(pixels, kept.data() + static_cast<size_t>(row) * part.mWidth,
                       static_cast<size_t>(part.mWidth) * sizeof(uint32_t))
                == 0;
        },
        [&](size_t i, uint32_t pixel) { return kept[i] == pixel; });
    return same ? found->second.mPicture.get() : nullptr;
}

MemoryImage* FilteredStretchCache::Make(
    MemoryImage& src, const Rect& srcRect, const Rect& destRect, int width, int height, const NativeDisplay& display)
{
    const Rect part = ReadPart(src, srcRect);
    if (static_cast<int64_t>(width) * height > kMaxArea || static_cast<int64_t>(part.mWidth) * part.mHeight > kMaxArea)
        return nullptr;
    if (mEntries.size() >= kMaxEntries)
        mEntries.clear();
    Entry& entry = mEntries[KeyOf(src, srcRect, destRect, width, height, display)];
    entry.mSourcePixels.resize(static_cast<size_t>(part.mWidth) * static_cast<size_t>(part.mHeight));
    EachSourcePixel(
        src, part,
        [&](int row, const uint32_t* pixels) {
            std::memcpy(entry.mSourcePixels.data() + static_cast<size_t>(row) * part.mWidth, pixels,
                static_cast<size_t>(part.mWidth) * sizeof(uint32_t));
            return true;
        },
        [&](size_t i, uint32_t pixel) {
            entry.mSourcePixels[i] = pixel;
            return true;
        });
    // Not one of the application's images: the cache may outlive the application.
    entry.mPicture = std::make_unique<MemoryImage>(nullptr);
    entry.mPicture->Create(width, height);
    return entry.mPicture.get();
}

FilteredStretchCache& FilteredStretchCache::OfThread()
{
    thread_local FilteredStretchCache cache;
    return cache;
}

} // namespace Engine
