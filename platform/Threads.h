#pragma once
// Thread services beyond std::thread: running work bound to one processor, and a best-effort
// raise of the calling thread's scheduling priority.
#include <functional>

namespace platform {

// Runs `work` on a new thread bound to processor `index` and waits for it to finish (no
// time-out). When the thread cannot be bound to that processor, `work` is not run and the result
// is false.
bool RunOnProcessor(unsigned index, const std::function<void()>& work);

// Raises the calling thread's priority for the lifetime of the object, as far as the process is
// allowed to (without privileges this usually changes nothing); the destructor restores it.
class ThreadPriorityBoost {
public:
    ThreadPriorityBoost();
    ~ThreadPriorityBoost();
    ThreadPriorityBoost(const ThreadPriorityBoost&) = delete;
    ThreadPriorityBoost& operator=(const ThreadPriorityBoost&) = delete;

    bool Raised() const { return mRaised; }

private:
    bool mRaised = false;
    int mOldNice = 0;
};

} // namespace platform
