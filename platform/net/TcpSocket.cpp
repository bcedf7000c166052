/*
 * Wraps one descriptor that is -1 whenever no socket is open. Open comes first, then Connect; if
 * that answers InProgress, the caller waits for writing and asks ConnectSucceeded before it sends
 * or receives.
 */
#include "platform/net/TcpSocket.h"

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::net {

bool TcpSocket::Open()
{
    Close();
    mHandle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (mHandle < 0)
        return false;
    const int flags = fcntl(mHandle, F_GETFL, 0);
    if (flags < 0 || fcntl(mHandle, F_SETFL, flags | O_NONBLOCK) < 0) {
        Close();
        return false;
    }
    return true;
}

ConnectResult TcpSocket::Connect(uint32_t address, int port)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(port));
    target.sin_addr.s_addr = address;
    if (connect(mHandle, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0)
        return ConnectResult::Connected;
    // A non-blocking connect normally ends here with EINPROGRESS, while the handshake goes on in
    // the background.
    return errno == EINPROGRESS || errno == EAGAIN ? ConnectResult::InProgress : ConnectResult::Failed;
}

WaitResult TcpSocket::Wait(bool read, bool write, int timeoutMs)
{
    // An fd_set has room only for descriptors below FD_SETSIZE; FD_SET on a larger one would write
    // outside it.
    if (mHandle < 0 || mHandle >= FD_SETSIZE)
        return WaitResult::Failed;
    fd_set readSet;
    fd_set writeSet;
    fd_set errorSet;
    FD_ZERO(&readSet);
    FD_ZERO(&writeSet);
    FD_ZERO(&errorSet);
    if (read)
        FD_SET(mHandle, &readSet);
    if (write)
        FD_SET(mHandle, &writeSet);
    FD_SET(mHandle, &errorSet);
    // 1500 ms become 1 s and 500000 µs.
    timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    const int ready = select(mHandle + 1, &readSet, &writeSet, &errorSet, &timeout);
    // A signal can cut the wait short, so TimedOut may come before timeoutMs has passed; the
    // caller can simply wait again.
    if (ready < 0)
        return errno == EINTR ? WaitResult::TimedOut : WaitResult::Failed;
    if (FD_ISSET(mHandle, &errorSet))
        return WaitResult::Failed;
    if (ready == 0)
        return WaitResult::TimedOut;
    return WaitResult::Ready;
}

bool TcpSocket::ConnectSucceeded()
{
    int error = 0;
    socklen_t length = sizeof(error);
    // Reading SO_ERROR also clears it, so the answer should be taken once per connection attempt.
    return getsockopt(mHandle, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

long TcpSocket::Send(const char* data, size_t length)
{
    const ssize_t sent = send(mHandle, data, length, MSG_NOSIGNAL);
    return sent < 0 ? -1 : static_cast<long>(sent);
}

long TcpSocket::Receive(char* data, size_t length)
{
    const ssize_t received = recv(mHandle, data, length, 0);
    if (received < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? kNothingYet : -1;
    return static_cast<long>(received);
}

void TcpSocket::Close()
{
    if (mHandle >= 0)
        close(mHandle);
    // Makes a second Close, such as the destructor's, do nothing.
    mHandle = -1;
}

} // namespace platform::net
