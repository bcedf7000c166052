#include "logic/Place.h"

#include "library/StreamValues.h"
#include "logic/DynamicObj.h"
#include "logic/Game.h"

namespace tovak::brakken::logic {

Presentation Place::current_presentation(const Game& game) const
{
    if (m_presentations.empty())
        return {};
    return m_presentations[current_index(game)];
}

size_t Place::current_index(const Game& game) const
{
    if (!m_carrier_id.empty()) {
        if (boost::shared_ptr<DynamicObj> carrier = game.find_dyn_obj(m_carrier_id).lock()) {
            if (carrier->m_state >= 0 && static_cast<size_t>(carrier->m_state) < m_presentations.size())
                return static_cast<size_t>(carrier->m_state);
        }
    }
    return 0;
}

void Place::write(io::OStream& stream) const
{
    stream.put8(kVersion);
    stream.write_string(m_carrier_id);
    io::write_value(stream, m_presentations);
    stream.write_string(m_obj_name);
    stream.write_string(m_shadow_name);
    io::write_vector2(stream, m_shadow_offset);
    m_keys.write(stream);
    io::write_value(stream, m_lit);
}

bool Place::read(io::IStream& stream)
{
    Place read;
    uint8_t version;
    bool ok = stream.get8(version) && stream.read_string(read.m_carrier_id)
        && io::read_sequence<Presentation>(stream, read.m_presentations, Presentation::kMinimumStoredSize)
        && stream.read_string(read.m_obj_name) && stream.read_string(read.m_shadow_name)
        && io::read_vector2(stream, read.m_shadow_offset);
    if (ok) {
        read.m_keys.read(stream);
        ok = stream.good();
    }
    if (ok && version >= 1)
        ok = io::read_value(stream, read.m_lit);
    if (ok)
        *this = std::move(read);
    return ok;
}

void write_value(io::OStream& stream, const Place& place) { place.write(stream); }

bool read_value(io::IStream& stream, Place& place) { return place.read(stream); }

} // namespace tovak::brakken::logic
