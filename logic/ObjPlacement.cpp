#include "logic/ObjPlacement.h"

#include "logic/Place.h"

namespace tovak::brakken::logic {

ObjPlacement ObjPlacement::from_place(const std::string& name, const Place& place, int32_t window)
{
    std::vector<Presentation> presentations = place.m_presentations;
    for (Presentation& presentation : presentations)
        presentation.set_window(window);
    // The layout refuses places without presentations; a default one keeps a stray record harmless.
    Presentation first = presentations.empty() ? Presentation() : presentations.front();
    first.set_window(window);
    return ObjPlacement(
        name, place.m_shadow_name, place.m_shadow_offset, first, place.m_carrier_id, presentations, place.m_lit);
}

} // namespace tovak::brakken::logic
