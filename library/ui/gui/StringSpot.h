#pragma once
// One line of text, drawn from a cached rendering, optionally centred on its left edge.
#include "library/ui/gui/BasicSpot.h"
#include "library/ui/gui/TextImageCache.h"

namespace tovak::ui {

class StringSpot : public BasicSpot {
public:
    void set_text(const std::wstring& text);
    void set_font(Engine::Font* font);
    // Always drops the rendering.
    void set_color(const Engine::Color& color);
    // Cannot be cleared.
    void set_centered() { m_centered = true; }
    const std::wstring& text() const { return m_text; }
    math::Dimensions2<int> text_size() const { return {m_cache.width(), m_cache.height()}; }

protected:
    void draw_content(Engine::Graphics& g) override;

private:
    std::wstring m_text;
    Engine::Font* m_font = nullptr;
    Engine::Color m_color{0, 0, 0, 255};
    bool m_centered = false;
    TextImageCache m_cache;
};

// One line of text drawn at an angle about the middle of its rendering.
class OrientedString : public BasicSpot {
public:
    void set_text(const std::wstring& text);
    void set_font(Engine::Font* font);
    void set_angle(float angle);
    void set_color(const Engine::Color& color);
    math::Dimensions2<int> text_size() const { return {m_cache.width(), m_cache.height()}; }

protected:
    void draw_content(Engine::Graphics& g) override;

private:
    std::wstring m_text;
    Engine::Font* m_font = nullptr;
    Engine::Color m_color{0, 0, 0, 255};
    float m_angle = 0.0f;
    TextImageCache m_cache;
};

} // namespace tovak::ui
