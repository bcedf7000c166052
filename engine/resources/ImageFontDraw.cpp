// Drawing image-font text: every glyph of every active layer goes in its order bucket, and the
// buckets are drawn from the lowest order up, so that (say) all shadows come before all faces.
#include "engine/graphics/Graphics.h"
#include "engine/resources/FontData.h"
#include "engine/resources/ImageFont.h"

#include <algorithm>

namespace Engine {

namespace {

constexpr int kQueueSize = 4096; // glyphs of one string at most
constexpr int kBucketCount = 256;
constexpr size_t kKeptStrings = 64;
// Colours kept for one text: a caption fading in or out is drawn in a new colour every frame.
constexpr size_t kKeptColours = 8;

// Multiply then add, kept to 0..255 so that no component spills into its neighbour.
int Tint(int multiply, int component, int add) { return std::clamp(multiply * component / 255 + add, 0, 255); }

} // namespace

ImageFont::LaidString ImageFont::LayOut(const std::wstring& text, const Color& color)
{
    LaidString laid;
    laid.color = color;
    std::vector<int> buckets;
    int pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = mFontData->MapChar(text[i]);
        const wchar_t next = i + 1 < text.size() ? mFontData->MapChar(text[i + 1]) : 0;
        int newPen = pen;
        for (const ActiveFontLayer& active : mActiveLayerList) {
            const FontLayer& layer = *active.mBaseFontLayer;
            const CharData* entry = layer.CharOrPageZero(c);
            const Rect* source = active.RectOf(c);
            if (entry == nullptr || source == nullptr)
                continue; // neither its page nor page 0: nothing drawn
            // Drawing scales as measuring does, so glyphs land where the layout put them.
            const double scale = layer.mPointSize != 0 ? mPointSize * mScale / layer.mPointSize : mScale;
            int kerning = 0;
            if (next != 0) {
                auto found = entry->mKerningOffsets.find(next);
                if (found != entry->mKerningOffsets.end())
                    kerning = found->second;
            }
            int glyphX, glyphY, advance, extra;
            if (scale == 1.0) {
                glyphX = pen + layer.mOffsetX + entry->mOffsetX;
                glyphY = -layer.mAscent + entry->mOffsetY + layer.mOffsetY;
                advance = entry->mWidth;
                extra = next != 0 ? layer.mSpacing + kerning : 0;
            } else {
                glyphX = pen + TruncToPixels(scale * (layer.mOffsetX + entry->mOffsetX));
                glyphY = -TruncToPixels(scale * (layer.mAscent - entry->mOffsetY - layer.mOffsetY));
                advance = TruncToPixels(scale * entry->mWidth);
                extra = next != 0 ? TruncToPixels(scale * (layer.mSpacing + kerning)) : 0;
            }
            const Color tinted(Tint(layer.mColorMult.mRed, color.mRed, layer.mColorAdd.mRed),
                Tint(layer.mColorMult.mGreen, color.mGreen, layer.mColorAdd.mGreen),
                Tint(layer.mColorMult.mBlue, color.mBlue, layer.mColorAdd.mBlue),
                Tint(layer.mColorMult.mAlpha, color.mAlpha, layer.mColorAdd.mAlpha));
            if (laid.glyphs.size() >= static_cast<size_t>(kQueueSize))
                break;
            buckets.push_back(std::clamp(layer.mBaseOrder + entry->mOrder + 128, 0, kBucketCount - 1));
            laid.glyphs.push_back(LaidGlyph{active.mScaledImage, glyphX, glyphY, *source, layer.mDrawMode, tinted});
            laid.rects.push_back(Rect(glyphX, glyphY, source->mWidth, source->mHeight));
            newPen = std::max(newPen, pen + advance + extra);
        }
        pen = newPen;
    }
    laid.width = pen;
    // Lower order buckets first, each in the text's order: all shadows before all faces.
    std::vector<size_t> order(laid.glyphs.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&buckets](size_t a, size_t b) { return buckets[a] < buckets[b]; });
    std::vector<LaidGlyph> sorted;
    sorted.reserve(order.size());
    for (size_t i : order)
        sorted.push_back(laid.glyphs[i]);
    laid.glyphs = std::move(sorted);
    return laid;
}

const ImageFont::LaidString& ImageFont::LaidOut(const std::wstring& text, const Color& color)
{
    // Captions are drawn again every frame in the same text and colour: their glyphs are laid
    // out once while the layers stay chosen as they are.
    CheckKeptLayouts(); // before the layers are chosen again, which drops what was kept
    EnsureLayers();
    auto found = mLaidStrings.find(text);
    if (found == mLaidStrings.end()) {
        if (mLaidStrings.size() >= kKeptStrings)
            mLaidStrings.clear(); // texts that change all the time must not pile up
        found = mLaidStrings.emplace(text, std::vector<LaidString>()).first;
    }
    for (const LaidString& laid : found->second)
        if (laid.color == color)
            return laid;
    if (found->second.size() >= kKeptColours)
        found->second.clear();
    found->second.push_back(LayOut(text, color));
    return found->second.back();
}

void ImageFont::DrawStringWithRects(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
    const Rect&, std::list<Rect>* rects, int* width)
{
    std::lock_guard<std::mutex> guard(KeptLock());
    if (rects != nullptr)
        rects->clear();
    if (!mFontData->mInitialized) {
        if (width != nullptr)
            *width = 0;
        return;
    }
    const LaidString& laid = LaidOut(text, color);
    const bool colorize = g->GetColorizeImages();
    g->SetColorizeImages(true);
    if (rects != nullptr)
        for (const Rect& rect : laid.rects)
            rects->push_back(Rect(x + rect.mX, y + rect.mY, rect.mWidth, rect.mHeight));
    if (width != nullptr)
        *width = laid.width;

    const Color saved = g->GetColor();
    for (const LaidGlyph& glyph : laid.glyphs) {
        const int oldMode = g->GetDrawMode();
        if (glyph.drawMode != -1)
            g->SetDrawMode(glyph.drawMode);
        g->SetColor(glyph.color);
        if (glyph.image != nullptr)
            g->DrawImage(glyph.image, x + glyph.x, y + glyph.y, glyph.source);
        if (glyph.drawMode != -1)
            g->SetDrawMode(oldMode);
    }
    g->SetColor(saved);
    g->SetColorizeImages(colorize);
}

} // namespace Engine
