/*
 * Selects the layers of a reference-counted FontData that suit a font's size and tags, and
 * measures text with them. PrepareLayers builds one ActiveFontLayer per chosen layer, with its
 * image and glyph rectangles, and folds the layers' metrics into the font's own. Changing the
 * size, scale or tags only clears mActiveListValid; EnsureLayers rebuilds the list when a
 * character is next measured. String widths are kept per font under one lock common to all fonts,
 * and CheckKeptLayouts has to run before they are looked up. The 8-bit string overloads widen
 * their text and go through the wide ones.
 */
#include "engine/resources/ImageFont.h"

#include "engine/graphics/DDImage.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/resources/FontData.h"
#include "engine/resources/ResourceHost.h"
#include "engine/toolbox/TextHelpers.h"

#include <algorithm>

namespace Engine {

namespace {

// The pages of a layer in order, with their characters in code order.
template <class Fn>
void ForEachChar(const FontLayer& layer, Fn fn)
{
    // Pages without character data are null and are skipped whole.
    for (int page = 0; page < FontLayer::kPageCount; ++page)
        if (layer.mCharData[page])
            for (int i = 0; i < FontLayer::kPageSize; ++i)
                fn(page, i, layer.mCharData[page][i]);
}

} // namespace

// The image pointer is first copied as it is. If the other layer owns its image, the pointer must
// then be replaced by a copy, or both destructors would delete the same image.
ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mBaseFontLayer(other.mBaseFontLayer), mScaledImage(other.mScaledImage), mOwnsImage(other.mOwnsImage)
{
    if (mOwnsImage && other.mScaledImage != nullptr) {
        ResourceHost* app = mBaseFontLayer != nullptr && mBaseFontLayer->mFontData != nullptr
            ? mBaseFontLayer->mFontData->mApp
            : nullptr;
        // Without a display only a MemoryImage can be copied. Any other kind leaves a null image,
        // which the destructor may still delete harmlessly.
        auto* source = dynamic_cast<MemoryImage*>(other.mScaledImage);
        if (app != nullptr && app->HostHasDisplay())
            mScaledImage = app->HostCopyImage(other.mScaledImage);
        else
            mScaledImage = source != nullptr ? new MemoryImage(*source) : nullptr;
    }
    // Pages the other layer lacks stay null here too, so RectOf falls back to page 0 in the copy
    // just as in the source.
    for (int page = 0; page < 256; ++page) {
        if (!other.mScaledCharImageRects[page])
            continue;
        mScaledCharImageRects[page] = std::make_unique<Rect[]>(256);
        std::copy(other.mScaledCharImageRects[page].get(), other.mScaledCharImageRects[page].get() + 256,
            mScaledCharImageRects[page].get());
    }
}

ActiveFontLayer::~ActiveFontLayer()
{
    if (mOwnsImage)
        delete mScaledImage;
}

const Rect* ActiveFontLayer::RectOf(wchar_t c) const
{
    // Cutting the character to 16 bits keeps the page below 256 whatever the size of wchar_t.
    // 0x4E2D looks in page 0x4E at slot 0x2D, or at slot 0x2D of page 0 when that page is absent.
    const auto code = static_cast<unsigned>(static_cast<uint16_t>(c));
    if (mScaledCharImageRects[code >> 8])
        return &mScaledCharImageRects[code >> 8][code & 0xFF];
    return mScaledCharImageRects[0] ? &mScaledCharImageRects[0][code & 0xFF] : nullptr;
}

ImageFont::ImageFont(ResourceHost* app, const std::string& descriptionFile) : mFontData(new FontData())
{
    // Counts this font's own reference; copies add theirs and the destructor that takes the count
    // to 0 deletes the data.
    mFontData->mRefCount = 1;
    mFontData->Load(app, descriptionFile);
    // Must come before PrepareLayers, which chooses layers by this size.
    mPointSize = mFontData->mDefaultPointSize;
    PrepareLayers();
    // Set even when loading left the data uninitialized: the list is then empty, and is not tried
    // again until the size, scale or tags change.
    mActiveListValid = true;
}

ImageFont::ImageFont(Image* image, const std::string& metricsFile) : mFontData(new FontData())
{
    mFontData->mRefCount = 1;
    mFontData->LoadOldFormat(image, metricsFile);
    mPointSize = mFontData->mDefaultPointSize;
    PrepareLayers();
    mActiveListValid = true;
}

// The copied layers keep pointing at the same FontLayer objects, which is valid because the font
// data is shared. Kept widths are not taken over. If the other list is stale, this one starts
// empty and is built on first use.
ImageFont::ImageFont(const ImageFont& other)
    : Font(other), mFontData(other.mFontData), mPointSize(other.mPointSize), mTagVector(other.mTagVector),
      mActiveListValid(other.mActiveListValid), mScale(other.mScale)
{
    ++mFontData->mRefCount;
    if (mActiveListValid)
        for (const ActiveFontLayer& active : other.mActiveLayerList)
            mActiveLayerList.emplace_back(active);
}

ImageFont::~ImageFont()
{
    // The active layers point into the font data, so they go before it may be deleted.
    mActiveLayerList.clear();
    if (--mFontData->mRefCount == 0)
        delete mFontData;
}

Font* ImageFont::Duplicate() { return new ImageFont(*this); }

void ImageFont::PrepareLayers()
{
    if (!mFontData->mInitialized)
        return;
    // Kept layouts point into the layers' images.
    mWidths.clear();
    mLaidStrings.clear();
    mActiveLayerList.clear();
    mAscent = mAscentPadding = mHeight = mLineSpacingOffset = 0;
    bool first = true;
    for (FontLayer& layer : mFontData->mFontLayerList) {
        // Both limits are inclusive and a maximum of -1 means no upper limit: with 10 to 14, size
        // 14 is taken and 15 is not.
        if (mPointSize < layer.mMinPointSize || (layer.mMaxPointSize != -1 && layer.mMaxPointSize < mPointSize))
            continue;
        auto has = [](const std::vector<std::wstring>& tags, const std::wstring& tag) {
            return std::find(tags.begin(), tags.end(), tag) != tags.end();
        };
        // A layer without required tags passes, as all_of is true for an empty list.
        if (!std::all_of(layer.mRequiredTags.begin(), layer.mRequiredTags.end(),
                [&](const std::wstring& t) { return has(mTagVector, t); }))
            continue;
        if (std::any_of(mTagVector.begin(), mTagVector.end(),
                [&](const std::wstring& t) { return has(layer.mExcludedTags, t); }))
            continue;

        ActiveFontLayer& active = mActiveLayerList.emplace_back();
        active.mBaseFontLayer = &layer;
        // Everything below is scaled by s / p. A 20-point layer in a 10-point font at scale 1.5
        // has p = 20 and s = 15, so a glyph 16 wide becomes 12. A layer with point size 0 follows
        // mScale alone.
        double p = 1.0;
        double s = mScale;
        if (mScale != 1.0 || (layer.mPointSize != 0 && layer.mPointSize != mPointSize)) {
            if (layer.mPointSize != 0) {
                p = layer.mPointSize;
                s = mPointSize * mScale;
            }
            // The first pass only places the glyphs side by side in one row, because the size of
            // the image is not known until all are measured. Widths 12, 5 and 9 start at 0, 12 and
            // 17 and need a strip 26 wide.
            int x = 0, tallest = 0;
            ForEachChar(layer, [&](int page, int i, const CharData& c) {
                if (!active.mScaledCharImageRects[page])
                    active.mScaledCharImageRects[page] = std::make_unique<Rect[]>(256);
                const int w = TruncToPixels((1.0 / p) * (c.mImageRect.mWidth * s));
                const int h = TruncToPixels((1.0 / p) * (s * c.mImageRect.mHeight));
                active.mScaledCharImageRects[page][i] = Rect(x, 0, w, h);
                x += w;
                tallest = std::max(tallest, h);
            });
            auto* scaled
                = new MemoryImage(mFontData->mApp != nullptr ? mFontData->mApp->HostImageApplication() : nullptr);
            if (x > 0 && tallest > 0)
                scaled->Create(x, tallest);
            active.mScaledImage = scaled;
            active.mOwnsImage = true;
            if (Image* source = layer.mImage.GetImage(); source != nullptr && x > 0 && tallest > 0) {
                const Rect whole(0, 0, x, tallest);
                ForEachChar(layer, [&](int page, int i, const CharData& c) {
                    const Rect& dest = active.mScaledCharImageRects[page][i];
                    // A small glyph can shrink to no pixels at all, and blank characters may have
                    // no source area; neither has anything to blit.
                    if (dest.mWidth > 0 && dest.mHeight > 0 && c.mImageRect.mWidth > 0 && c.mImageRect.mHeight > 0)
                        scaled->BlitStretched(source, dest, c.mImageRect, whole, Color::White, 0, false);
                });
            }
            scaled->ConvertToPalette();
        } else {
            // At the layer's own size its image and rectangles are used directly, so the image
            // must not be deleted with the active layer.
            active.mScaledImage = layer.mImage.GetImage();
            active.mOwnsImage = false;
            ForEachChar(layer, [&](int page, int i, const CharData& c) {
                if (!active.mScaledCharImageRects[page])
                    active.mScaledCharImageRects[page] = std::make_unique<Rect[]>(256);
                active.mScaledCharImageRects[page][i] = c.mImageRect;
            });
        }
        const double k = 1.0 / p;
        // The ascent and height take the largest value of the chosen layers, while the padding
        // takes the smallest.
        mAscent = std::max(mAscent, TruncToPixels(k * (layer.mAscent * s)));
        mHeight = std::max(mHeight, TruncToPixels(k * (s * layer.mDefaultHeight)));
        const int padding = TruncToPixels(k * (layer.mAscentPadding * s));
        // The first layer sets the value unconditionally: starting from 0, paddings of 3 and 2
        // would never count as smaller. The line offset below needs the same for negative values.
        if (first || padding < mAscentPadding)
            mAscentPadding = padding;
        const int lineOffset = TruncToPixels(k * (layer.mLineSpacingOffset * s));
        if (first || lineOffset > mLineSpacingOffset)
            mLineSpacingOffset = lineOffset;
        first = false;
    }
}

void ImageFont::EnsureLayers()
{
    if (mActiveListValid)
        return;
    PrepareLayers();
    mActiveListValid = true;
}

// Returns the widest result among the active layers, not their sum, and never less than 0. With an
// unscaled width of 8, spacing 1 and kerning -2, a layer asks for 8 - 1 = 7.
int ImageFont::GetCharWidthKerned(wchar_t c, wchar_t previous)
{
    EnsureLayers();
    // Both characters are mapped before any lookup, since the character data and the kerning
    // offsets are searched by mapped characters.
    c = mFontData->MapChar(c);
    if (previous != 0)
        previous = mFontData->MapChar(previous);
    int widest = 0;
    for (const ActiveFontLayer& active : mActiveLayerList) {
        const FontLayer& layer = *active.mBaseFontLayer;
        const CharData* entry = layer.CharOrPageZero(c);
        if (entry == nullptr)
            continue; // neither its page nor page 0: no width
        const double f = mPointSize * mScale;
        auto scaled = [&](int value) {
            return layer.mPointSize != 0 ? TruncToPixels(value * f / layer.mPointSize) : TruncToPixels(value * mScale);
        };
        int extra = 0;
        // A previous character of 0 marks the start of a text, which gets neither spacing nor
        // kerning.
        if (previous != 0) {
            int kerning = 0;
            if (const CharData* before = layer.CharOrPageZero(previous)) {
                auto found = before->mKerningOffsets.find(c);
                if (found != before->mKerningOffsets.end())
                    kerning = found->second;
            }
            extra = scaled(layer.mSpacing + kerning);
        }
        widest = std::max(widest, scaled(entry->mWidth) + extra);
    }
    return widest;
}

int ImageFont::GetCharWidth(wchar_t c) { return GetCharWidthKerned(c, 0); }

// Passes the unmapped neighbour along, as GetCharWidthKerned does the mapping itself. It also
// brings the layers up to date on the first character.
int ImageFont::MeasureString(const std::wstring& text)
{
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i)
        width += GetCharWidthKerned(text[i], i > 0 ? text[i - 1] : 0);
    return width;
}

