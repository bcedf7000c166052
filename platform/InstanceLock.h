#pragma once
// The single-instance rule: a named lock held for the life of the process (a locked file in the
// runtime folder). A second process asking for the same name finds it taken.
#include <string>

namespace platform {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock named `name` (narrow text; characters that cannot be in a file name become
    // "_"). True when this object now holds it; false when another holder has it. When the lock
    // file cannot be made at all the answer is true: the rule is then not enforced.
    bool Acquire(const std::string& name);
    void Release();
    bool Held() const { return mFd >= 0; }
    // The file that carries the lock (empty before Acquire).
    const std::string& FilePath() const { return mPath; }

private:
    int mFd = -1;
    std::string mPath;
};

} // namespace platform
