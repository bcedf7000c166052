#pragma once
// Copies of saved files kept beside them: a damaged file as F + ".bad" before the next save
// replaces it, the last file read or saved whole as F + ".bak".
#include <string>

namespace tovak::brakken::core {

inline constexpr const char* kDamagedSuffix = ".bad";
inline constexpr const char* kBackupSuffix = ".bak";

// Writes the bytes of `path` to `path` + `suffix` (safely replacing an older copy); false, logged,
// when it cannot.
bool keep_file_copy(const std::string& path, const char* suffix);

} // namespace tovak::brakken::core
