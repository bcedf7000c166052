#pragma once
// Starting a program to time it: its environment is ours with some variables replaced.
#include <string>
#include <sys/types.h>
#include <vector>

namespace firstframe {

// Our environment with each "NAME=value" of `replaced` put in place of the variable of that name.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& replaced);
// posix_spawn of argv[0] with that environment; -1 on failure.
pid_t Spawn(char* const* argv, const std::vector<std::string>& environment);
// SIGTERM, then waits for the end.
void Stop(pid_t pid);
// Runs a program found on the PATH with our environment and waits for it; its exit status, or -1
// when it could not be started or did not end normally. With `output`, what it wrote there.
int RunAndWait(const std::vector<std::string>& argv, std::string* output = nullptr);
double Median(std::vector<double> values);

// What a start cost to its first frame: the milliseconds since the launch and the processor
// milliseconds the program used (all its threads); negative when unknown.
struct StartTimes {
    double wall_ms = -1;
    double processor_ms = -1;
};

// The processor milliseconds a running process has used so far (all its threads, from its own
// processor clock); negative when it cannot be read.
double ProcessorMilliseconds(pid_t pid);

// The pipe a started program notes its first frame on (platform/sdl/FirstFrameNote.h): made
// before the start, its variable given to the program, waited on after.
class FirstFrameWatch {
public:
    FirstFrameWatch();
    ~FirstFrameWatch();
    FirstFrameWatch(const FirstFrameWatch&) = delete;
    FirstFrameWatch& operator=(const FirstFrameWatch&) = delete;
    // "BRAKKEN_FIRST_FRAME_FD=<n>"; empty when the pipe could not be made.
    std::string Variable() const;
    // Closes this process's end of the writing side: to be called once the program started.
    void Started();
    // Waits up to `timeout_ms` for the note of the program started at `launch`; false when none
    // came. The processor time is the program's own, or read from /proc when it told none.
    bool Wait(pid_t pid, double launch_ms, int timeout_ms, StartTimes& times);

private:
    int m_read = -1, m_write = -1;
};

// Milliseconds of the steady clock, for launches and notes.
double NowMilliseconds();

} // namespace firstframe
