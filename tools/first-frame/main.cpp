// brakken-first-frame [--runs N] PROGRAM [ARGS...]
// Starts the program N times (default 9) and measures, for each start, the milliseconds from
// the launch to its first frame shown in the window (the program writes one byte on the pipe it
// is given through BRAKKEN_FIRST_FRAME_FD when it presents its first frame). The program is
// then asked to end (SIGTERM). Prints every run and the median.
//
// An X server whose last client leaves resets itself, and the next client waits for that (on a
// large screen several times as long as the start itself). On a desktop other programs keep the
// server up; the tool keeps a connection of its own while it measures, so every start is timed
// as a player's would be, and not only the first.
#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Milliseconds to the first frame, or a negative value when none came within 10 s.
double TimeOneStart(char** argv)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("BRAKKEN_FIRST_FRAME_FD=", 0) != 0)
            environment.emplace_back(*e);
    environment.push_back("BRAKKEN_FIRST_FRAME_FD=" + std::to_string(fds[1]));
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) != 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    close(fds[1]);
    pollfd wait{fds[0], POLLIN, 0};
    double elapsed = -1;
    char byte = 0;
    if (poll(&wait, 1, 10000) == 1 && read(fds[0], &byte, 1) == 1)
        elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    close(fds[0]);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 9;
    int first = 1;
    if (argc > 2 && std::string(argv[1]) == "--runs") {
        runs = std::max(1, std::atoi(argv[2]));
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--runs N] PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const bool holdsDisplay = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!holdsDisplay)
        std::fprintf(stderr,
            "no display connection of the tool's own (%s): starts after the first may "
            "include the display server's reset\n",
            SDL_GetError());
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = TimeOneStart(argv + first);
        if (ms < 0) {
            std::fprintf(stderr, "run %d: no frame within 10 s\n", i + 1);
            return 1;
        }
        std::printf("run %d: %.1f ms\n", i + 1, ms);
        times.push_back(ms);
    }
    if (holdsDisplay)
        SDL_Quit();
    std::sort(times.begin(), times.end());
    std::printf("median: %.1f ms to the first frame\n", times[times.size() / 2]);
    return 0;
}
