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

// Calls bytes(first, count) for each stretch of memory that the stretch of the part reads:
// each row of its pixels, or of a palettised picture's indices (all rows at once when they are
// whole), then its palette; stops where bytes answers false.
template <typename Bytes>
bool EachSourceRange(MemoryImage& src, const Rect& part, Bytes bytes)
{
    const bool palettised = src.mColorTable != nullptr;
    const uint8_t* first = palettised ? src.mColorIndices : reinterpret_cast<const uint8_t*>(src.GetBits());
    const size_t pixelSize = palettised ? 1 : sizeof(uint32_t);
    if (part.mWidth == src.mWidth) {
        // Whole rows lie one after another: one stretch of memory.
        if (!bytes(first + static_cast<size_t>(part.mY) * src.mWidth * pixelSize,
                static_cast<size_t>(part.mHeight) * src.mWidth * pixelSize))
            return false;
    } else {
        for (int y = part.mY; y < part.mY + part.mHeight; ++y)
            if (!bytes(first + (static_cast<size_t>(y) * src.mWidth + part.mX) * pixelSize, part.mWidth * pixelSize))
                return false;
    }
    return !palettised || bytes(reinterpret_cast<const uint8_t*>(src.mColorTable), 256 * sizeof(uint32_t));
}

// How many bytes EachSourceRange hands over.
size_t SourceBytes(const MemoryImage& src, const Rect& part)
{
    const size_t pixels = static_cast<size_t>(part.mWidth) * static_cast<size_t>(part.mHeight);
    return src.mColorTable ? pixels + 256 * sizeof(uint32_t) : pixels * sizeof(uint32_t);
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
    const Entry& entry = found->second;
    if (entry.mPalettised != (src.mColorTable != nullptr) || entry.mSource.size() != SourceBytes(src, part))
        return nullptr;
    size_t at = 0;
    const bool same = EachSourceRange(src, part, [&](const uint8_t* first, size_t count) {
        const bool equal = std::memcmp(first, entry.mSource.data() + at, count) == 0;
        at += count;
        return equal;
    });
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
    entry.mPalettised = src.mColorTable != nullptr;
    entry.mSource.resize(SourceBytes(src, part));
    size_t at = 0;
    EachSourceRange(src, part, [&](const uint8_t* first, size_t count) {
        std::memcpy(entry.mSource.data() + at, first, count);
        at += count;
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
