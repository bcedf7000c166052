#pragma once
// File-system helpers and the usual folders. Paths are program paths (Windows-1251, "\" or "/").
#include "library/PathBuffer.h"

#include <cstddef>
#include <string>

namespace tovak {

bool delete_file(const char* path);
// Creates the missing folders of `to`, then moves the file.
bool move_file(const char* from, const char* to);
// True when a file or folder of that name exists.
bool path_exists(const char* path);
// Creates every missing folder on the folder part of a file path ("a\b\file.dat" creates a and
// a\b; "a\b\" creates both as well).
bool create_directories(const char* path);
// Deletes a folder with everything in it. Symbolic links inside are removed, never followed.
bool remove_directory_tree(const char* path);

// Folders and names written into a path buffer; each answers the length written, 0 on failure
// (also when the text does not fit).
size_t current_directory(PathBuffer& out);
// The process's current folder as text (empty when it cannot be read); not bounded by a buffer.
std::string current_directory();
size_t temp_folder(PathBuffer& out); // ends with a separator
size_t module_file_name(PathBuffer& out);
// The program's folder, ending with a separator.
size_t module_folder(PathBuffer& out);

// Shell folder identifiers understood by special_folder.
enum SpecialFolder : int {
    folder_personal = 0x05,
    folder_app_data = 0x1a,
    folder_local_app_data = 0x1c,
    folder_common_app_data = 0x23,
};
size_t special_folder(PathBuffer& out, int identifier);
size_t app_data_folder(PathBuffer& out);
// Paths on this system have no short form: the wide path converted to narrow text.
size_t short_path_name(PathBuffer& out, const std::wstring& path);

} // namespace tovak
