#pragma once
// Creating and deleting folder trees (narrow program paths).
#include <string>

namespace Engine {

// Creates every folder along the path (each prefix ending before a separator, then the whole
// path). Folders that exist already and bare drive prefixes are passed over.
void CreateDirectories(const std::string& path);

// Deletes the folder with everything in it. False for a path shorter than two characters, for a
// folder that does not exist, and when anything could not be deleted (the walk goes on).
// Symbolic links are removed as links: what they point to is never entered or deleted.
bool DeleteTree(const std::string& folder);

} // namespace Engine
