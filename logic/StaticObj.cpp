/*
 * Creates a static object from its placement, stores it after the material object's data, and
 * looks its presentation name up in the catalogue record.
 */
#include "logic/StaticObj.h"

#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "logic/ObjData.h"
#include "logic/ObjPlacement.h"

namespace tovak::brakken::logic {

namespace {
tovak::Factory<StaticObj> g_static_obj_factory("class tovak::brakken::logic::StaticObj");
}

StaticObj::StaticObj(const ObjPlacement& placement)
{
    // These members are inherited, so they are assigned here and cannot stand in an initializer
    // list.
    m_name = placement.m_name;
    m_shadow_name = placement.m_shadow_name;
    m_shadow_offset = placement.m_shadow_offset;
    m_presentation = placement.m_presentation;
    m_lit = placement.m_lit;
    m_carrier_presentations = placement.m_carrier_presentations;
}

void StaticObj::write(io::OStream& stream) const
{
    MaterialObj::write(stream);
    stream.put8(0);
}

void StaticObj::read(io::IStream& stream)
{
    MaterialObj::read(stream);
    // The version is not examined, but the byte must be consumed to keep the stream in step with
    // write.
    uint8_t version = 0;
    stream.get8(version);
}

std::string StaticObj::presentation_name() const
{
    const ObjData* data = obj_data();
    if (!data || data->m_kind != ObjData::static_kind)
        return {};
    return data->presentation_name();
}

} // namespace tovak::brakken::logic
