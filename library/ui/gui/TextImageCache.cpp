#include "library/ui/gui/TextImageCache.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"

namespace tovak::ui {

void TextImageCache::measure(Engine::Font* font, const std::wstring& text, bool empty_text_counts)
{
    const bool shown = font != nullptr && (empty_text_counts || !text.empty());
    m_width = shown ? font->GetStringWidth(text) + 20 : 0;
    m_height = shown ? font->GetHeight() : 0;
    m_image.reset();
}

Engine::MemoryImage& TextImageCache::image(Engine::Font& font, const std::wstring& text, const Engine::Color& color)
{
    if (!m_image) {
        m_image = std::make_unique<Engine::MemoryImage>();
        m_image->Create(m_width, m_height);
        Engine::Graphics g(m_image.get());
        // The text starts 10 pixels in: the clip is the whole image, so no glyph is cut at the end.
        font.DrawString(&g, 10, font.GetAscent(), text, color, Engine::Rect(0, 0, m_width, m_height));
    }
    return *m_image;
}

} // namespace tovak::ui
