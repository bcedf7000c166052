#pragma once
// One line of text rendered once into an image, shared by the string spots: measured as the
// font's string width plus a 10-pixel margin on each side by the font's height.
#include "engine/graphics/MemoryImage.h"
#include "engine/types/Color.h"

#include <memory>
#include <string>

namespace Engine {
class Font;
} // namespace Engine

namespace tovak::ui {

class TextImageCache {
public:
    // Measures again (0, 0 without a font, and without a text unless `empty_text_counts`) and
    // drops the rendering.
    void measure(Engine::Font* font, const std::wstring& text, bool empty_text_counts = false);
    void drop() { m_image.reset(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The rendering, made when missing.
    Engine::MemoryImage& image(Engine::Font& font, const std::wstring& text, const Engine::Color& color);

private:
    std::unique_ptr<Engine::MemoryImage> m_image;
    int m_width = 0;
    int m_height = 0;
};

} // namespace tovak::ui
