// brakken-first-frame [--runs N] PROGRAM [ARGS...]
// Starts the program N times (default 9) and measures, for each start, the milliseconds from
// the launch to its first frame shown in the window (the program writes one byte on the pipe it
// is given through BRAKKEN_FIRST_FRAME_FD when it presents its first frame). The program is
// then asked to end (SIGTERM). Prints every run and the median.
//
// brakken-first-frame --startup [--runs N] BRAKKEN
// Times, in one run, N starts (default 10) of a bare SDL program that opens an 800 x 600 window
// and presents one frame, and N starts of the game to its main menu's first frame shown, from a
// program folder of its own with the logos skipped (each after one start not counted, so the
// game's user folders exist as on a second start). Prints every run, the medians and their ratio.
// Then N starts of the sample's first level by a player made once ("Ann"), from the click on its
// medallion to the first frame of the running field (xdotool clicks), beside N decodings of the
// level's pictures by libpng and libjpeg.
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
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace firstframe;

// Milliseconds to the first frame, or a negative value when none came within 10 s.
double TimeOneStart(char** argv)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::vector<std::string> environment = EnvironmentWith({"BRAKKEN_FIRST_FRAME_FD=" + std::to_string(fds[1])});
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = Spawn(argv, environment);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    pollfd wait{fds[0], POLLIN, 0};
    double elapsed = -1;
    char byte = 0;
    if (poll(&wait, 1, 10000) == 1 && read(fds[0], &byte, 1) == 1)
        elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    close(fds[0]);
    Stop(pid);
    return elapsed;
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
    std::printf("median: first level %.1f ms (goal under 300), its %zu pictures decoded %.1f ms, ratio %.2f\n",
        level_median, pictures.size(), decode_median, level_median / decode_median);
    return 0;
}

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
    const auto bare_start = [&] { return TimeOneStart(bare); };
    const auto game_start = [&] { return TimeGameStart(folder); };
    int status = 1;
    // One start of each first: the program files in the page cache, the game's user folders made.
    if (bare_start() >= 0 && game_start() >= 0) {
        const std::vector<double> bare_times = Runs("bare SDL window", runs, bare_start);
        const std::vector<double> game_times = Runs("game to the main menu", runs, game_start);
        if (!bare_times.empty() && !game_times.empty()) {
            const double bare_median = Median(bare_times);
            const double game_median = Median(game_times);
            std::printf("median: bare SDL window %.1f ms, game to the main menu %.1f ms, ratio %.2f\n", bare_median,
                game_median, game_median / bare_median);
            status = TimeFirstLevelStart(runs, folder);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder.root, ignored);
    return status;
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
    if (startup) {
        status = TimeStartUp(runs, argv[0], argv[first]);
    } else {
        const std::vector<double> times = Runs("first frame", runs, [&] { return TimeOneStart(argv + first); });
        if (times.empty())
            status = 1;
        else
            std::printf("median: %.1f ms to the first frame\n", Median(times));
    }
    if (holdsDisplay)
        SDL_Quit();
    return status;
}
