/*
 * Keeps a line of text as an image and draws that image until something it depends on changes. A
 * new text or font is measured at once, while the image is made at the next draw in the measured
 * size, so measuring has to come first.
 */
#include "library/ui/gui/StringSpot.h"

#include "engine/graphics/Graphics.h"

#include <algorithm>

namespace tovak::ui {

void TextLineSpot::set_text(const std::wstring& text)
{
    if (text == m_text)
        return;
    m_text = text;
    measure();
}

void TextLineSpot::set_font(Engine::Font* font)
{
    if (font == m_font)
        return;
    m_font = font;
    measure();
}

void TextLineSpot::set_color(const Engine::Color& color)
{
    m_color = color;
    m_cache.drop();
}

Engine::MemoryImage* TextLineSpot::rendering()
{
    if (m_text.empty() || m_font == nullptr)
        return nullptr;
    return &m_cache.image(*m_font, m_text, m_color);
}

Engine::Rect TextLineSpot::shown_part(const Engine::MemoryImage& image) const
{
    return {0, 0, std::min(dimensions().width, image.mWidth), image.mHeight};
}

void StringSpot::draw_content(Engine::Graphics& g)
{
    Engine::MemoryImage* image = rendering();
    if (image == nullptr)
        return;
    const Engine::Rect part = shown_part(*image);
    // When centred, m_left is the middle: a rendering 120 wide in a spot 100 wide at 200 shows 100
    // pixels, from 150 to 250.
    g.DrawImage(image, m_centered ? m_left - part.mWidth / 2 : m_left, m_top, part);
}

void OrientedString::set_angle(float angle)
{
    if (angle == m_angle)
        return;
    m_angle = angle;
    measure();
}

void OrientedString::draw_content(Engine::Graphics& g)
{
    Engine::MemoryImage* image = rendering();
    if (image == nullptr)
        return;
    const Engine::Rect part = shown_part(*image);
    g.DrawImageRotated(image, m_left, m_top, m_angle, &part);
}

} // namespace tovak::ui
