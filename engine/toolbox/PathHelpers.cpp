/*
 * Splits, trims and joins paths purely as text, without looking at the disk. The helpers for the
 * last separator and the drive prefix serve both the simple functions and ResolveRelativePath,
 * which moves leading components from the relative path into a work folder and then joins drive,
 * work folder and the rest.
 */
#include "engine/toolbox/PathHelpers.h"

namespace Engine {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

bool HasDrive(const std::string& path) { return path.size() >= 2 && path[1] == ':'; }

} // namespace

std::string GetFileNamePart(const std::string& path, bool withoutExtension)
{
    const size_t separator = LastSeparator(path);
    const size_t start = separator == std::string::npos ? 0 : separator + 1;
    std::string name = path.substr(start);
    if (withoutExtension) {
        // Searching only the name keeps a dot in a folder out of it: "a.b/c" gives "c".
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name.resize(dot);
    }
    return name;
}

std::string GetDirectoryPart(const std::string& path, bool keepSeparator)
{
    const size_t separator = LastSeparator(path);
    if (separator == std::string::npos)
        return {};
    return path.substr(0, keepSeparator ? separator + 1 : separator);
}

std::string RemoveTrailingSlash(const std::string& path)
{
    if (!path.empty() && IsSeparator(path.back()))
        return path.substr(0, path.size() - 1);
    return path;
}

std::string EnsureTrailingSlash(const std::string& path, bool backslash)
{
    if (path.empty() || IsSeparator(path.back()))
        return path;
    return path + (backslash ? '\\' : '/');
}

std::string ResolveRelativePath(const std::string& relative, const std::string& base)
{
    if (HasDrive(relative))
        return relative;

    // "../img/a.png" from "C:\game\data" takes the backslash style. The work folder "\game\data\"
    // shrinks to "\game\", "img" is added, and the result is "C:\game\img\a.png".
    char style = '/';
    if (relative.find('\\') != std::string::npos || base.find('\\') != std::string::npos)
        style = '\\';

    std::string drive;
    std::string work = base;
    if (HasDrive(work)) {
        drive = work.substr(0, 2);
        work.erase(0, 2);
    }
    // The loop relies on the work folder ending in a separator whenever it is not empty.
    if (!work.empty() && !IsSeparator(work.back()))
        work.push_back(style);

    std::string rest = relative;
    // Once the work folder is used up, further ".." components stay in the text: "../../x" from
    // "a" gives "../x".
    while (!work.empty()) {
        const size_t separator = rest.find_first_of("\\/");
        if (separator == std::string::npos)
            break;
        const std::string component = rest.substr(0, separator);
        rest.erase(0, separator + 1);

        if (component == "..") {
            // The work folder ends in a separator; its last component stands before that one.
            const std::string withoutLast = work.substr(0, work.size() - 1);
            const size_t previous = LastSeparator(withoutLast);
            const std::string last = previous == std::string::npos ? withoutLast : withoutLast.substr(previous + 1);
            // A base that itself ends in ".." has no known folder to drop, so another ".." is
            // added: "../x" from ".." gives "../../x".
            if (last == "..") {
                work += "..";
                work.push_back(style);
            } else {
                work.resize(previous == std::string::npos ? 0 : previous + 1);
            }
        } else if (component.empty()) {
            // A leading separator restarts at the root of the base's drive: "/x" from "C:\game"
            // gives "C:\x".
            work.assign(1, style);
            break;
        } else if (component == ".") {
            continue;
        } else {
            work += component;
            work.push_back(style);
            break;
        }
    }

    std::string result = drive + work + rest;
    // Both inputs may mix separators, so the joined text is brought to the one style at the end.
    const char other = style == '\\' ? '/' : '\\';
    for (char& c : result)
        if (c == other)
            c = style;
    return result;
}

} // namespace Engine
