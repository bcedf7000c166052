// brakken-first-frame [--runs N] PROGRAM [ARGS...]
// Starts the program N times (default 9) and measures, for each start, the milliseconds from
// the launch to its first frame shown in the window and the processor time it used by then (the
// program tells both through the pipe it is given in BRAKKEN_FIRST_FRAME_FD when it presents its
// first frame; see platform/sdl/FirstFrameNote.h). The program is then asked to end (SIGTERM).
// It runs with user, configuration and runtime folders of the tool's own, made once and started
// once uncounted, so that a copy of the game running for the same user changes nothing. Prints
// every run and the medians.
//
// brakken-first-frame --startup [--runs N] BRAKKEN
// Times, in one run and alternately, N starts (default 10) of a bare SDL program that opens its
// window as the game does in the mode the game starts in (full screen on the desktop's mode, the
// same hints and renderer) and presents one 800 x 600 frame scaled into the screen, and N
// starts of the game from a program folder of its own with the logos skipped (each after one
// start not counted, so that the game's user folders exist as on a second start): to its first
// frame (goal: the game's processor time within 1.2 x the bare program's) and to its main menu's
// first frame shown. Prints every run, the medians and their ratios. Then N starts of the
// sample's first level by a player made once ("Ann"), from the click on its medallion to the first
// frame of the running field (xdotool clicks), beside N decodings of the level's pictures by
// libpng and libjpeg.
//
// An X server whose last client leaves resets itself, and the next client waits for that (on a
// large screen several times as long as the start itself). On a desktop other programs keep the
// server up; the tool keeps a connection of its own while it measures, so every start is timed
// as a player's would be, and not only the first.
#include "tools/first-frame/BareWindow.h"
#include "tools/first-frame/FirstLevel.h"
#include "tools/first-frame/GameStart.h"
#include "tools/first-frame/PlainDecode.h"
#include "tools/first-frame/Spawn.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace firstframe;

// The launch of argv to its first frame, with those variables set; negative times when none came
// within 10 s.
StartTimes TimeOneStart(char** argv, const std::vector<std::string>& variables = {})
{
    FirstFrameWatch watch;
    std::vector<std::string> all = variables;
    all.push_back(watch.Variable());
    const std::vector<std::string> environment = EnvironmentWith(all);
    StartTimes times;
    const double launch = NowMilliseconds();
    const pid_t pid = Spawn(argv, environment);
    watch.Started();
    if (pid < 0)
        return times;
    if (!watch.Wait(pid, launch, 10000, times))
        times = StartTimes{};
    Stop(pid);
    return times;
}

// `runs` timings of `start`, each printed under the label; empty when one failed.
std::vector<double> Runs(const char* label, int runs, const std::function<double()>& start)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = start();
        if (ms < 0) {
            std::fprintf(stderr, "%s, run %d: nothing shown in time\n", label, i + 1);
            return {};
        }
        std::printf("%s, run %d: %.1f ms\n", label, i + 1, ms);
        times.push_back(ms);
    }
    return times;
}

// The longest the sample's first level may take from the click on its medallion to its running field.
constexpr double kFirstLevelGoalMs = 300;

