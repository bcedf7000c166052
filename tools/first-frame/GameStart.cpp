/*
 * Builds a temporary folder the game can run from, then launches the game there and measures how
 * long it takes to reach its first frame and its menu. PrepareGame fills the GameFolder that
 * TimeGameStart launches from, so it has to succeed first. The first frame comes through
 * FirstFrameWatch; the menu is found by rereading the trace file until a fitting line appears.
 */
#include "tools/first-frame/GameStart.h"

#include "tools/first-frame/Spawn.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace firstframe {

namespace fs = std::filesystem;

namespace {

// The first "shown" line of the trace past the logos and the loading screen.
bool MenuShown(const std::string& trace)
{
    for (const TraceEntry& entry : ReadTrace(trace)) {
        const std::string screen = ShownScreen(entry);
        if (!screen.empty() && screen != "none" && screen.find("LogoScreen") == std::string::npos
            && screen.find("LoadingScreen") == std::string::npos)
            return true;
    }
    return false;
}

} // namespace

std::vector<TraceEntry> ReadTrace(const std::string& file)
{
    std::vector<TraceEntry> entries;
    // A trace the game has not created yet reads as no entries, so callers can poll from the
    // moment of launch.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        // Only the first space splits: "12.5 shown MainMenuScreen" gives 12.5 and "shown
        // MainMenuScreen".
        entries.push_back({std::atof(line.substr(0, space).c_str()), line.substr(space + 1)});
    }
    return entries;
}

std::string ShownScreen(const TraceEntry& entry)
{
    return entry.text.compare(0, 6, "shown ") == 0 ? entry.text.substr(6) : std::string();
}

bool MakeOwnFolders(GameFolder& folder, std::string& error)
{
    std::error_code failed;
    std::string pattern = (fs::temp_directory_path() / "brakken-start-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so the pattern holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary folder";
        return false;
    }
    folder.root = pattern;
    folder.users = folder.root + "/users";
    folder.trace = folder.root + "/trace";
    folder.runtime = folder.root + "/runtime";
    fs::create_directories(folder.users, failed);
    // Each step runs only if the one before succeeded, since a later successful call would clear
    // the error.
    if (!failed)
        fs::create_directory(folder.runtime, failed);
    if (!failed)
        fs::permissions(folder.runtime, fs::perms::owner_all, failed);
    if (failed) {
        error = "cannot make the user folders in " + folder.root + ": " + failed.message();
        return false;
    }
    return true;
}

std::vector<std::string> OwnFolderVariables(const GameFolder& folder)
{
    return {"XDG_DATA_HOME=" + folder.users, "XDG_CONFIG_HOME=" + folder.users + "/config",
        "XDG_RUNTIME_DIR=" + folder.runtime};
}

bool PrepareGame(const std::string& brakken, GameFolder& folder, std::string& error)
{
    if (!MakeOwnFolders(folder, error))
        return false;
    std::error_code failed;
    // Made absolute because a relative symlink target would be resolved from the link's own
    // folder.
    const fs::path source = fs::absolute(brakken);
    folder.program = folder.root + "/brakken";
    // A hard link cannot cross file systems; the copy then takes over and resets the error.
    fs::create_hard_link(source, folder.program, failed);
    if (failed)
        fs::copy_file(source, folder.program, failed);
    if (failed) {
        error = "cannot put the program into " + folder.root + ": " + failed.message();
        return false;
    }
    fs::create_directory_symlink(source.parent_path() / "data", folder.root + "/data", failed);
    if (failed) {
        error = "cannot link the data folder: " + failed.message();
        return false;
    }
    fs::create_directories(folder.root + "/config");
    // The unnamed stream closes at the end of the statement, so the configuration is on disk
    // before any launch.
    std::ofstream(folder.root + "/config/config.cfg.xml")
        << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>\n  <debug skip_logo=\"true\" "
           "skip_comics=\"true\"/>\n</root>\n";
    return true;
}

GameStartTimes TimeGameStart(const GameFolder& folder)
{
    std::error_code ignored;
    // A trace left by an earlier start would otherwise count as this one's menu.
    fs::remove_all(folder.trace, ignored);
    FirstFrameWatch watch;
    std::vector<std::string> variables = OwnFolderVariables(folder);
    variables.insert(variables.end(), {"BRAKKEN_TRACE=" + folder.trace, "BRAKKEN_TRACE_FRAMES=0", watch.Variable()});
    const std::vector<std::string> environment = EnvironmentWith(variables);
    std::string program = folder.program;
    char* argv[] = {program.data(), nullptr};
    GameStartTimes times;
    const double launch = NowMilliseconds();
    const pid_t pid = Spawn(argv, environment);
    watch.Started();
    if (pid < 0)
        return times;
    if (!watch.Wait(pid, launch, 60000, times.first_frame)) {
        Stop(pid);
        return times;
    }
    const std::string trace = folder.trace + "/trace.txt";
    // The limit runs from the launch: after a first frame at 20 s, 40 s remain for the menu.
    while (NowMilliseconds() - launch < 60000) {
        if (MenuShown(trace)) {
            times.menu_ms = NowMilliseconds() - launch;
            // Read before Stop, while the process still exists.
            times.menu_processor_ms = ProcessorMilliseconds(pid);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    Stop(pid);
    return times;
}

} // namespace firstframe
