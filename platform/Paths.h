#pragma once
// Windows-style paths of the program ("Saves\Profiles.DAT", "C:\x", narrow 1251 text) mapped to
// the files on disk (UTF-8 names, "/" separators, names matched without regard to case).
#include <string>
#include <string_view>

namespace platform {

// "\" and "//" become "/"; a drive-letter form ("C:\x" or "C:/x") keeps its letter and colon.
std::string NormalizeSeparators(std::string_view path);

// True for a leading "/" or "\" and for the drive-letter form.
bool IsAbsolutePath(std::string_view path);

// The UTF-8 path on disk for a narrow (1251) program path: the path exactly as given (with
// separators normalised and converted to UTF-8) when it exists, otherwise each component matched
// without regard to case against the directory listing (listings are cached); components that
// match nothing are kept as given, so the result also serves to create new files.
// A drive-letter prefix is dropped (the path is taken as rooted at "/").
std::string MapPath(std::string_view narrowPath);

// The same for a path already in UTF-8 (the name on disk as the layer keeps it).
std::string MapUtf8Path(std::string_view utf8Path);

// Whether the cached listings alone show that nothing is at the narrow program path `narrowPath`: a
// name on its way is missing from its folder's listing, and every listing looked at is trusted as
// MapPath trusts it. False when something may be there or the listings cannot tell. Asks the disk
// only for the times of the folders on the way.
bool KnownMissing(std::string_view narrowPath);

// Forget the cached directory listings. Not needed for correctness: a listing is read again when
// its folder's modification time changes, when a lookup misses in a recently changed folder, and
// when a name it holds is gone, so files the program (or anyone) creates are found.
void ClearPathCache();

} // namespace platform
