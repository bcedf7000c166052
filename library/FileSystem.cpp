/*
 * Turns program paths into disk paths for the platform layer, and platform folders into narrow
 * text in a caller's buffer. The file operations refuse null or empty arguments, then pass each
 * path through disk() before the platform call. The folder queries run the other way: UTF-8 text
 * becomes Windows-1251 and goes through put_folder or put, which leave the buffer cleared and
 * answer 0 on failure. move_file relies on create_directories, which in turn tests each folder
 * with path_exists.
 */
#include "library/FileSystem.h"

#include "library/PathText.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/Paths.h"

#include <string_view>
#include <vector>

namespace tovak {
namespace {

std::string disk(std::string_view path) { return platform::MapPath(path); }

size_t put(PathBuffer& out, const std::string& narrow)
{
    // Text the buffer refuses is cleared rather than left in part, so a caller who ignores the 0
    // finds no half-written path.
    if (narrow.empty() || !out.assign(narrow)) {
        out.clear();
        return 0;
    }
    return out.size();
}

size_t put_folder(PathBuffer& out, const std::string& utf8Folder, bool withSeparator)
{
    if (utf8Folder.empty()) {
        out.clear();
        return 0;
    }
    std::string narrow = platform::Utf8ToCp1251(utf8Folder);
    if (withSeparator && !is_path_separator(narrow.back()))
        narrow += '/';
    return put(out, narrow);
}

} // namespace

bool delete_file(const char* path)
{
    if (!path || !*path)
        return false;
    return platform::RemoveFile(disk(path));
}

bool move_file(const char* from, const char* to)
{
    if (!from || !to || !*from || !*to)
        return false;
    // Done before the rename, so folders made here stay even when the rename then fails.
    if (!create_directories(to))
        return false;
    return platform::RenameFile(disk(from), disk(to));
}

bool path_exists(const char* path)
{
    if (!path || !*path)
        return false;
    platform::FileStatus status;
    // Only the answer counts; the status is dropped, so a plain file and a folder look the same to
    // callers.
    return platform::GetFileStatus(disk(path), status);
}

// Walks the folder part from the left. For "C:\a\..\b\f.dat" it starts at "C:/", makes "C:/a",
// passes over "C:/a/..", then makes "C:/a/../b"; "f.dat" is never looked at. Empty components from
// doubled separators are skipped, and folders already made stay when a later one fails.
bool create_directories(const char* path)
{
    if (!path)
        return false;
    std::string_view text(path);
    // The folders are made one by one as the path is built up again, never longer than it is with
    // a separator more.
    std::string built;
    built.reserve(text.size() + 1);
    // A drive letter and colon start the path.
    if (text.size() >= 2 && text[1] == ':'
        && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
        built.assign(text.substr(0, 2));
        text.remove_prefix(2);
    }
    // Only the folder part counts: everything up to the last separator.
    size_t last = text.find_last_of("\\/");
    if (last == std::string_view::npos)
        return true;
    std::string_view folder = text.substr(0, last + 1);

    if (folder.size() >= 2 && is_path_separator(folder[0]) && is_path_separator(folder[1])) {
        // A network path: the server part is taken as it is.
        size_t next = folder.find_first_of("\\/", 2);
        // Nothing but the server part, so there is no folder to make.
        if (next == std::string_view::npos)
            return true;
        // For "//server/share/f" this keeps "//server" untested and leaves "/share/" for the loop.
        built.append(folder.substr(0, next));
        folder.remove_prefix(next);
    } else if (!folder.empty() && is_path_separator(folder[0])) {
        // A rooted path stays rooted.
        built += '/';
        folder.remove_prefix(1);
    }

    size_t start = 0;
    while (start < folder.size()) {
        size_t end = folder.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = folder.size();
        std::string_view component = folder.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        if (!built.empty() && !is_path_separator(built.back()))
            built += '/';
        built.append(component);
        // These stay in the built path but name folders that are already there, so none is made
        // for them.
        if (component == "." || component == "..")
            continue;
        if (!path_exists(built.c_str()) && !platform::MakeDirectory(disk(built)))
            return false;
    }
    return true;
}

bool remove_directory_tree(const char* path)
{
    if (!path || !*path)
        return false;
    std::string folder(path);
    // On POSIX systems a trailing slash makes a link resolve to its target, so it must go before
    // the platform call. A path of "/" becomes empty here and is refused below.
    if (is_path_separator(folder.back()))
        folder.pop_back();
    if (folder.empty())
        return false;
    // Links, the folder itself included, are never followed.
    return platform::RemoveDirectoryTree(disk(folder));
}

size_t current_directory(PathBuffer& out) { return put_folder(out, platform::CurrentFolder(), false); }

std::string current_directory()
{
    std::string folder = platform::CurrentFolder();
    return folder.empty() ? std::string() : platform::Utf8ToCp1251(folder);
}

size_t temp_folder(PathBuffer& out) { return put_folder(out, platform::TempFolder(), true); }

size_t module_file_name(PathBuffer& out)
{
    std::string path = platform::ProgramPath();
    if (path.empty()) {
        out.clear();
        return 0;
    }
    return put(out, platform::Utf8ToCp1251(path));
}

size_t module_folder(PathBuffer& out) { return put_folder(out, platform::ProgramFolder(), true); }

size_t special_folder(PathBuffer& out, int identifier)
{
    // The three application data identifiers share one folder here; an unknown identifier clears
    // the buffer and answers 0.
    switch (identifier) {
    case folder_app_data:
    case folder_local_app_data:
    case folder_common_app_data:
        return put_folder(out, platform::UserDataFolder(), false);
    case folder_personal:
        return put_folder(out, platform::GetEnvironment("HOME"), false);
    default:
        out.clear();
        return 0;
    }
}

size_t app_data_folder(PathBuffer& out) { return special_folder(out, folder_app_data); }

size_t short_path_name(PathBuffer& out, const std::wstring& path) { return put(out, platform::WideToCp1251(path)); }

} // namespace tovak
