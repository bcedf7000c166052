/*
 * Throws a LevelLoadError that names the path once: it is appended in brackets only when given and
 * not already in the text.
 */
#include "logic/LevelLoadError.h"

#include "library/ThrowPoint.h"

namespace tovak::brakken::logic {

void throw_level_error(const char* function, const std::string& text, const std::string& path)
{
    std::string message = text;
    if (!path.empty() && text.find(path) == std::string::npos)
        message += " (" + path + ")";
    throw_traced(ThrowPoint{__FILE__, __LINE__, function}, LevelLoadError(message));
}

} // namespace tovak::brakken::logic
