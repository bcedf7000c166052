/*
 * Keeps the data folder settings in one static object and works out the user-data folder on
 * demand. GetUserDataFolder needs the sub-path set and the application object reported first;
 * after a success it answers from the cache until ForgetUserDataFolder clears it.
 */
#include "engine/toolbox/DataFolders.h"

#include "engine/toolbox/SystemChecks.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"

namespace Engine {
namespace {

// Main thread only.
struct Folders {
    std::string appData;
    std::string userDataSubPath;
    std::string userDataCache;
    bool applicationExists = false;
};

Folders& GetFolders()
{
    static Folders folders;
    return folders;
}

} // namespace

void SetAppDataFolder(const std::string& path)
{
    // On an older Windows the call changes nothing, so the stored folder stays as it was.
    if (!IsWindowsVistaOrLater())
        return;
    std::string folder = path;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder.push_back('\\');
    GetFolders().appData = folder;
}

std::string GetAppDataFolder() { return GetFolders().appData; }

void SetUserDataSubfolder(const char* subPath) { GetFolders().userDataSubPath = subPath != nullptr ? subPath : ""; }

const std::string& GetUserDataFolder()
{
    Folders& folders = GetFolders();
    if (folders.userDataCache.empty() && folders.applicationExists) {
        const std::string root = platform::UserDataFolder();
        // The user's data folder is made when missing (only it: the sub-path is the game's to make).
        platform::FileStatus status;
        const bool ok = !root.empty() && platform::CreateFolderTree(root) && platform::GetFileStatus(root, status)
            && status.isDirectory;
        // The cache is filled only on success, so a failed attempt is repeated by the next call.
        // The root is converted to code page 1251 because program paths are narrow text.
        if (ok && !folders.userDataSubPath.empty())
            folders.userDataCache = platform::Utf8ToCp1251(root) + folders.userDataSubPath;
    }
    return folders.userDataCache;
}

void ForgetUserDataFolder() { GetFolders().userDataCache.clear(); }

void SetApplicationObjectExists(bool exists) { GetFolders().applicationExists = exists; }

} // namespace Engine
