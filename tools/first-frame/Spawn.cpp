/*
 * Starts programs with a chosen environment, ends or waits for them, and measures how long one
 * takes to note its first frame. A timed start has a fixed order: make the FirstFrameWatch, pass
 * its Variable through EnvironmentWith to Spawn, call Started, then Wait, and Stop last, because
 * Wait may still read the living process's clock. The launch time given to Wait must come from
 * NowMilliseconds.
 */
#include "tools/first-frame/Spawn.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace firstframe {

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& replaced)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        // Names are compared up to and including the equals sign: a replacement HOME=/tmp drops
        // HOME=/a but keeps HOMEDIR=/b.
        const bool kept = std::none_of(replaced.begin(), replaced.end(),
            [&](const std::string& r) { return entry.compare(0, r.find('=') + 1, r, 0, r.find('=') + 1) == 0; });
        if (kept)
            environment.push_back(entry);
    }
    environment.insert(environment.end(), replaced.begin(), replaced.end());
    return environment;
}

pid_t Spawn(char* const* argv, const std::vector<std::string>& environment)
{
    std::vector<std::string> copy = environment;
    std::vector<char*> envp;
    for (std::string& entry : copy)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // The child inherits descriptors not marked close-on-exec, which is how it gets
    // FirstFrameWatch's writing end.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    return pid;
}

void Stop(pid_t pid)
{
    // The pid must be that of a started child: kill with -1, Spawn's failure value, addresses
    // every process it may signal.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

int RunAndWait(const std::vector<std::string>& argv, std::string* output)
{
    std::vector<std::string> copy = argv;
    std::vector<char*> args;
    for (std::string& arg : copy)
        args.push_back(arg.data());
    args.push_back(nullptr);
    int fds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output != nullptr) {
        output->clear();
        if (pipe(fds) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return -1;
        }
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
    }
    pid_t pid = 0;
    const bool started = args.size() >= 2 && posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (output != nullptr) {
        // The parent's copy of the writing end must go before reading, or read would never see the
        // end of the output. Reading comes before waitpid because a child that fills the pipe
        // blocks until it is emptied.
        close(fds[1]);
        char buffer[256];
        ssize_t got = 0;
        while (started && (got = read(fds[0], buffer, sizeof(buffer))) > 0)
            output->append(buffer, static_cast<size_t>(got));
        close(fds[0]);
    }
    if (!started)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // For an even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3.
    return values[values.size() / 2];
}

double NowMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ProcessorMilliseconds(pid_t pid)
{
    // The process's own processor clock counts in nanoseconds; /proc's ticks step by 10 ms, as
    // coarse as a whole start-up's differences.
    clockid_t clock = 0;
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0)
        return -1;
    return double(used.tv_sec) * 1000.0 + double(used.tv_nsec) / 1e6;
}

FirstFrameWatch::FirstFrameWatch()
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    m_read = fds[0];
    m_write = fds[1];
    fcntl(m_read, F_SETFD, FD_CLOEXEC);
}

FirstFrameWatch::~FirstFrameWatch()
{
    Started();
    if (m_read >= 0)
        close(m_read);
}

std::string FirstFrameWatch::Variable() const
{
    return m_write >= 0 ? "BRAKKEN_FIRST_FRAME_FD=" + std::to_string(m_write) : std::string();
}

void FirstFrameWatch::Started()
{
    if (m_write >= 0)
        close(m_write);
    // With this copy closed, a program that ends without a note ends the pipe too, and Wait need
    // not sit out its timeout.
    m_write = -1;
}

bool FirstFrameWatch::Wait(pid_t pid, double launch_ms, int timeout_ms, StartTimes& times)
{
    if (m_read < 0)
        return false;
    pollfd wait{m_read, POLLIN, 0};
    char note[9] = {};
    if (poll(&wait, 1, timeout_ms) != 1 || read(m_read, note, 1) != 1)
        return false;
    // Taken before the rest is read, so that the waits of up to 100 ms below do not count.
    times.wall_ms = NowMilliseconds() - launch_ms;
    // The processor time follows at once, or the program ends the note with the byte.
    size_t got = 1;
    while (got < sizeof note && poll(&wait, 1, 100) == 1) {
        const ssize_t more = read(m_read, note + got, sizeof note - got);
        if (more <= 0)
            break;
        got += static_cast<size_t>(more);
    }
    int64_t nanoseconds = -1;
    // After the marking byte come eight bytes of nanoseconds: 250000000 gives 250 ms. A note cut
    // short leaves -1, and the process's clock is read instead.
    if (got == sizeof note)
        std::memcpy(&nanoseconds, note + 1, sizeof nanoseconds);
    times.processor_ms = nanoseconds >= 0 ? double(nanoseconds) / 1e6 : ProcessorMilliseconds(pid);
    return true;
}

} // namespace firstframe
