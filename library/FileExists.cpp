/*
 * Tells whether a file exists by searching for it, with any extension when the path has none.
 */
#include "library/FileExists.h"

#include "library/DirectorySearch.h"

namespace tovak {

bool file_exists(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    // Dots in folder names do not count: "a.b/c" is searched as "a.b/c.*".
    const bool has_extension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
    const std::string pattern = has_extension ? path : path + ".*";
    DirectorySearch search(pattern.c_str(), DirectorySearch::files);
    return search.begin() != search.end();
}

} // namespace tovak
