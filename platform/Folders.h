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

} // namespace platform
