#include "library/ui/gui/StringSpot.h"

#include "engine/graphics/Graphics.h"

#include <algorithm>

namespace tovak::ui {

namespace {

// The part of the rendering the spot shows: its width, at most the spot's.
Engine::Rect shown_part(const Engine::MemoryImage& image, int spot_width)
{
    return {0, 0, std::min(spot_width, image.mWidth), image.mHeight};
}

} // namespace

void StringSpot::set_text(const std::wstring& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_cache.measure(m_font, m_text);
}

void StringSpot::set_font(Engine::Font* font)
{
    if (font == m_font)
        return;
    m_font = font;
    m_cache.measure(m_font, m_text);
}

void StringSpot::set_color(const Engine::Color& color)
{
    m_color = color;
    m_cache.drop();
}

void StringSpot::draw_content(Engine::Graphics& g)
{
    if (m_text.empty() || m_font == nullptr)
        return;
    Engine::MemoryImage& image = m_cache.image(*m_font, m_text, m_color);
    const Engine::Rect part = shown_part(image, dimensions().width);
    g.DrawImage(&image, m_centered ? m_left - part.mWidth / 2 : m_left, m_top, part);
}

void OrientedString::set_text(const std::wstring& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_cache.measure(m_font, m_text);
}

void OrientedString::set_font(Engine::Font* font)
{
    if (font == m_font)
        return;
    m_font = font;
    m_cache.measure(m_font, m_text);
}

void OrientedString::set_angle(float angle)
{
    if (angle == m_angle)
        return;
    m_angle = angle;
    m_cache.measure(m_font, m_text);
}

void OrientedString::set_color(const Engine::Color& color)
{
    m_color = color;
    m_cache.drop();
}

void OrientedString::draw_content(Engine::Graphics& g)
{
    if (m_text.empty() || m_font == nullptr)
        return;
    Engine::MemoryImage& image = m_cache.image(*m_font, m_text, m_color);
    const Engine::Rect part = shown_part(image, dimensions().width);
    g.DrawImageRotated(&image, m_left, m_top, m_angle, &part);
}

} // namespace tovak::ui
