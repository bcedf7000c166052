#include "engine/toolbox/DirectoryTree.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace Engine {
namespace {

void CreateOne(const std::string& narrowPath)
{
    if (narrowPath.empty())
        return;
    if (narrowPath.size() == 2 && narrowPath[1] == ':')
        return; // a bare drive prefix
    const std::string diskPath = platform::MapPath(narrowPath);
    if (diskPath.empty())
        return;
    platform::MakeDirectory(diskPath); // an existing folder is fine
}

} // namespace

void CreateDirectories(const std::string& path)
{
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i] == '\\' || path[i] == '/')
            CreateOne(path.substr(0, i));
    CreateOne(path);
}

bool DeleteTree(const std::string& folder)
{
    if (folder.size() < 2)
        return false;
    // Nothing to find, or a link rather than a folder: nothing is removed. Links inside are
    // removed as links, never followed.
    return platform::RemoveDirectoryTree(platform::MapPath(folder));
}

} // namespace Engine
