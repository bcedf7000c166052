#include "gears/Gear.h"

#include "Core/ImageLoader.h"
#include "engine/graphics/MemoryImage.h"
#include "gears/Gears.h"
#include "gears/GearsSettings.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <string>

namespace tovak::gears {

namespace {

boost::shared_ptr<Engine::MemoryImage> load_picture(const std::string& file)
{
    return boost::dynamic_pointer_cast<Engine::MemoryImage>(brakken::core::load_image_file(file, true));
}

// A black disc of alpha 150 over the outer radius.
boost::shared_ptr<Engine::MemoryImage> made_shadow(float outer_radius)
{
    const int size = 2 * static_cast<int>(outer_radius) + 2;
    auto shadow = boost::make_shared<Engine::MemoryImage>();
    shadow->Create(size, size);
    uint32_t* bits = shadow->GetBits();
    const float c = static_cast<float>(size) * 0.5f;
    const float r2 = outer_radius * outer_radius;
    for (int k = 0; k < size; ++k) {
        for (int i = 0; i < size; ++i) {
            const float dx = c - static_cast<float>(i);
            const float dy = c - static_cast<float>(k);
            bits[i + size * k] = dx * dx + dy * dy <= r2 ? 150u << 24 : 0u;
        }
    }
    shadow->OnBitsChanged();
    return shadow;
}

} // namespace

Gear::Gear(Gears& game, int type) : m_owner(&game), m_type(type)
{
    const GearsSettings& s = game.settings();
    const std::string path = s.m_gears_images_dir + "/" + s.m_gear_types[type].m_image;
    m_image = load_picture(path);
    m_shadow_image = load_picture(path + "_shadow");
    if (!m_shadow_image)
        m_shadow_image = made_shadow(s.outer_radius(type));
}

void Gear::attach_at(math::Point2f point)
{
    m_state = State::attached;
    m_position = point;
}

bool Gear::hit_test(math::Point2f point) const
{
    const float dx = point.x - m_position.x;
    const float dy = point.y - m_position.y;
    const float q = dx * dx + dy * dy;
    if (!m_image) {
        const float r = m_owner->settings().base_radius(m_type);
        return r * r >= q;
    }
    const int w = m_image->mWidth;
    const int h = m_image->mHeight;
    const float a = std::atan2(dy, dx) - m_angle;
    const float r = std::sqrt(q);
    // Truncation toward zero keeps everything above -1 in column or row 0.
    const float column = r * std::cos(a) + static_cast<float>(w) * 0.5f;
    if (!(column > -1.0f && column < static_cast<float>(w)))
        return false;
    const float row = r * std::sin(a) + static_cast<float>(h) * 0.5f;
    if (!(row > -1.0f && row < static_cast<float>(h)))
        return false;
    return m_image->PixelAt(static_cast<int>(column), static_cast<int>(row)) > 0xF9FFFFFFu;
}

math::Point2f Gear::shadow_position() const
{
    const GearsSettings& s = m_owner->settings();
    const math::Vector2f free = s.m_shadow_shift_free;
    const math::Vector2f on_axis = s.m_shadow_shift_attached;
    switch (m_state) {
    case State::free:
        return m_position + free;
    case State::attaching:
        return m_position + free + (on_axis - free) * m_progress;
    case State::attached:
        return m_position + on_axis;
    case State::detaching:
        return m_position + on_axis + (free - on_axis) * m_progress;
    }
    return m_position;
}

} // namespace tovak::gears
