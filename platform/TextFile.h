#pragma once
// Plain text files that are logs rather than saved state: written or appended in place.
#include <string>
#include <string_view>

namespace platform {

// Writes `text` to the file at the narrow path (mapped as every path is), replacing it or, with
// `append`, adding to its end; created when missing. False when it cannot be opened or written.
bool WriteTextFile(const std::string& narrowPath, std::string_view text, bool append);

} // namespace platform
