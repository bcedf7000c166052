#pragma once
// Folders of the program, as UTF-8 paths on disk without a trailing "/".
#include <string>

namespace platform {

// The folder that holds the executable.
std::string ProgramFolder();
// Full path of the executable file.
std::string ProgramPath();
// The per-user data folder ("application data"): $XDG_DATA_HOME or ~/.local/share.
std::string UserDataFolder();
// The per-user configuration folder: $XDG_CONFIG_HOME or ~/.config.
std::string ConfigFolder();
// The temporary folder: $TMPDIR or /tmp.
std::string TempFolder();
// $XDG_RUNTIME_DIR, or the temporary folder when unset.
std::string RuntimeFolder();
// $XDG_STATE_HOME or ~/.local/state.
std::string StateFolder();
// A program's settings folder: the configuration folder + "/" + company + "/" + product (the two
// names in Windows-1251, either may be empty).
std::string SettingsFolder(const std::string& company, const std::string& product);
// Whether the process may create files in the folder (false also on a read-only file system).
bool CanWriteFolder(const std::string& utf8Path);
// Where the program writes its run files (its log, the profile, the error, leak and crash
// reports), with a trailing "/": empty, meaning the current folder (start-up makes it the
// program's), when the program's folder can be written; else (an installed, read-only program)
// the state folder + "/" + the program file's name, created when needed. Decided on the first
// call.
std::string RunFilesFolder();
// A run file's narrow (Windows-1251) path: the name in the run files' folder.
std::string RunFilePath(const std::string& narrowName);
// The current working folder, and changing it (false on failure).
std::string CurrentFolder();
bool SetCurrentFolder(const std::string& utf8Path);
// Creates a folder and any missing parents (mode 0755 less the umask); true when it exists after.
bool CreateFolderTree(const std::string& utf8Path);

// An environment variable, empty when unset (the only way code outside platform/ reads one).
std::string GetEnvironment(const char* name);

// Tests point the folders elsewhere; an empty string restores the default.
void OverrideUserDataFolder(const std::string& path);
void OverrideConfigFolder(const std::string& path);
void OverrideProgramFolder(const std::string& path);
// Tests: the folder and everything under it count as not writable for CanWriteFolder.
void OverrideReadOnlyFolder(const std::string& path);

} // namespace platform
