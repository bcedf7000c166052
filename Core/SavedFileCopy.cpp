#include "Core/SavedFileCopy.h"

#include "library/Logger.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

namespace tovak::brakken::core {

namespace {

bool logged_failure(const std::string& path, const char* suffix, const std::string& error)
{
    tovak::error_log << "Cannot keep a copy of " << path << " as " << path << suffix << ": " << error << std::endl;
    return false;
}

} // namespace

bool keep_file_copy(const std::string& path, const char* suffix)
{
    std::string bytes;
    std::string error;
    if (!platform::ReadWholeFile(platform::MapPath(path), bytes, &error))
        return logged_failure(path, suffix, error);
    // Every start keeps a copy of the players it has just read: a copy that already holds these
    // bytes is left alone, which spares a sync to the disk before the first frame.
    const std::string copy = platform::MapPath(path + suffix);
    std::string held;
    if (platform::ReadWholeFile(copy, held) && held == bytes)
        return true;
    return platform::WriteFileAtomically(copy, bytes, &error) || logged_failure(path, suffix, error);
}

} // namespace tovak::brakken::core
