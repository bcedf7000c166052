#pragma once
// Robust opening of a file: the folder the path names, then the program's folder, the user's
// application-data folder, the temporary folder and the current folder. Writing keeps the file
// it replaces as name ".prev" extension, and a file that cannot be opened is replaced by a
// unique name (name "_1" extension, name "_2" extension, ...).
#include "library/File.h"

#include <string_view>

namespace tovak {

bool open_with_fallbacks(File& file, const char* path, int mode);
bool try_open_in_folder(
    File& file, std::string_view folder, std::string_view name, std::string_view extension, int mode);
bool create_unique_file(
    File& file, std::string_view folder, std::string_view prefix, std::string_view extension, int mode);

} // namespace tovak
