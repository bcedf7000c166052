/*
 * Saves and restores which level a field plays as a small binary record; write and read must go
 * through the same fields in the same order, since nothing in the stream labels them.
 */
#include "gui/field/LevelInfo.h"

#include "library/IStream.h"
#include "library/OStream.h"

#include <boost/make_shared.hpp>

namespace tovak::brakken::gui {

LevelInfo::LevelInfo(const core::LevelID& level_id, const std::string& name)
    : m_level_id(boost::make_shared<core::LevelID>(level_id)), m_name(name)
{
}

LevelInfo::LevelInfo(const std::string& name) : m_name(name) { }

void LevelInfo::write(io::OStream& stream) const
{
    stream.put8(0);
    stream.put8(m_level_id ? 1 : 0);
    if (m_level_id)
        m_level_id->write(stream);
    stream.write_string(m_name);
}

void LevelInfo::read(io::IStream& stream)
{
    uint8_t version = 0, has_level_id = 0;
    stream.get8(version);
    stream.get8(has_level_id);
    if (has_level_id != 0) {
        // A new object is filled instead of the current one, so whoever still shares the old
        // pointer keeps its values unchanged.
        auto level_id = boost::make_shared<core::LevelID>();
        level_id->read(stream);
        m_level_id = level_id;
    } else {
        m_level_id.reset();
    }
    std::string name;
    stream.read_string(name);
    m_name = name;
}

} // namespace tovak::brakken::gui
