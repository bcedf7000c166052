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
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        entries.push_back({std::atof(line.substr(0, space).c_str()), line.substr(space + 1)});
    }
    return entries;
}

std::string ShownScreen(const TraceEntry& entry)
{
    return entry.text.compare(0, 6, "shown ") == 0 ? entry.text.substr(6) : std::string();
}

bool PrepareGame(const std::string& brakken, GameFolder& folder, std::string& error)
{
    std::error_code failed;
    std::string pattern = (fs::temp_directory_path() / "brakken-start-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary folder";
        return false;
    }
    folder.root = pattern;
    const fs::path source = fs::absolute(brakken);
    folder.program = folder.root + "/brakken";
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
    std::ofstream(folder.root + "/config/config.cfg.xml")
        << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>\n  <debug skip_logo=\"true\" "
           "skip_comics=\"true\"/>\n</root>\n";
    folder.users = folder.root + "/users";
    folder.trace = folder.root + "/trace";
    folder.runtime = folder.root + "/runtime";
    fs::create_directories(folder.users);
    fs::create_directory(folder.runtime);
    fs::permissions(folder.runtime, fs::perms::owner_all, failed);
    return true;
}

double TimeGameStart(const GameFolder& folder)
{
    std::error_code ignored;
    fs::remove_all(folder.trace, ignored);
    const std::vector<std::string> environment
        = EnvironmentWith({"XDG_DATA_HOME=" + folder.users, "XDG_CONFIG_HOME=" + folder.users + "/config",
            "XDG_RUNTIME_DIR=" + folder.runtime, "BRAKKEN_TRACE=" + folder.trace, "BRAKKEN_TRACE_FRAMES=0"});
    std::string program = folder.program;
    char* argv[] = {program.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = Spawn(argv, environment);
    if (pid < 0)
        return -1;
    double elapsed = -1;
    const std::string trace = folder.trace + "/trace.txt";
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        if (MenuShown(trace)) {
            elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    Stop(pid);
    return elapsed;
}

} // namespace firstframe
