#include "platform/InstanceNotify.h"

#include "platform/CodePage.h"
#include "platform/Folders.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// An address in the abstract namespace (first byte 0): nothing is left behind in the file system
// when the program ends. The user id keeps users apart, and the runtime folder (where the
// instance lock lives) keeps apart copies run with folders of their own, as under test; a long
// name is shortened by its hash.
socklen_t MakeAddress(const std::string& name, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::string text = "brakken-instance-" + std::to_string(::getuid()) + "-"
        + std::to_string(std::hash<std::string>()(RuntimeFolder()) % 1000000000ull) + "-" + Cp1251ToUtf8(name);
    const size_t room = sizeof(address.sun_path) - 1;
    if (text.size() > room)
        text = text.substr(0, room - 17) + "-" + std::to_string(std::hash<std::string>()(text) % 10000000000000000ull);
    std::memcpy(address.sun_path + 1, text.data(), text.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + text.size());
}

} // namespace

InstanceNotifier::~InstanceNotifier() { Stop(); }

bool InstanceNotifier::Listen(const std::string& name)
{
    Stop();
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address;
    const socklen_t length = MakeAddress(name, address);
    // Abstract names carry no file permissions, so every datagram brings its sender's credentials
    // and only this user's are taken.
    const int on = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) != 0
        || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return false;
    }
    mFd = fd;
    return true;
}

void InstanceNotifier::Stop()
{
    if (mFd >= 0) {
        ::close(mFd);
        mFd = -1;
    }
}

bool InstanceNotifier::TakeNotification()
{
    if (mFd < 0)
        return false;
    bool any = false;
    for (;;) {
        char byte = 0;
        iovec data{&byte, 1};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        if (::recvmsg(mFd, &message, 0) < 0)
            break;
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_CREDENTIALS) {
                ucred sender;
                std::memcpy(&sender, CMSG_DATA(header), sizeof(sender));
                if (sender.uid == ::getuid())
                    any = true;
            }
        }
    }
    return any;
}

bool InstanceNotifier::Notify(const std::string& name)
{
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address;
    const socklen_t length = MakeAddress(name, address);
    const char byte = 1;
    const bool sent = ::sendto(fd, &byte, 1, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&address), length) == 1;
    ::close(fd);
    return sent;
}

} // namespace platform
