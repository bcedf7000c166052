#pragma once
// Every saved file goes through this writer: the bytes go to a temporary file in the same folder,
// which is flushed and synced and then renamed over the target, so a crash mid-write leaves
// either the old file or the new one, never a damaged one.
#include <string>
#include <string_view>

namespace platform {

// `utf8Path` is a path on disk (see MapPath). Missing parent folders are not created.
// Returns false (and leaves the old file untouched) on any failure; `error` gets a message that
// names the file and what went wrong.
bool WriteFileAtomically(const std::string& utf8Path, std::string_view bytes, std::string* error = nullptr);

// Makes an empty temporary file beside `utf8Path` whose name is unique to this writer (the file's
// name, ".tmp", the process id, a counter and a random number), with the permissions of the file
// it will replace. First removes what writers of the same file that are no longer running left
// behind. False (with `error` naming the file) when none could be made.
bool CreateTemporaryBeside(const std::string& utf8Path, std::string& tempPath, std::string* error = nullptr);

// Removes the temporary files of `utf8Path` whose writers are no longer running: a save killed
// mid-write leaves one. Those of running writers stay. Answers how many were removed.
int RemoveStaleTemporaries(const std::string& utf8Path);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& utf8Path, std::string& bytes, std::string* error = nullptr);

} // namespace platform
