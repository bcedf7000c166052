/*
 * Paints the board from back to front: axes, gears that are not free, the border, then free gears,
 * which thus cover the border.
 */
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "gears/GearsImpl.h"

namespace tovak::gears {

void Gears::draw(Engine::Graphics& graphics)
{
    if (!m_impl->m_settings)
        return;
    const std::vector<Axis>& axes = m_impl->m_axes;
    const std::vector<boost::shared_ptr<Gear>>& gears = m_impl->m_gears;

    // The axes the gears would snap to show as taken.
    const std::vector<bool> targets = attach_targets();
    for (size_t i = 0; i < axes.size(); ++i) {
        // There is one target flag per axis, so the same index serves both lists.
        Engine::MemoryImage* picture
            = axes[i].m_gear.lock() || targets[i] ? m_impl->m_axis_busy_image.get() : m_impl->m_axis_image.get();
        if (!picture)
            continue;
        graphics.DrawImageAtFloat(picture, axes[i].m_point.x - static_cast<float>(picture->mWidth) * 0.5f,
            axes[i].m_point.y - static_cast<float>(picture->mHeight) * 0.5f);
    }

    // All these shadows go down before the gears, so none darkens a neighbouring gear.
    for (const auto& gear : gears)
        if (!gear->is_free())
            gear->draw_shadow(graphics);
    for (const auto& gear : gears)
        if (!gear->is_free())
            gear->draw(graphics);
    if (m_impl->m_border_image)
        graphics.DrawImage(m_impl->m_border_image.get(), 0, 0);
    for (const auto& gear : gears) {
        if (gear->is_free()) {
            // Here shadow and gear alternate, so a free gear's shadow falls on the free gears
            // before it.
            gear->draw_shadow(graphics);
            gear->draw(graphics);
        }
    }
}

} // namespace tovak::gears
