/*
 * Stores a layer's characters in a two-level table: the high byte of a character's code picks a
 * page, the low byte the entry in it. Lookups leave missing pages missing, while GetOrCreateChar
 * allocates them, so memory grows only with the pages used.
 */
#include "engine/resources/FontLayer.h"

namespace Engine {

FontLayer::FontLayer(FontData* fontData) : mFontData(fontData) { }

FontLayer::FontLayer(const FontLayer& other)
    : mFontData(other.mFontData), mRequiredTags(other.mRequiredTags), mExcludedTags(other.mExcludedTags),
      mColorMult(other.mColorMult), mColorAdd(other.mColorAdd), mImage(other.mImage), mDrawMode(other.mDrawMode),
      mOffsetX(other.mOffsetX), mOffsetY(other.mOffsetY), mSpacing(other.mSpacing), mMinPointSize(other.mMinPointSize),
      mMaxPointSize(other.mMaxPointSize), mPointSize(other.mPointSize), mAscent(other.mAscent),
      mAscentPadding(other.mAscentPadding), mDefaultHeight(other.mDefaultHeight),
      mLineSpacingOffset(other.mLineSpacingOffset), mBaseOrder(other.mBaseOrder)
{
    // Pages are owned through unique pointers, so each must be cloned entry by entry; later
    // changes to either layer leave the other alone.
    for (int page = 0; page < kPageCount; ++page) {
        if (!other.mCharData[page])
            continue;
        mCharData[page] = std::make_unique<CharData[]>(kPageSize);
        for (int i = 0; i < kPageSize; ++i)
            mCharData[page][i] = other.mCharData[page][i];
    }
}

FontLayer::~FontLayer() = default;

CharData* FontLayer::FindChar(wchar_t c) const
{
    // Code 0x0416 lands in page 4, entry 0x16; the 16-bit cast keeps the page index below 256.
    const auto code = static_cast<unsigned>(static_cast<uint16_t>(c));
    const auto& page = mCharData[code >> 8];
    return page ? &page[code & 0xFF] : nullptr;
}

CharData* FontLayer::GetOrCreateChar(wchar_t c)
{
    const auto code = static_cast<unsigned>(static_cast<uint16_t>(c));
    auto& page = mCharData[code >> 8];
    if (!page)
        page = std::make_unique<CharData[]>(kPageSize);
    return &page[code & 0xFF];
}

const CharData* FontLayer::CharOrPageZero(wchar_t c) const
{
    // An existing page wins even if this entry was never set.
    if (const CharData* found = FindChar(c))
        return found;
    const auto code = static_cast<unsigned>(static_cast<uint16_t>(c));
    return mCharData[0] ? &mCharData[0][code & 0xFF] : nullptr;
}

} // namespace Engine
