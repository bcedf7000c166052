#include "engine/graphics/TestFont.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"

namespace Engine {

void TestFont::DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color, const Rect& clipRect)
{
    mDrawCalls.push_back(DrawCall{x, y, text, color.ToInt()});
    if (!g || !g->mDestImage)
        return;
    // Each visible character is a block above the baseline, one pixel narrower than its advance.
    // An empty rectangle clips with the context alone, as the image fonts always do.
    const Rect clip = clipRect.mWidth > 0 && clipRect.mHeight > 0 ? clipRect : g->mClipRect;
    int left = static_cast<int>(static_cast<float>(x) + g->mTransX);
    int top = static_cast<int>(static_cast<float>(y) + g->mTransY) - Ascent;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L' ')
            continue;
        const platform::headless_font::GlyphBox box
            = platform::headless_font::BoxAt(left + static_cast<int>(i) * Advance, top);
        Rect glyph(box.x, box.y, box.width, box.height);
        Rect r = glyph.Intersection(clip);
        if (r.mWidth > 0 && r.mHeight > 0 && color.mAlpha != 0)
            g->mDestImage->FillRect(r, color, 0);
    }
}

} // namespace Engine
