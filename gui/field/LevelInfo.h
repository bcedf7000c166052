#pragma once
// The level a game field plays: its campaign position (none for a level opened by name, as the
// editor does) and its name, the path of its files without extension.
#include "Core/ProgressLevelID.h"

#include <boost/shared_ptr.hpp>
#include <string>

namespace tovak::io {
class IStream;
class OStream;
} // namespace tovak::io

namespace tovak::brakken::gui {

class LevelInfo {
public:
    LevelInfo() = default;
    LevelInfo(const core::LevelID& level_id, const std::string& name);
    explicit LevelInfo(const std::string& name);

    bool has_level_id() const { return m_level_id != nullptr; }
    const boost::shared_ptr<core::LevelID>& level_id() const { return m_level_id; }
    const std::string& name() const { return m_name; }

    // Version byte 0, the has-LevelID byte, the LevelID when present, the name.
    void write(io::OStream& stream) const;
    // The LevelID is replaced by a new one when the stream has it, released otherwise.
    void read(io::IStream& stream);

    // Only the names count.
    friend bool operator==(const LevelInfo& a, const LevelInfo& b) { return a.m_name == b.m_name; }
    friend bool operator!=(const LevelInfo& a, const LevelInfo& b) { return !(a == b); }

    boost::shared_ptr<core::LevelID> m_level_id;
    std::string m_name;
};

} // namespace tovak::brakken::gui
