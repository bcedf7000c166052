#pragma once
// The statistics file "saves\stats.dat": the object-stream header, a version byte 0, then the
// session's statistics. It is replaced only by a complete new file.
#include <string>

namespace tovak::brakken {

namespace core {
class Session;
}

// The user data folder followed by "saves\stats.dat".
std::string statistics_file();

namespace core {

// False (logged, the old file left as it was) when the file cannot be written whole.
bool save_statistics_file(const Session& session, const std::string& path);
// Reads what it can; false when the file is missing or damaged (what came before the damage stays).
bool load_statistics_file(Session& session, const std::string& path);

} // namespace core
} // namespace tovak::brakken
