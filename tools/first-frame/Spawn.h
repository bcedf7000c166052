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

} // namespace firstframe
