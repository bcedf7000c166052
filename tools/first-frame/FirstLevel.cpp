#include "tools/first-frame/FirstLevel.h"

#include "tools/first-frame/Spawn.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace firstframe {

namespace fs = std::filesystem;

namespace {

// Where the game's 800 x 600 window is clicked: the main menu's play button and the map's first
// medallion.
constexpr int kPlayX = 400, kPlayY = 284;
constexpr int kMedallionX = 152, kMedallionY = 182;
// How long a screen takes to come in (the map's medallions fade in) before it answers the input.
constexpr auto kScreenShown = std::chrono::milliseconds(1500);
// The sanitized builds take long to reach their first dialog.
constexpr auto kPatience = std::chrono::seconds(120);

std::string Users(const GameFolder& folder) { return folder.root + "/level-users"; }
std::string KeptUsers(const GameFolder& folder) { return folder.root + "/level-users-kept"; }
std::string Trace(const GameFolder& folder) { return folder.root + "/level-trace"; }

pid_t StartGame(const GameFolder& folder)
{
    std::error_code ignored;
    fs::remove_all(Trace(folder), ignored);
    const std::vector<std::string> environment = EnvironmentWith({"XDG_DATA_HOME=" + Users(folder),
        "XDG_CONFIG_HOME=" + Users(folder) + "/config", "BRAKKEN_TRACE=" + Trace(folder), "BRAKKEN_TRACE_FRAMES=0"});
    std::string program = folder.program;
    char* argv[] = {program.data(), nullptr};
    return Spawn(argv, environment);
}

// Waits until `found` holds for the trace's lines; false after kPatience.
bool WaitFor(const GameFolder& folder, const std::function<bool(const std::vector<TraceEntry>&)>& found)
{
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < kPatience) {
        if (found(ReadTrace(Trace(folder) + "/trace.txt")))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Whether a screen whose class name holds `screen` was shown after `skip` lines.
bool Shown(const std::vector<TraceEntry>& trace, const std::string& screen, size_t skip = 0)
{
    for (size_t i = skip; i < trace.size(); ++i)
        if (ShownScreen(trace[i]).find(screen) != std::string::npos)
            return true;
    return false;
}

// The pointer to (x, y) of the game's window, then the given xdotool commands (by XTest, as a
// player's input).
bool Input(pid_t game, int x, int y, const std::vector<std::string>& then)
{
    // A screen coming in (its fade, the medallions' fade) drops the input given meanwhile.
    std::this_thread::sleep_for(kScreenShown);
    std::vector<std::string> command = {"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(game),
        "", "mousemove", "--sync", "--window", "%1", std::to_string(x), std::to_string(y)};
    command.insert(command.end(), then.begin(), then.end());
    return RunAndWait(command) == 0;
}

} // namespace

bool PrepareFirstLevel(const GameFolder& folder, std::string& error)
{
    std::error_code ignored;
    fs::remove_all(Users(folder), ignored);
    fs::remove_all(KeptUsers(folder), ignored);
    fs::create_directories(Users(folder));
    const pid_t game = StartGame(folder);
    if (game < 0) {
        error = "cannot start " + folder.program;
        return false;
    }
    bool made = WaitFor(folder, [](const auto& trace) { return Shown(trace, "NewPlayerScreen"); });
    // The name is typed as text, and the key that ends it comes by itself (after "type" every
    // word would be typed). A sanitized game takes its time before the dialog takes keys: the
    // name is typed again until the menu comes.
    bool named = false;
    for (int attempt = 0; made && !named && attempt < 10; ++attempt) {
        made = Input(game, 400, 300, {"type", "--delay", "80", "Ann"}) && RunAndWait({"xdotool", "key", "Return"}) == 0;
        const auto asked = std::chrono::steady_clock::now();
        while (made && !named && std::chrono::steady_clock::now() - asked < std::chrono::seconds(5)) {
            named = Shown(ReadTrace(Trace(folder) + "/trace.txt"), "MainMenuScreen");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    made = made && named;
    Stop(game);
    if (!made) {
        error = "the game did not make the player Ann (is xdotool installed and the display running?)";
        return false;
    }
    fs::copy(Users(folder), KeptUsers(folder), fs::copy_options::recursive, ignored);
    if (ignored) {
        error = "cannot keep the user folders: " + ignored.message();
        return false;
    }
    return true;
}

double TimeFirstLevel(const GameFolder& folder)
{
    std::error_code failed;
    fs::remove_all(Users(folder), failed);
    fs::copy(KeptUsers(folder), Users(folder), fs::copy_options::recursive, failed);
    if (failed)
        return -1;
    const pid_t game = StartGame(folder);
    if (game < 0)
        return -1;
    double elapsed = -1;
    size_t map_shown = 0;
    bool ready = WaitFor(folder, [](const auto& trace) { return Shown(trace, "MainMenuScreen"); });
    ready = ready && Input(game, kPlayX, kPlayY, {"click", "1"});
    ready = ready && WaitFor(folder, [&](const auto& trace) {
        map_shown = trace.size();
        return Shown(trace, "CampaignScreen");
    });
    ready = ready && Input(game, kMedallionX, kMedallionY, {"click", "1"});
    // The click's trace line, then the loading's end, then the first screen shown after it that
    // is not the loading screen: the running field.
    ready = ready && WaitFor(folder, [&](const std::vector<TraceEntry>& trace) {
        double clicked = -1;
        bool loaded = false;
        for (size_t i = map_shown > 0 ? map_shown - 1 : 0; i < trace.size(); ++i) {
            if (trace[i].text == "level start")
                clicked = trace[i].ms;
            else if (trace[i].text == "level ready" && clicked >= 0)
                loaded = true;
            else if (loaded && !ShownScreen(trace[i]).empty()
                && ShownScreen(trace[i]).find("LevelLoadingScreen") == std::string::npos) {
                elapsed = trace[i].ms - clicked;
                return true;
            }
        }
        return false;
    });
    Stop(game);
    return ready ? elapsed : -1;
}

} // namespace firstframe
