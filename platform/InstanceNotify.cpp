#include "platform/InstanceNotify.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <functional>

#include "platform/CodePage.h"

namespace platform {

namespace {

// An address in the abstract namespace (first byte 0): nothing is left behind in the file system
// when the program ends. The user id keeps users apart; a long name is shortened by its hash.
socklen_t MakeAddress(const std::string& name, sockaddr_un& address) {
  std::memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  std::string text = "brakken-instance-" + std::to_string(::getuid()) + "-" + Cp1251ToUtf8(name);
  const size_t room = sizeof(address.sun_path) - 1;
  if (text.size() > room)
    text = text.substr(0, room - 17) + "-" + std::to_string(std::hash<std::string>()(text) % 10000000000000000ull);
  std::memcpy(address.sun_path + 1, text.data(), text.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + text.size());
}

}  // namespace

InstanceNotifier::~InstanceNotifier() { Stop(); }

bool InstanceNotifier::Listen(const std::string& name) {
  Stop();
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address;
  const socklen_t length = MakeAddress(name, address);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    ::close(fd);
    return false;
  }
  mFd = fd;
  return true;
}

void InstanceNotifier::Stop() {
  if (mFd >= 0) {
    ::close(mFd);
    mFd = -1;
  }
}

bool InstanceNotifier::TakeNotification() {
  if (mFd < 0) return false;
  bool any = false;
  char byte = 0;
  while (::recv(mFd, &byte, 1, 0) >= 0) any = true;
  return any;
}

bool InstanceNotifier::Notify(const std::string& name) {
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address;
  const socklen_t length = MakeAddress(name, address);
  const char byte = 1;
  const bool sent = ::sendto(fd, &byte, 1, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&address), length) == 1;
  ::close(fd);
  return sent;
}

}  // namespace platform