void ImageFont::CheckKeptLayouts()
{
    // Every change of size, scale or tags through this font marks the layers to be chosen
    // again; the keys catch one made behind its back.
    if (mActiveListValid && mKeptPointSize == mPointSize && mKeptScale == mScale && mKeptTags == mTagVector)
        return;
    // Stale layers drop everything even if the keys still match, because the layers are about to
    // be rebuilt.
    mWidths.clear();
    mLaidStrings.clear();
    mKeptPointSize = mPointSize;
    mKeptScale = mScale;
    mKeptTags = mTagVector;
}

std::mutex& ImageFont::KeptLock()
{
    // A local static is created once even if several threads arrive together. The mutex is not
    // recursive, so code that holds it must not call GetStringWidth.
    static std::mutex lock;
    return lock;
}

int ImageFont::GetStringWidth(const std::wstring& text)
{
    if (text.empty())
        return 0; // measuring nothing prepares no layers
    // Held through the measuring as well, which may rebuild the layer list and not just read the
    // kept widths.
    std::lock_guard<std::mutex> guard(KeptLock());
    // Buttons and labels measure the same captions every frame.
    CheckKeptLayouts();
    if (const auto found = mWidths.find(text); found != mWidths.end())
        return found->second;
    const int width = MeasureString(text);
    // Texts that change all the time (counters, names typed) must not pile up.
    constexpr size_t kKeptWidths = 256;
    if (mWidths.size() >= kKeptWidths)
        mWidths.clear();
    // Stored only after measuring, because that may run PrepareLayers, which empties mWidths.
    mWidths.emplace(text, width);
    return width;
}

