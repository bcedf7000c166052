#pragma once
// One layer of a bitmap-font description: glyph image, per-character rectangles, offsets,
// advances, kerning and drawing order, in pages of 256 characters created on first use.
#include "engine/graphics/SharedImage.h"
#include "engine/types/Color.h"
#include "engine/types/Rect.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class FontData;

class CharData {
public:
    virtual ~CharData() = default;

    Rect mImageRect{0, 0, 0, 0};
    int mOffsetX = 0;
    int mOffsetY = 0;
    std::map<wchar_t, int8_t> mKerningOffsets; // extra advance before the key character
    int mWidth = 0; // the advance
    int mOrder = 0;
};

class FontLayer {
public:
    static constexpr int kPageSize = 256;
    static constexpr int kPageCount = 256;

    explicit FontLayer(FontData* fontData);
    // Copies every field; the image handle is shared, pages are copied.
    FontLayer(const FontLayer& other);
    FontLayer& operator=(const FontLayer&) = delete;
    virtual ~FontLayer();

    // The entry of the character, or null when its page does not exist.
    CharData* FindChar(wchar_t c) const;
    // The entry of the character; its page is created (all zero) when missing.
    CharData* GetOrCreateChar(wchar_t c);
    // The entry of c, or of its low byte in page 0 when c's page is missing; null without either.
    const CharData* CharOrPageZero(wchar_t c) const;
    bool HasPage(int page) const { return mCharData[page] != nullptr; }

    FontData* mFontData;
    std::vector<std::wstring> mRequiredTags; // upper-cased
    std::vector<std::wstring> mExcludedTags; // upper-cased
    std::unique_ptr<CharData[]> mCharData[kPageCount];
    Color mColorMult{255, 255, 255, 255};
    Color mColorAdd{0, 0, 0, 0};
    SharedImageHandle mImage;
    int mDrawMode = -1; // -1: the drawing context's own
    int mOffsetX = 0;
    int mOffsetY = 0;
    int mSpacing = 0;
    int mMinPointSize = -1;
    int mMaxPointSize = -1;
    int mPointSize = 0; // 0: follows only the font's scale
    int mAscent = 0;
    int mAscentPadding = 0;
    int mDefaultHeight = 0;
    int mLineSpacingOffset = 0;
    int mBaseOrder = 0;
};

} // namespace Engine
