#pragma once
// Where the two configuration stores live, and their start and shutdown sequences, which the
// interface application runs before the engine starts and when it ends.
#include <string>

namespace tovak {
namespace ui {

class PathManager;

struct ConfigFiles {
    // The program folder + "config\" + name + ".cfg.xml"; when that folder cannot be written (an
    // installed program), the settings folder + "\" + name + ".cfg.xml".
    std::string app_file;
    // Read when the application file is missing: the program's own file when app_file is the
    // settings folder's, else empty.
    std::string app_fallback_file;
    // "config/" + name + "_user.cfg.xml" in the game's folder of the user.
    std::string user_file;
    // The program folder + "config\" + name + "_user.cfg.xml", read when the user file is missing.
    std::string user_fallback_file;
};

// The files for the configuration base name (the program file's name when empty, for the user
// file); "_tovak.cfg.xml" beside the current folder when the program's own path is unknown.
// `settings_folder` is the user's settings folder of the program (narrow, without a final
// separator), used when the program's folder is read-only.
ConfigFiles config_files(const std::string& base_name, PathManager& paths, const std::string& settings_folder);

// Loads the application store from its file or else its fallback (logging "Cannot load
// application configuration file" when it cannot), refreshes its values and writes it back to
// its file only when a default was added; then loads the
// user store from the user file or else the fallback (logging "Cannot load user configuration
// file"), refreshes it and always writes it to the user file. A file whose reading stopped at a
// syntax error is first copied to its name + ".bad" and logged. A value that does not convert
// raises its std::domain_error.
void start_config_stores(const ConfigFiles& files);

// Saves the user store to the user file, safely replacing it; false (and logged, naming the file)
// when it cannot be written.
bool save_user_config(const ConfigFiles& files);

} // namespace ui
} // namespace tovak