void ImageFont::DrawString(
    Graphics* g, int x, int y, const std::wstring& text, const Color& color, const Rect& clipRect)
{
    DrawStringWithRects(g, x, y, text, color, clipRect, nullptr, nullptr);
}

// Nothing is rebuilt here, so several changes in a row cost a single rebuild at the next
// measurement.
void ImageFont::SetPointSize(int pointSize)
{
    mPointSize = pointSize;
    mActiveListValid = false;
}

int ImageFont::GetPointSize() { return mPointSize; }

void ImageFont::SetScale(double scale)
{
    mScale = scale;
    mActiveListValid = false;
}

int ImageFont::GetDefaultPointSize() { return mFontData->mDefaultPointSize; }

// Tags are stored in upper case, so raising the query as well makes the comparison ignore case.
bool ImageFont::HasTag(const std::string& tag)
{
    const std::wstring upper = ToUpperW(NarrowToWide(tag));
    return std::find(mTagVector.begin(), mTagVector.end(), upper) != mTagVector.end();
}

// Refusing a tag already present keeps the list free of duplicates, so RemoveTag needs to erase
// only one entry. The layers stay valid when nothing was added.
bool ImageFont::AddTag(const std::string& tag)
{
    if (HasTag(tag))
        return false;
    mTagVector.push_back(ToUpperW(NarrowToWide(tag)));
    mActiveListValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    auto found = std::find(mTagVector.begin(), mTagVector.end(), ToUpperW(NarrowToWide(tag)));
    if (found == mTagVector.end())
        return false;
    mTagVector.erase(found);
    mActiveListValid = false;
    return true;
}

