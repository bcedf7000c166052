#include "tools/first-frame/Spawn.h"

#include <algorithm>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace firstframe {

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& replaced)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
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
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    return pid;
}

void Stop(pid_t pid)
{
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
    return values[values.size() / 2];
}

} // namespace firstframe
