// Drawing image-font text: every glyph of every active layer is queued in its order bucket, then
// the buckets are drawn from the lowest order up, so that (say) all shadows come before all faces.
#include "engine/graphics/Graphics.h"
#include "engine/resources/FontData.h"
#include "engine/resources/ImageFont.h"

#include <algorithm>
#include <mutex>

namespace Engine {

namespace {

constexpr int kQueueSize = 4096;
constexpr int kBucketCount = 256;

struct GlyphEntry {
    Image* image;
    int x;
    int y;
    Rect source;
    int drawMode;
    Color color;
    int next; // the next entry of the same bucket, -1 at the end
};

// Process-wide storage: drawing a string allocates nothing.
struct GlyphQueue {
    std::mutex lock;
    GlyphEntry entries[kQueueSize];
    int count = 0;
    int head[kBucketCount];
    int tail[kBucketCount];

    void Clear()
    {
        count = 0;
        std::fill(std::begin(head), std::end(head), -1);
        std::fill(std::begin(tail), std::end(tail), -1);
    }
    void Append(int bucket, const GlyphEntry& entry)
    {
        entries[count] = entry;
        entries[count].next = -1;
        if (tail[bucket] < 0)
            head[bucket] = count;
        else
            entries[tail[bucket]].next = count;
        tail[bucket] = count;
        ++count;
    }
};

GlyphQueue& Queue()
{
    static GlyphQueue queue;
    return queue;
}

// Multiply then add, kept to 0..255 so that no component spills into its neighbour.
int Tint(int multiply, int component, int add) { return std::clamp(multiply * component / 255 + add, 0, 255); }

} // namespace

void ImageFont::DrawStringWithRects(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
    const Rect&, std::list<Rect>* rects, int* width)
{
    GlyphQueue& queue = Queue();
    std::lock_guard<std::mutex> guard(queue.lock);
    queue.Clear();
    if (rects != nullptr)
        rects->clear();
    if (!mFontData->mInitialized) {
        if (width != nullptr)
            *width = 0;
        return;
    }
    EnsureLayers();
    const bool colorize = g->GetColorizeImages();
    g->SetColorizeImages(true);

    int pen = x;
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
                glyphY = y - layer.mAscent + entry->mOffsetY + layer.mOffsetY;
                advance = entry->mWidth;
                extra = next != 0 ? layer.mSpacing + kerning : 0;
            } else {
                glyphX = pen + TruncToPixels(scale * (layer.mOffsetX + entry->mOffsetX));
                glyphY = y - TruncToPixels(scale * (layer.mAscent - entry->mOffsetY - layer.mOffsetY));
                advance = TruncToPixels(scale * entry->mWidth);
                extra = next != 0 ? TruncToPixels(scale * (layer.mSpacing + kerning)) : 0;
            }
            const Color tinted(Tint(layer.mColorMult.mRed, color.mRed, layer.mColorAdd.mRed),
                Tint(layer.mColorMult.mGreen, color.mGreen, layer.mColorAdd.mGreen),
                Tint(layer.mColorMult.mBlue, color.mBlue, layer.mColorAdd.mBlue),
                Tint(layer.mColorMult.mAlpha, color.mAlpha, layer.mColorAdd.mAlpha));
            const int bucket = std::clamp(layer.mBaseOrder + entry->mOrder + 128, 0, kBucketCount - 1);
            if (queue.count >= kQueueSize)
                break;
            queue.Append(bucket, GlyphEntry{active.mScaledImage, glyphX, glyphY, *source, layer.mDrawMode, tinted, -1});
            if (rects != nullptr)
                rects->push_back(Rect(glyphX, glyphY, source->mWidth, source->mHeight));
            newPen = std::max(newPen, pen + advance + extra);
        }
        pen = newPen;
    }
    if (width != nullptr)
        *width = pen - x;

    const Color saved = g->GetColor();
    for (int bucket = 0; bucket < kBucketCount; ++bucket) {
        for (int at = queue.head[bucket]; at >= 0; at = queue.entries[at].next) {
            const GlyphEntry& glyph = queue.entries[at];
            const int oldMode = g->GetDrawMode();
            if (glyph.drawMode != -1)
                g->SetDrawMode(glyph.drawMode);
            g->SetColor(glyph.color);
            if (glyph.image != nullptr)
                g->DrawImage(glyph.image, glyph.x, glyph.y, glyph.source);
            if (glyph.drawMode != -1)
                g->SetDrawMode(oldMode);
        }
    }
    g->SetColor(saved);
    g->SetColorizeImages(colorize);
}

} // namespace Engine
