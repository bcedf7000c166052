#pragma once
// Splitting, joining and case-folding of path texts. Both "\" and "/" are separators.
#include "library/PathBuffer.h"

#include <string>
#include <string_view>

namespace tovak {

struct PathParts {
    std::string_view folder; // up to, not including, the last separator; empty without one
    std::string_view name; // the rest, without the extension
    std::string_view extension; // from the last "." of the name, dot included; may be empty
};

PathParts split_path(std::string_view path);

// folder, then "/" unless the folder is empty or ends with a separator, then name and extension.
std::string join_path(std::string_view folder, std::string_view name, std::string_view extension = {});
// The same into a path buffer; false (buffer unchanged) when it does not fit.
bool join_path(PathBuffer& out, std::string_view folder, std::string_view name, std::string_view extension = {});

bool is_path_separator(char c);

// Lower-cases Windows-1251 text without regard to the process locale.
void to_lower(std::string& text);
void to_lower(std::string_view text, std::string& out);
std::string to_lower_copy(std::string_view text);

} // namespace tovak
