#include "Core/SavedFileCopy.h"

#include "library/Logger.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

namespace tovak::brakken::core {

bool keep_file_copy(const std::string& path, const char* suffix)
{
    std::string bytes;
    std::string error;
    if (!platform::ReadWholeFile(platform::MapPath(path), bytes, &error)
        || !platform::WriteFileAtomically(platform::MapPath(path + suffix), bytes, &error)) {
        tovak::error_log << "Cannot keep a copy of " << path << " as " << path << suffix << ": " << error << std::endl;
        return false;
    }
    return true;
}

} // namespace tovak::brakken::core
