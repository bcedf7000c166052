#include "engine/app/DirectoryTree.h"

#include <filesystem>
#include <system_error>

#include "platform/Paths.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

void CreateOne(const std::string& narrowPath) {
  if (narrowPath.empty()) return;
  if (narrowPath.size() == 2 && narrowPath[1] == ':') return;  // a bare drive prefix
  const std::string diskPath = platform::MapPath(narrowPath);
  if (diskPath.empty()) return;
  std::error_code error;
  fs::create_directory(diskPath, error);
}

bool DeleteFolder(const fs::path& folder) {
  bool ok = true;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return false;
  for (const fs::directory_entry& entry : it) {
    std::error_code statusError;
    // symlink_status: a link to a folder is a link, deleted as such and never followed.
    const fs::file_status status = entry.symlink_status(statusError);
    if (!statusError && fs::is_directory(status)) {
      if (!DeleteFolder(entry.path())) ok = false;
    } else {
      std::error_code removeError;
      if (!fs::remove(entry.path(), removeError) || removeError) ok = false;
    }
  }
  std::error_code removeError;
  if (!fs::remove(folder, removeError) || removeError) ok = false;
  return ok;
}

}  // namespace

void CreateDirectories(const std::string& path) {
  for (size_t i = 0; i < path.size(); ++i)
    if (path[i] == '\\' || path[i] == '/') CreateOne(path.substr(0, i));
  CreateOne(path);
  platform::ClearPathCache();
}

bool DeleteTree(const std::string& folder) {
  if (folder.size() < 2) return false;
  const fs::path diskPath = platform::MapPath(folder);
  std::error_code error;
  const fs::file_status status = fs::symlink_status(diskPath, error);
  // Nothing to find (and a link is not a folder to empty): nothing is removed.
  if (error || !fs::is_directory(status)) return false;
  const bool ok = DeleteFolder(diskPath);
  platform::ClearPathCache();
  return ok;
}

}  // namespace Engine
