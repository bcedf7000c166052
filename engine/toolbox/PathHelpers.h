#pragma once
// Path text helpers. A separator is a backslash or a slash; the last separator is the later of
// the two kinds.
#include <string>

namespace Engine {

// The part after the last separator (all of it when there is none); with `withoutExtension`,
// the part up to the last dot when a dot follows the last separator.
std::string GetFileNamePart(const std::string& path, bool withoutExtension = false);
// The part before the last separator, with it when `keepSeparator` is set; empty without one.
std::string GetDirectoryPart(const std::string& path, bool keepSeparator = false);
// Without one final separator.
std::string RemoveTrailingSlash(const std::string& path);
// Empty stays empty; a path ending in a separator is unchanged; otherwise a backslash
// (`backslash` true) or a slash is appended.
std::string EnsureTrailingSlash(const std::string& path, bool backslash = true);

// `relative` taken from the folder `base`. Leading "." and ".." components are resolved against
// the base up to the first ordinary folder name; what follows is appended as it stands. The
// separators of the result are all of one kind: a backslash when either path has one.
// A relative path with a drive letter comes back unchanged.
std::string ResolveRelativePath(const std::string& relative, const std::string& base);

} // namespace Engine
