/*
 * Builds and compares records of a screen's changing parts. Comparison goes by index, so both
 * records must be filled in the same order, hidden parts included.
 */
#include "gui/screens/ShownParts.h"

#include "library/ui/gui/AnimationSpot.h"

#include <algorithm>

namespace tovak::brakken::gui {

namespace {

bool empty(const Engine::Rect& r) { return r.mWidth <= 0 || r.mHeight <= 0; }

} // namespace

void ShownParts::add(const Engine::Rect& area, std::initializer_list<std::intptr_t> look)
{
    Part part{area, {}};
    // Values left out stay zero and those past the eighth are dropped, so the looks {5} and {5, 0}
    // compare equal.
    std::copy_n(look.begin(), std::min(look.size(), part.look.size()), part.look.begin());
    m_parts.push_back(part);
}

bool ShownParts::add_animation(const ui::AnimationSpot& spot)
{
    if (spot.scale() != 1.0f)
        return false;
    int left = 0, top = 0, right = 0, bottom = 0;
    spot.source_rect(left, top, right, bottom);
    const math::Point2<int> at = spot.position();
    const math::Dimensions2<int> size = spot.cell_size();
    const bool shown = spot.is_visible() && spot.is_playing() && spot.image() != nullptr;
    // A hidden or stopped animation still takes its entry, with an empty area, which keeps the
    // later indexes in step.
    add(shown ? Engine::Rect(at.x, at.y, size.width, size.height) : Engine::Rect(),
        {shown, reinterpret_cast<std::intptr_t>(spot.image()), left, top});
    return true;
}

bool ShownParts::changed_areas(const ShownParts& now, std::vector<Engine::Rect>& areas) const
{
    if (now.m_parts.size() != m_parts.size())
        return false;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        const Part& before = m_parts[i];
        const Part& after = now.m_parts[i];
        if (before.area == after.area && before.look == after.look)
            continue;
        // Areas are appended and never merged: a part that changed only its look gives the same
        // rectangle twice, one that has just appeared only its new place.
        for (const Engine::Rect& area : {before.area, after.area})
            if (!empty(area))
                areas.push_back(area);
    }
    return true;
}

} // namespace tovak::brakken::gui
