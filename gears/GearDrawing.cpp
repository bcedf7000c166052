#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gears/Gear.h"
#include "gears/Gears.h"
#include "gears/GearsSettings.h"

#include <boost/make_shared.hpp>
#include <cmath>

namespace tovak::gears {

// The engine turns pictures the other way from the game's angles, hence -angle; the hit test
// undoes exactly this.
void Gear::draw_turned(Engine::Graphics& graphics, Engine::MemoryImage& picture, math::Point2f centre) const
{
    const float w = static_cast<float>(picture.mWidth);
    const float h = static_cast<float>(picture.mHeight);
    const Engine::Color tint(255, 255, 255, static_cast<int>(m_alpha));
    graphics.mDestImage->BlitRotated(&picture, centre.x - w * 0.5f + graphics.mTransX,
        centre.y - h * 0.5f + graphics.mTransY, Engine::Rect(0, 0, picture.mWidth, picture.mHeight), graphics.mClipRect,
        tint, Engine::DRAWMODE_NORMAL, -m_angle, w * 0.5f, h * 0.5f);
}

void Gear::draw(Engine::Graphics& graphics)
{
    if (m_image)
        draw_turned(graphics, *m_image, m_position);
    if (!m_owner->outlines_shown())
        return;
    if (!m_outline_image)
        build_outline_image();
    const float w = static_cast<float>(m_outline_image->mWidth);
    const float h = static_cast<float>(m_outline_image->mHeight);
    graphics.DrawImageRotated(
        m_outline_image.get(), m_position.x - w * 0.5f, m_position.y - h * 0.5f, -m_angle, w * 0.5f, h * 0.5f);
}

void Gear::draw_shadow(Engine::Graphics& graphics) const
{
    if (m_shadow_image)
        draw_turned(graphics, *m_shadow_image, shadow_position());
}

// Each tooth a trapezoid of base width l0 on the base circle, height h and tip width l1, the gaps
// straight chords between them, and a small square at the middle.
void Gear::build_outline_image()
{
    const GearsSettings& s = m_owner->settings();
    const int size = 2 * static_cast<int>(s.outer_radius(m_type)) + 2;
    m_outline_image = boost::make_shared<Engine::MemoryImage>();
    m_outline_image->Create(size, size);
    m_outline_image->ClearBits();
    Engine::Graphics graphics(m_outline_image.get());
    graphics.SetColor(Engine::Color(255, 255, 255));
    const float cx = static_cast<float>(size) * 0.5f;
    const float cy = static_cast<float>(size) * 0.5f;
    const float radius = s.base_radius(m_type);
    const float k = 1.0f / radius;
    const float a = k * s.m_tooth_l0;
    const float b = k * s.m_tooth_d;
    graphics.DrawRect(static_cast<int>(cx) - 1, static_cast<int>(cy) - 1, 3, 3);
    const math::Point2f c{cx, cy};
    auto on_circle = [&](float angle) { return c + math::Vector2f(std::cos(angle), std::sin(angle)) * radius; };
    auto line = [&](math::Point2f from, math::Point2f to) {
        graphics.DrawLine(
            static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x), static_cast<int>(to.y));
    };
    const unsigned int count = s.m_gear_types[m_type].m_teeth;
    for (unsigned int i = 0; i < count; ++i) {
        const float phi = static_cast<float>(i) * (b + a);
        const math::Point2f p0 = on_circle(phi);
        const math::Point2f p1 = on_circle(phi + a);
        const math::Point2f p2 = on_circle(phi + a + b);
        const math::Point2f middle{(p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f};
        const math::Vector2f u = math::normalized(middle - c);
        const math::Vector2f v = math::normalized(p1 - p0);
        const math::Point2f top_left = middle + u * s.m_tooth_h - v * (s.m_tooth_l1 * 0.5f);
        const math::Point2f top_right = middle + u * s.m_tooth_h + v * (s.m_tooth_l1 * 0.5f);
        line(p0, top_left);
        line(top_left, top_right);
        line(top_right, p1);
        line(p1, p2);
    }
}

} // namespace tovak::gears
