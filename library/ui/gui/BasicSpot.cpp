/*
 * Keeps a spot's rectangle as four edges, so a move shifts all of them and a resize shifts the
 * right and bottom ones.
 */
#include "library/ui/gui/BasicSpot.h"

namespace tovak::ui {

bool BasicSpot::update(float) { return false; }
void BasicSpot::draw_content(Engine::Graphics&) { }
void BasicSpot::on_position_changed() { }
void BasicSpot::on_dimensions_changed() { }

void BasicSpot::set_position(const math::Point2<int>& point)
{
    // Taken before the edges change, since the size is derived from them.
    const math::Dimensions2<int> size = dimensions();
    m_left = point.x;
    m_top = point.y;
    m_right = m_left + size.width;
    m_bottom = m_top + size.height;
    on_position_changed();
}

void BasicSpot::set_dimensions(int width, int height)
{
    if (dimensions() == math::Dimensions2<int>(width, height))
        return;
    m_right = m_left + width;
    m_bottom = m_top + height;
    on_dimensions_changed();
}

} // namespace tovak::ui
