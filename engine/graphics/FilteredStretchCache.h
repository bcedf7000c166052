#pragma once
// The filtered stretches of small pictures onto a surface, kept between calls. A stretch is
// filtered into a clear picture that one blit then lays on the surface; effects draw the same few
// sparks at the same few sizes hundreds of times a frame, so the picture is made once per source
// pixels and geometry and reused while both stay the same.
#include "engine/graphics/MemoryImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

class NativeDisplay;

class FilteredStretchCache {
public:
    // Pictures at most this many pixels (source part and result) are kept.
    static constexpr int kMaxArea = 64 * 64;
    // Beyond this many pictures the cache starts afresh.
    static constexpr size_t kMaxEntries = 256;

    // The kept picture of width x height holding the source part (srcRect of src) stretched to
    // destRect, which is given relative to that picture; kept pictures count only while src's
    // pixels in srcRect, the geometry and the display's pixel layout are those they were made
    // from. Null when none is kept.
    MemoryImage* Find(MemoryImage& src, const Rect& srcRect, const Rect& destRect, int width, int height,
        const NativeDisplay& display);
    // A clear picture of width x height kept for that stretch, for the caller to draw it into;
    // null when it is too big to keep (the caller then makes its own).
    MemoryImage* Make(MemoryImage& src, const Rect& srcRect, const Rect& destRect, int width, int height,
        const NativeDisplay& display);

    size_t Size() const { return mEntries.size(); }

    // The calling thread's cache.
    static FilteredStretchCache& OfThread();

private:
    struct Key {
        const MemoryImage* mSource;
        int mSrc[4];
        int mDest[4];
        int mSize[2];
        int mLayout[4]; // bit count and channel masks of the display
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Entry {
        // What the stretch read of src: its pixels in srcRect row by row, or, palettised, its
        // indices there and its palette; compared as bytes, which is quicker than pixel by pixel.
        bool mPalettised = false;
        std::vector<uint8_t> mSource;
        std::unique_ptr<MemoryImage> mPicture;
    };

    static Key KeyOf(const MemoryImage& src, const Rect& srcRect, const Rect& destRect, int width, int height,
        const NativeDisplay& display);

    std::unordered_map<Key, Entry, KeyHash> mEntries;
};

} // namespace Engine
