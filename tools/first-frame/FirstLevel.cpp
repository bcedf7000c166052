#include "tools/first-frame/FirstLevel.h"

#include "tools/first-frame/Spawn.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace firstframe {

namespace fs = std::filesystem;

namespace {

// Where the game's 800 x 600 picture is clicked: the new-player dialog's name field and the main
// menu's play button. The map's medallions are clicked where the game's trace says they stand.
constexpr int kNameX = 400, kNameY = 288;
constexpr int kPlayX = 400, kPlayY = 284;
// The sanitized builds take long to reach their first dialog.
constexpr auto kPatience = std::chrono::seconds(120);
// A screen coming in (its wave, the medallions' fade) drops the input given meanwhile, and a slow
// build may take its time to answer: input is given again when no answer came within this.
constexpr auto kAnswer = std::chrono::seconds(8);
constexpr int kTries = 6;

std::string Users(const GameFolder& folder) { return folder.root + "/level-users"; }
std::string KeptUsers(const GameFolder& folder) { return folder.root + "/level-users-kept"; }
std::string Trace(const GameFolder& folder) { return folder.root + "/level-trace"; }

pid_t StartGame(const GameFolder& folder)
{
    std::error_code ignored;
    fs::remove_all(Trace(folder), ignored);
    const std::vector<std::string> environment
        = EnvironmentWith({"XDG_DATA_HOME=" + Users(folder), "XDG_CONFIG_HOME=" + Users(folder) + "/config",
            "XDG_RUNTIME_DIR=" + folder.runtime, "BRAKKEN_TRACE=" + Trace(folder), "BRAKKEN_TRACE_FRAMES=0"});
    std::string program = folder.program;
    char* argv[] = {program.data(), nullptr};
    return Spawn(argv, environment);
}

using TraceTest = std::function<bool(const std::vector<TraceEntry>&)>;

// Waits until `found` holds for the trace's lines; false after `patience`.
bool WaitFor(const GameFolder& folder, const TraceTest& found, std::chrono::steady_clock::duration patience = kPatience)
{
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < patience) {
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

// The centre of the map's medallion for its group's first level, from the trace's last
// "level button 0 at X Y" line; false when there is none.
bool FirstMedallion(const std::vector<TraceEntry>& trace, int& x, int& y)
{
    static const std::string head = "level button 0 at ";
    bool found = false;
    for (const TraceEntry& entry : trace)
        if (entry.text.compare(0, head.size(), head) == 0)
            found = std::sscanf(entry.text.c_str() + head.size(), "%d %d", &x, &y) == 2;
    return found;
}

struct WindowPoint {
    int x, y;
};

// The point of the window showing the game's 800 x 600 picture (x, y): the game fills a full
// screen window with the picture scaled to fit, centred between bars, as the player sees it.
// `geometry` is xdotool's "--shell" description of the window.
WindowPoint ToWindow(const std::string& geometry, int x, int y)
{
    auto value = [&](const std::string& name) {
        const size_t at = geometry.find(name + "=");
        return at == std::string::npos ? 0L : std::atol(geometry.c_str() + at + name.size() + 1);
    };
    constexpr long kWidth = 800, kHeight = 600;
    const long width = value("WIDTH"), height = value("HEIGHT");
    if (width <= 0 || height <= 0)
        return {x, y};
    long box_width = width, box_height = height;
    if (width * kHeight <= height * kWidth)
        box_height = (kHeight * width + kWidth / 2) / kWidth;
    else
        box_width = (kWidth * height + kHeight / 2) / kHeight;
    const long left = (width - box_width) / 2, top = (height - box_height) / 2;
    return {static_cast<int>(left + ((2 * x + 1) * box_width) / (2 * kWidth)),
        static_cast<int>(top + ((2 * y + 1) * box_height) / (2 * kHeight))};
}

// The game's window gets the keyboard (no window manager may give it) and the pointer goes to
// (x, y) of its picture; then the given xdotool commands, by XTest, as a player's input. The window is
// found by a command of its own: after a search in the same command, xdotool sends the clicks to
// the window found as made-up events, which the game does not take as a player's.
bool Input(pid_t game, int x, int y, const std::vector<std::string>& then)
{
    std::string found;
    if (RunAndWait({"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(game)}, &found) != 0)
        return false;
    const std::string window = found.substr(0, found.find('\n'));
    if (window.empty() || RunAndWait({"xdotool", "windowfocus", "--sync", window}) != 0)
        return false;
    std::string geometry;
    if (RunAndWait({"xdotool", "getwindowgeometry", "--shell", window}, &geometry) != 0)
        return false;
    const WindowPoint at = ToWindow(geometry, x, y);
    std::vector<std::string> command
        = {"xdotool", "mousemove", "--window", window, std::to_string(at.x), std::to_string(at.y)};
    command.insert(command.end(), then.begin(), then.end());
    return RunAndWait(command) == 0;
}

// A click held a moment, as a hand clicks: a slow frame still sees the press and the release.
const std::vector<std::string> kClick = {"mousedown", "1", "sleep", "0.1", "mouseup", "1"};

// Gives the inputs, each an xdotool command at (x, y), until `answered` holds for the trace;
// false when it never did.
bool InputUntil(const GameFolder& folder, pid_t game, int x, int y, const std::vector<std::vector<std::string>>& inputs,
    const TraceTest& answered)
{
    for (int attempt = 0; attempt < kTries; ++attempt) {
        for (const std::vector<std::string>& input : inputs)
            if (!Input(game, x, y, input))
                return false;
        if (WaitFor(folder, answered, kAnswer))
            return true;
    }
    return false;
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
    // The name field is emptied and the name typed, as text, until the menu comes. "type" takes
    // every word after it as text, so each command runs on its own.
    const bool named = made
        && InputUntil(folder, game, kNameX, kNameY,
            {kClick, {"key", "--delay", "80", "End", "BackSpace", "BackSpace", "BackSpace"},
                {"type", "--delay", "80", "Ann"}, {"key", "Return"}},
            [](const auto& trace) { return Shown(trace, "MainMenuScreen"); });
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
    // Which step did not come, for the message.
    const char* step = "the main menu";
    bool ready = WaitFor(folder, [](const auto& trace) { return Shown(trace, "MainMenuScreen"); });
    step = ready ? "the map after the play button" : step;
    ready = ready && InputUntil(folder, game, kPlayX, kPlayY, {kClick}, [&](const auto& trace) {
        map_shown = trace.size();
        return Shown(trace, "CampaignScreen");
    });
    step = ready ? "the first medallion's place in the trace" : step;
    int medallion_x = 0, medallion_y = 0;
    ready
        = ready && WaitFor(folder, [&](const auto& trace) { return FirstMedallion(trace, medallion_x, medallion_y); });
    step = ready ? "the level's start after its medallion's click" : step;
    ready = ready && InputUntil(folder, game, medallion_x, medallion_y, {kClick}, [&](const auto& trace) {
        for (size_t i = map_shown > 0 ? map_shown - 1 : 0; i < trace.size(); ++i)
            if (trace[i].text == "level start")
                return true;
        return false;
    });
    step = ready ? "the running field" : step;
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
    if (!ready)
        std::fprintf(stderr, "first level: no %s\n", step);
    return ready ? elapsed : -1;
}

} // namespace firstframe
