/*
 * Stores and loads the two numbers shared by the play modes, the wanted number of tasks and the
 * output group.
 */
#include "logic/NecessaryObjects.h"

#include "library/IStream.h"
#include "library/OStream.h"
#include "logic/LevelDocument.h"

namespace tovak::brakken::logic {

void NecessaryObjects::write(io::OStream& stream) const
{
    stream.put8(0);
    stream.put32(m_num);
    stream.put32(m_output_group);
}

void NecessaryObjects::read(io::IStream& stream)
{
    uint8_t version = 0;
    // The chain stops at the first failed read, and the fields after it are not read.
    if (stream.get8(version) && stream.get32(m_num))
        stream.get32(m_output_group);
}

void NecessaryObjects::load(const LevelDocument& document, const std::string& path)
{
    m_num = document.get_uint(path + "/@num", 0);
    m_output_group = document.get_uint(path + "/@output_group", 0);
}

} // namespace tovak::brakken::logic
