#include "logic/Presentation.h"

#include "library/StreamValues.h"

namespace tovak::brakken::logic {

void Presentation::write(io::OStream& stream) const
{
    stream.put8(kVersion);
    stream.put32(m_window);
    stream.put32(m_plane);
    io::write_vector2(stream, m_point);
    stream.put32(m_level);
    io::write_value(stream, m_shown);
    m_params.write(stream);
    m_shadow_params.write(stream);
    stream.write_string(m_file_name);
}

bool Presentation::read(io::IStream& stream)
{
    Presentation read;
    uint8_t version;
    bool ok = stream.get8(version) && stream.get32(read.m_window) && stream.get32(read.m_plane)
        && io::read_vector2(stream, read.m_point) && stream.get32(read.m_level) && io::read_value(stream, read.m_shown)
        && read.m_params.read(stream) && read.m_shadow_params.read(stream);
    if (ok && version >= 1)
        ok = stream.read_string(read.m_file_name);
    if (ok)
        *this = read;
    return ok;
}

void write_value(io::OStream& stream, const Presentation& presentation) { presentation.write(stream); }

bool read_value(io::IStream& stream, Presentation& presentation) { return presentation.read(stream); }

} // namespace tovak::brakken::logic