// An unknown name gives an empty string.
std::wstring ImageFont::GetDefine(const std::string& name)
{
    DataElement* value = mFontData->FindDefine(NarrowToWide(name));
    return value != nullptr ? mFontData->ValueToText(*value) : std::wstring();
}

// Going through unsigned char keeps bytes from 0x80 up in page 0: 0xE9 becomes character 0xE9
// instead of a negative value widened into another page.
int ImageFont::GetCharWidth(char c) { return GetCharWidth(static_cast<wchar_t>(static_cast<unsigned char>(c))); }

int ImageFont::GetCharWidthKerned(char c, char previous)
{
    return GetCharWidthKerned(static_cast<wchar_t>(static_cast<unsigned char>(c)),
        static_cast<wchar_t>(static_cast<unsigned char>(previous)));
}

// Shares the kept widths with wide text, since the lookup happens after widening.
int ImageFont::GetStringWidth(const std::string& text) { return GetStringWidth(NarrowToWide(text)); }

void ImageFont::DrawString(Graphics* g, int x, int y, const std::string& text, const Color& color, const Rect& clipRect)
{
    DrawStringWithRects(g, x, y, NarrowToWide(text), color, clipRect, nullptr, nullptr);
}

void ImageFont::DrawStringWithRects(Graphics* g, int x, int y, const std::string& text, const Color& color,
    const Rect& clipRect, std::list<Rect>* rects, int* width)
{
    DrawStringWithRects(g, x, y, NarrowToWide(text), color, clipRect, rects, width);
}

} // namespace Engine
