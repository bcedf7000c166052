#pragma once
// Whether a file is there, found through the folder listing in any letter case. A path whose last
// component has no extension matches that name with any extension ("sounds/a.b/c" finds
// "sounds/a.b/c.ogg": the dot of a folder name is not an extension).
#include <string>

namespace tovak {

bool file_exists(const std::string& path);

} // namespace tovak
