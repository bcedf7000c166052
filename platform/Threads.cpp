#include "platform/Threads.h"

#include <cerrno>
#include <future>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace platform {

bool RunOnProcessor(unsigned index, const std::function<void()>& work)
{
#if defined(__linux__)
    if (index >= CPU_SETSIZE)
        return false;
    std::promise<bool> go;
    std::future<bool> goSignal = go.get_future();
    // The thread waits until it is bound (or told not to run), like a thread created suspended.
    std::thread worker([&work, signal = std::move(goSignal)]() mutable {
        if (signal.get())
            work();
    });
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(index, &set);
    const bool bound = pthread_setaffinity_np(worker.native_handle(), sizeof(set), &set) == 0;
    go.set_value(bound);
    worker.join();
    return bound;
#else
    (void)index;
    (void)work;
    return false;
#endif
}

ThreadPriorityBoost::ThreadPriorityBoost()
{
#if defined(__linux__)
    // Per-thread nice value; lowering it needs privileges, so failure is normal and harmless.
    const pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
    errno = 0;
    const int old = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    if (errno != 0)
        return;
    mOldNice = old;
    mRaised = setpriority(PRIO_PROCESS, static_cast<id_t>(tid), old - 5 < -20 ? -20 : old - 5) == 0;
#endif
}

ThreadPriorityBoost::~ThreadPriorityBoost()
{
#if defined(__linux__)
    if (!mRaised)
        return;
    const pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, static_cast<id_t>(tid), mOldNice);
#endif
}

} // namespace platform
