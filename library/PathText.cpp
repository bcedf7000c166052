/*
 * Cuts paths into folder, name and extension, joins them again and folds case one byte at a time.
 * split_path returns views, so its parts are valid no longer than the text passed in.
 */
#include "library/PathText.h"

#include "platform/CodePage.h"

namespace tovak {

bool is_path_separator(char c) { return c == '\\' || c == '/'; }

PathParts split_path(std::string_view path)
{
    PathParts parts;
    size_t slash = path.find_last_of("\\/");
    std::string_view rest = path;
    if (slash != std::string_view::npos) {
        parts.folder = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    // Only the part after the last separator is searched, so a dot in a folder stays there:
    // a.b/c.tar.gz gives a.b, c.tar and .gz.
    size_t dot = rest.find_last_of('.');
    if (dot == std::string_view::npos) {
        parts.name = rest;
    } else {
        parts.name = rest.substr(0, dot);
        parts.extension = rest.substr(dot);
    }
    return parts;
}

std::string join_path(std::string_view folder, std::string_view name, std::string_view extension)
{
    std::string result(folder);
    if (!folder.empty() && !is_path_separator(folder.back()))
        result += '/';
    result += name;
    result += extension;
    return result;
}

bool join_path(PathBuffer& out, std::string_view folder, std::string_view name, std::string_view extension)
{
    // The text is complete before out changes, so the pieces may be views into out itself.
    std::string joined = join_path(folder, name, extension);
    return out.assign(joined);
}

void to_lower(std::string& text)
{
    for (char& c : text)
        c = platform::ToLower1251(c);
}

void to_lower(std::string_view text, std::string& out)
{
    out.assign(text);
    to_lower(out);
}

std::string to_lower_copy(std::string_view text)
{
    std::string out(text);
    to_lower(out);
    return out;
}

} // namespace tovak