// The sample's first level from its medallion's click to the running field, beside decoding its
// pictures straight with libpng and libjpeg.
int TimeFirstLevelStart(int runs, const GameFolder& folder)
{
    std::string error;
    const std::vector<std::string> pictures = FirstLevelPictures(folder.root + "/data");
    if (DecodeAll(pictures, error) < 0 || !PrepareFirstLevel(folder, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::vector<double> level_times
        = Runs("first level, click to the running field", runs, [&] { return TimeFirstLevel(folder); });
    const std::vector<double> decode_times
        = Runs("its pictures by libpng and libjpeg", runs, [&] { return DecodeAll(pictures, error); });
    if (level_times.empty() || decode_times.empty())
        return 1;
    const double level_median = Median(level_times);
    const double decode_median = Median(decode_times);
    const bool met = level_median < kFirstLevelGoalMs;
    std::printf("median: first level %.1f ms (goal under %.0f: %s), its %zu pictures decoded %.1f ms, ratio %.2f\n",
        level_median, kFirstLevelGoalMs, met ? "met" : "MISSED", pictures.size(), decode_median,
        level_median / decode_median);
    return met ? 0 : 1;
}

// The medians of the first frames' wall and processor times.
struct Medians {
    double wall = 0, processor = 0;
};
Medians MediansOf(const std::vector<StartTimes>& starts)
{
    std::vector<double> wall, processor;
    for (const StartTimes& t : starts) {
        wall.push_back(t.wall_ms);
        processor.push_back(t.processor_ms);
    }
    return {Median(wall), Median(processor)};
}

// The bare window and the game started in turns (which goes first changing from run to run), so
// that a machine whose load changes weighs on both alike.
int TimeStartUp(int runs, const char* self, const std::string& brakken)
{
    GameFolder folder;
    std::string error;
    if (!PrepareGame(brakken, folder, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string bare_program = std::filesystem::absolute(self).string();
    std::string bare_switch = "--bare";
    char* bare[] = {bare_program.data(), bare_switch.data(), nullptr};
    int status = 1;
    std::vector<StartTimes> bare_times, game_times;
    std::vector<double> menu_times, menu_processor;
    // One start of each first: the program files in the page cache, the game's user folders made.
    bool ok = TimeOneStart(bare).wall_ms >= 0 && TimeGameStart(folder).menu_ms >= 0;
    for (int i = 0; ok && i < runs; ++i) {
        for (int turn = 0; ok && turn < 2; ++turn) {
            if ((turn + i) % 2 == 0) {
                const StartTimes t = TimeOneStart(bare);
                ok = t.wall_ms >= 0;
                if (ok) {
                    std::printf("bare SDL window, run %d: first frame %.1f ms, processor %.1f ms\n", i + 1, t.wall_ms,
                        t.processor_ms);
                    bare_times.push_back(t);
                } else {
                    std::fprintf(stderr, "bare SDL window, run %d: nothing shown in time\n", i + 1);
                }
            } else {
                const GameStartTimes t = TimeGameStart(folder);
                ok = t.first_frame.wall_ms >= 0 && t.menu_ms >= 0;
                if (ok) {
                    std::printf("game, run %d: first frame %.1f ms, processor %.1f ms; main menu %.1f ms, processor "
                                "%.1f ms\n",
                        i + 1, t.first_frame.wall_ms, t.first_frame.processor_ms, t.menu_ms, t.menu_processor_ms);
                    game_times.push_back(t.first_frame);
                    menu_times.push_back(t.menu_ms);
                    menu_processor.push_back(t.menu_processor_ms);
                } else {
                    std::fprintf(stderr, "game, run %d: no %s in time\n", i + 1,
                        t.first_frame.wall_ms < 0 ? "first frame" : "main menu");
                }
            }
        }
    }
    if (ok) {
        const Medians bare_median = MediansOf(bare_times), game_median = MediansOf(game_times);
        const double first_ratio = game_median.processor / bare_median.processor;
        std::printf("median: bare SDL window %.1f ms (processor %.1f ms), game's first frame %.1f ms (processor "
                    "%.1f ms), game to the main menu %.1f ms (processor %.1f ms)\n",
            bare_median.wall, bare_median.processor, game_median.wall, game_median.processor, Median(menu_times),
            Median(menu_processor));
        std::printf("ratio of processor times to the first frame, game over bare: %.2f (goal <= 1.20 %s); to the "
                    "main menu: %.2f; of wall times to the main menu: %.2f\n",
            first_ratio, first_ratio <= 1.2 ? "met" : "MISSED", Median(menu_processor) / bare_median.processor,
            Median(menu_times) / bare_median.wall);
        status = TimeFirstLevelStart(runs, folder);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder.root, ignored);
    return status;
}

// Starts of any program with folders of the tool's own, after one start not counted.
int TimeStarts(int runs, char** argv)
{
    GameFolder folder;
    std::string error;
    if (!MakeOwnFolders(folder, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::vector<std::string> variables = OwnFolderVariables(folder);
    std::vector<StartTimes> times;
    bool ok = TimeOneStart(argv, variables).wall_ms >= 0;
    if (!ok)
        std::fprintf(stderr, "first frame, start not counted: nothing shown in time\n");
    for (int i = 0; ok && i < runs; ++i) {
        const StartTimes t = TimeOneStart(argv, variables);
        ok = t.wall_ms >= 0;
        if (ok) {
            std::printf("first frame, run %d: %.1f ms, processor %.1f ms\n", i + 1, t.wall_ms, t.processor_ms);
            times.push_back(t);
        } else {
            std::fprintf(stderr, "first frame, run %d: nothing shown in time\n", i + 1);
        }
    }
    if (ok) {
        const Medians median = MediansOf(times);
        std::printf("median: %.1f ms to the first frame, processor %.1f ms\n", median.wall, median.processor);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder.root, ignored);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--bare")
        return RunBareWindow();
    int first = 1;
    const bool startup = argc > 1 && std::string(argv[1]) == "--startup";
    if (startup)
        ++first;
    int runs = startup ? 10 : 9;
    if (first + 1 < argc && std::string(argv[first]) == "--runs") {
        runs = std::max(1, std::atoi(argv[first + 1]));
        first += 2;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--runs N] PROGRAM [ARGS...]\n       %s --startup [--runs N] BRAKKEN\n",
            argv[0], argv[0]);
        return 2;
    }
    const bool holdsDisplay = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!holdsDisplay)
        std::fprintf(stderr,
            "no display connection of the tool's own (%s): starts after the first may "
            "include the display server's reset\n",
            SDL_GetError());
    int status = 0;
    if (startup)
        status = TimeStartUp(runs, argv[0], argv[first]);
    else
        status = TimeStarts(runs, argv + first);
    if (holdsDisplay)
        SDL_Quit();
    return status;
}
