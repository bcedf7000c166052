/*
 * Answers each library request with null, whatever name is given.
 */
#include "platform/LibraryLoader.h"

namespace platform {

std::unique_ptr<LoadedLibrary> load_library(const std::string&) { return nullptr; }

} // namespace platform
