/*
 * Opens a stream that the caller owns and must close with fclose.
 */
#include "platform/StdioFile.h"

#include "platform/Paths.h"

namespace platform {

std::FILE* OpenStdioFile(const std::string& narrowPath, const char* mode)
{
    return std::fopen(MapPath(narrowPath).c_str(), mode);
}

} // namespace platform
