#pragma once
// How a second start of the program tells the first one, which holds the single-instance lock,
// to show its window: a small datagram to a name the first one listens on (a local socket of
// this user, not in the file system). Main thread only.
#include <string>

namespace platform {

class InstanceNotifier {
public:
    InstanceNotifier() = default;
    ~InstanceNotifier();
    InstanceNotifier(const InstanceNotifier&) = delete;
    InstanceNotifier& operator=(const InstanceNotifier&) = delete;

    // Starts listening under `name` (narrow text, the name of the single-instance lock). False when
    // the name is taken or no socket can be made; the program then simply is not reached.
    bool Listen(const std::string& name);
    void Stop();
    bool IsListening() const { return mFd >= 0; }
    // True when at least one notification arrived since the last call; never waits.
    bool TakeNotification();

    // Tells the program listening under `name`; false when none listens.
    static bool Notify(const std::string& name);

private:
    int mFd = -1;
};

} // namespace platform
