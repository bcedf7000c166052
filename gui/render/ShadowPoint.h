#pragma once
// Where a placement's shadow picture is drawn.
#include "logic/Game.h"
#include "logic/PresentationData.h"

namespace tovak::brakken::gui {

// The presentation's field position moved back by the shadow's junction point and on by the
// placement's shadow offset.
inline math::Point2<float> shadow_point(const logic::Game& game, const logic::Presentation& presentation,
    const logic::ShadowData& shadow, const math::Vector2<float>& offset)
{
    const math::Point2<float> at = game.field_position(presentation);
    return {at.x - shadow.m_junction_point.x + offset.x, at.y - shadow.m_junction_point.y + offset.y};
}

} // namespace tovak::brakken::gui
