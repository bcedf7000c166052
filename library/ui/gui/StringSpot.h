#pragma once
// Single lines of text drawn from a cached rendering: StringSpot straight, optionally centred on
// its left edge; OrientedString at an angle about the middle of the rendering.
#include "library/ui/gui/BasicSpot.h"
#include "library/ui/gui/TextImageCache.h"

namespace tovak::ui {

// What both line spots hold: the text, font and colour, and the rendering they give.
class TextLineSpot : public BasicSpot {
public:
    // Each, when the value differs, measures again and drops the rendering.
    void set_text(const std::wstring& text);
    void set_font(Engine::Font* font);
    // Always drops the rendering.
    void set_color(const Engine::Color& color);
    const std::wstring& text() const { return m_text; }
    math::Dimensions2<int> text_size() const { return {m_cache.width(), m_cache.height()}; }

protected:
    // Null without a text or a font.
    Engine::MemoryImage* rendering();
    // The part of the rendering shown: its width, at most the spot's.
    Engine::Rect shown_part(const Engine::MemoryImage& image) const;
    void measure() { m_cache.measure(m_font, m_text, empty_text_measured()); }
    // Whether an empty text still measures the margins by the font's height.
    virtual bool empty_text_measured() const { return false; }

private:
    std::wstring m_text;
    Engine::Font* m_font = nullptr;
    Engine::Color m_color{0, 0, 0, 255};
    TextImageCache m_cache;
};

class StringSpot : public TextLineSpot {
public:
    // Cannot be cleared.
    void set_centered() { m_centered = true; }

protected:
    void draw_content(Engine::Graphics& g) override;

private:
    bool m_centered = false;
};

class OrientedString : public TextLineSpot {
public:
    void set_angle(float angle);

protected:
    void draw_content(Engine::Graphics& g) override;
    bool empty_text_measured() const override { return true; }

private:
    float m_angle = 0.0f;
};

} // namespace tovak::ui
