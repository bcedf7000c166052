/*
 * Tries to open a file in one folder after another until an attempt succeeds. Each folder goes
 * through the same step: for writing, an existing file is moved aside, the plain name is tried,
 * then numbered names. A mode that includes reading skips the numbered names and ends at the first
 * folder that applies. A path that outgrows its buffer counts as a failed attempt.
 */
#include "library/OpenWithFallbacks.h"

#include "library/FileSystem.h"
#include "library/Logger.h"
#include "library/PathText.h"

#include <string>

namespace tovak {
namespace {

// folder + "\" (unless empty or ending with a separator) into the buffer.
bool start_in_folder(PathBuffer& path, std::string_view folder)
{
    path.clear();
    if (!path.append(folder))
        return false;
    if (!folder.empty() && !is_path_separator(folder.back()))
        return path.append("\\");
    return true;
}

// The counter in base 36, lower-case, no leading zeros, at most six digits.
std::string base36(unsigned value)
{
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string text;
    // The body runs at least once, so 0 gives "0". Digits come out lowest first and go in front:
    // 37 gives "1", then "11".
    do {
        text.insert(text.begin(), digits[value % 36]);
        value /= 36;
    } while (value);
    if (text.size() > 6)
        text.resize(6);
    return text;
}

} // namespace

bool create_unique_file(
    File& file, std::string_view folder, std::string_view prefix, std::string_view extension, int mode)
{
    PathBuffer path;
    if (!start_in_folder(path, folder) || !path.append(prefix))
        return false;
    // Each attempt cuts back to this length, dropping the previous counter and extension: prefix
    // "run_" with ".txt" gives run_1.txt, then run_2.txt, run_a.txt for 10 and run_2t.txt for 101.
    size_t base = path.size();
    for (unsigned counter = 1; counter <= 101; ++counter) {
        if (counter > 1)
            info_log << "can't create unique file, trying again" << std::endl;
        path.truncate(base);
        if (!path.append(base36(counter)) || !path.append(extension))
            return false;
        if (file.open_mode(path.c_str(), mode))
            break;
    }
    return file.is_open();
}

bool try_open_in_folder(
    File& file, std::string_view folder, std::string_view name, std::string_view extension, int mode)
{
    PathBuffer path;
    if (!start_in_folder(path, folder) || !path.append(name) || !path.append(extension))
        return false;
    if ((mode & (mode_out | mode_trunc)) && path_exists(path.c_str())) {
        PathBuffer backup;
        if (start_in_folder(backup, folder) && backup.append(name) && backup.append(".prev")
            && backup.append(extension)) {
            // The older backup goes first so that its name is free for the move: log.txt becomes
            // log.prev.txt.
            delete_file(backup.c_str());
            move_file(path.c_str(), backup.c_str());
        }
    }
    if (file.open_mode(path.c_str(), mode))
        return true;
    if (mode & mode_in)
        return false;
    std::string prefix(name);
    prefix += '_';
    return create_unique_file(file, folder, prefix, extension, mode);
}

bool open_with_fallbacks(File& file, const char* path, int mode)
{
    if (file.is_open() || !path)
        return false;
    PathParts parts = split_path(path);
    bool reading = (mode & mode_in) != 0;

    if (!parts.folder.empty()) {
        if (try_open_in_folder(file, parts.folder, parts.name, parts.extension, mode))
            return true;
        // A named folder is binding for reading, so a file of the same name elsewhere is not
        // opened in its place.
        if (reading)
            return false;
    }
    PathBuffer folder;
    if (module_folder(folder) > 0) {
        if (try_open_in_folder(file, folder.view(), parts.name, parts.extension, mode))
            return true;
        if (reading)
            return false;
    }
    if (app_data_folder(folder) > 0) {
        PathBuffer own;
        // The file gets a subfolder of its own name, as in report\report.txt. The view drops the
        // closing separator, which start_in_folder adds again.
        if (own.append(folder) && own.append("\\") && own.append(parts.name) && own.append("\\")
            && create_directories(own.c_str())
            && try_open_in_folder(file, own.view().substr(0, own.size() - 1), parts.name, parts.extension, mode)) {
            return true;
        }
    }
    if (temp_folder(folder) > 0 && try_open_in_folder(file, folder.view(), parts.name, parts.extension, mode)) {
        return true;
    }
    return try_open_in_folder(file, ".\\", parts.name, parts.extension, mode);
}

} // namespace tovak
