#pragma once
// The two writable-data folders of the engine (narrow program paths).
#include <string>

namespace Engine {

// The application-data folder: where screenshots, demo files, the image dump and the sound cache
// go. Stored with a backslash appended unless empty or already ending in a separator; empty
// means the current folder.
void SetAppDataFolder(const std::string& path);
std::string GetAppDataFolder();

// The game's part of the user-data folder, bringing its own separators ("\Tovak\Brakken\").
void SetUserDataSubfolder(const char* subPath);
// The user's data folder followed directly by the sub-path. Empty before the application object
// exists and while the sub-path is empty; once found, kept for the rest of the run.
const std::string& GetUserDataFolder();
// Lets the next GetUserDataFolder find the folder again: for a process that starts the game more
// than once, each time with its own sub-path (the tests do).
void ForgetUserDataFolder();

// The application object reports that it exists (from its constructor) and is gone (from its
// destructor).
void SetApplicationObjectExists(bool exists);

} // namespace Engine
