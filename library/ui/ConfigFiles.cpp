/*
 * Works out where the application and user configuration files lie, then loads, refreshes and
 * writes back the two stores. config_files fills a ConfigFiles once, and the other functions take
 * their paths from it. For each store the start tries the main file, then its fallback, keeps a
 * copy of a text that broke off, and only then refreshes and saves. That order matters because a
 * save replaces the file the broken text came from.
 */
#include "library/ui/ConfigFiles.h"

#include "library/FileSystem.h"
#include "library/Logger.h"
#include "library/ui/Config.h"
#include "library/ui/PathManager.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "platform/Paths.h"

namespace tovak {
namespace ui {
namespace {

// The program file's name without folder and extension; empty when unknown.
std::string program_name()
{
    PathBuffer path;
    if (module_file_name(path) == 0)
        return {};
    std::string name(path.view());
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    // A dot in first place is part of the name: ".tool" stays whole, while "play.exe" becomes
    // "play".
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// Keeps the text of a file that could not be read to its end, before it is written again.
void keep_broken_file(const std::string& path, const Config& store)
{
    const Config::LoadError* error = store.load_error();
    if (!error)
        return;
    std::string bytes;
    const std::string bad = path + ".bad";
    const bool kept = platform::ReadWholeFile(platform::MapPath(path), bytes)
        && platform::WriteFileAtomically(platform::MapPath(bad), bytes);
    error_log << "Configuration file \"" << path << "\" stops at line " << error->line << ": " << error->text
              << (kept ? "; its text is kept as \"" + bad + "\"" : std::string("; no copy could be kept")) << std::endl;
}

} // namespace

ConfigFiles config_files(const std::string& base_name, PathManager& paths, const std::string& settings_folder)
{
    ConfigFiles files;
    // The substitute name serves the user file only; the paths further down use base_name as it
    // was given.
    const std::string user_name = !base_name.empty() ? base_name : !program_name().empty() ? program_name() : "config";
    files.user_file = paths.user_path("config/" + user_name + "_user.cfg.xml");
    PathBuffer folder;
    // The user file is already set here, so an unknown program path changes only the other files,
    // and app_fallback_file stays empty.
    if (module_file_name(folder) == 0 || module_folder(folder) == 0) {
        files.app_file = files.user_fallback_file = "_tovak.cfg.xml";
        return files;
    }
    const std::string config_folder = std::string(folder.view()) + "config\\";
    files.app_file = config_folder + base_name + ".cfg.xml";
    files.user_fallback_file = config_folder + base_name + "_user.cfg.xml";
    // An installed program's folder is read-only: its configuration is kept in the user's settings
    // folder, and the installed file only gives the first start its values.
    const std::string own
        = platform::MapPath(path_exists(config_folder.c_str()) ? config_folder : std::string(folder.view()));
    // The folder tested is config when it exists, else the program folder in which it would have
    // to be created. Without a settings folder the program's own path stays, writable or not.
    if (!settings_folder.empty() && !platform::CanWriteFolder(own)) {
        files.app_fallback_file = files.app_file;
        files.app_file = settings_folder + "\\" + base_name + ".cfg.xml";
    }
    return files;
}

void start_config_stores(const ConfigFiles& files)
{
    Config& app = app_config();
    std::string app_source = files.app_file;
    if (!app.load(files.app_file)) {
        if (!files.app_fallback_file.empty() && app.load(files.app_fallback_file))
            app_source = files.app_fallback_file;
        else
            info_log << "Cannot load application configuration file" << std::endl;
    }
    keep_broken_file(app_source, app);
    // When the values came from the fallback and no default was missing, nothing is written, so
    // the next start reads the fallback again.
    if (app.refresh_values()) {
        create_directories(files.app_file.c_str());
        app.save(files.app_file);
    }

    Config& user = user_config();
    if (user.load(files.user_file)) {
        keep_broken_file(files.user_file, user);
    } else if (user.load(files.user_fallback_file)) {
        keep_broken_file(files.user_fallback_file, user);
    } else {
        info_log << "Cannot load user configuration file" << std::endl;
    }
    // The result is not needed: the user store is saved in any case, which also carries values
    // read from the fallback into the user's own file.
    user.refresh_values();
    save_user_config(files);
}

bool save_user_config(const ConfigFiles& files)
{
    create_directories(files.user_file.c_str());
    if (user_config().save(files.user_file))
        return true;
    error_log << "Cannot write the user configuration file \"" << files.user_file << "\"" << std::endl;
    return false;
}

} // namespace ui
} // namespace tovak
