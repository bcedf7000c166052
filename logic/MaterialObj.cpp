#include "logic/MaterialObj.h"

#include "logic/Game.h"
#include "logic/ObjPlacement.h"

namespace tovak::brakken::logic {

std::vector<Presentation> MaterialObj::presentations() const
{
    if (m_carrier_presentations.empty())
        return {m_presentation};
    return m_carrier_presentations;
}

void MaterialObj::assign(const ObjPlacement& placement)
{
    m_name = placement.m_name;
    m_shadow_name = placement.m_shadow_name;
    m_shadow_offset = placement.m_shadow_offset;
    m_presentation = placement.m_presentation;
    m_lit = placement.m_lit;
    m_carrier_id = placement.m_carrier_id;
    m_carrier_presentations = placement.m_carrier_presentations;
}

std::string StaticObj::presentation_name() const
{
    if (!m_game)
        return {};
    auto data = m_game->objs_data().obj_data(m_name);
    return data ? data->presentation_name() : std::string();
}

} // namespace tovak::brakken::logic
