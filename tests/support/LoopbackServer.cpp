/*
 * Plays the server side of one HTTP exchange on a thread of its own. The constructor has the
 * socket listening before that thread starts, so a client can connect as soon as the object
 * exists. Serve() fills mRequest without a lock, which is why Request() joins the thread before
 * reading it. The waits in Serve() also watch a pipe, through which the destructor can cut them
 * short.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestSupport {

namespace {

constexpr int kStepMs = 50;
constexpr int kMaxWaitMs = 20000;

// Waits for `fd` to be readable or the wake pipe to fire; false on time-out or wake.
bool WaitReadable(int fd, int wake, int timeoutMs)
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
    // Time is counted in slices, not by a clock: 20000 ms is 400 polls of 50 ms, and a poll that
    // fails counts as one slice too.
    for (int waited = 0; waited < timeoutMs; waited += kStepMs) {
        const int ready = poll(fds, 2, kStepMs);
        if (ready > 0)
            return (fds[1].revents & POLLIN) == 0;
    }
    return false;
}

} // namespace

LoopbackServer::LoopbackServer(std::string response, After after) : mResponse(std::move(response)), mAfter(after)
{
    if (pipe(mWake) != 0)
        std::abort();
    mListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is left at zero, so the system picks a free one, which getsockname then reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (mListener < 0 || bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || listen(mListener, 1) != 0 || getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    mPort = ntohs(address.sin_port);
    // Started last, because Serve() uses the listener and the pipe at once.
    mThread = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer()
{
    // The byte is never read out, so the pipe stays readable and every later wait ends at once as
    // well.
    const char wake = 1;
    (void)!write(mWake[1], &wake, 1);
    // The thread may still be polling these descriptors, so they are closed only after it has
    // ended.
    if (mThread.joinable())
        mThread.join();
    close(mListener);
    close(mWake[0]);
    close(mWake[1]);
}

std::string LoopbackServer::Request()
{
    // The serving thread ends by itself within its own bounded waits.
    if (mThread.joinable())
        mThread.join();
    return mRequest;
}

int LoopbackServer::ClosedPort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

void LoopbackServer::Serve()
{
    if (!WaitReadable(mListener, mWake[0], kMaxWaitMs))
        return;
    const int client = accept(mListener, nullptr, nullptr);
    if (client < 0)
        return;
    char block[4096];
    if (mAfter == After::ResetMidRequest) {
        // Once the first bytes of the request are here, the connection is reset.
        if (WaitReadable(client, mWake[0], kMaxWaitMs))
            (void)!recv(client, block, sizeof(block), 0);
        // With a linger time of zero, close() drops the connection with a reset instead of the
        // normal shutdown.
        linger reset{1, 0};
        setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
        close(client);
        return;
    }
    // The request: headers, then as many body bytes as they announce.
    size_t needed = std::string::npos;
    while (mRequest.size() < needed && WaitReadable(client, mWake[0], kMaxWaitMs)) {
        const ssize_t received = recv(client, block, sizeof(block), 0);
        if (received <= 0)
            break;
        mRequest.append(block, static_cast<size_t>(received));
        const size_t end = mRequest.find("\r\n\r\n");
        if (needed == std::string::npos && end != std::string::npos) {
            const size_t header = mRequest.find("Content-Length: ");
            // The length counts only when it stands before the blank line. With that line at
            // offset 100 and a length of 5, needed is 100 + 4 + 5 = 109 bytes.
            const size_t body = header != std::string::npos && header < end
                ? std::strtoul(mRequest.c_str() + header + 16, nullptr, 10)
                : 0;
            needed = end + 4 + body;
        }
    }
    if (mAfter != After::Silent)
        (void)!send(client, mResponse.data(), mResponse.size(), MSG_NOSIGNAL);
    if (mAfter == After::KeepOpen || mAfter == After::Silent) {
        // Open until the client closes (or the test ends).
        while (WaitReadable(client, mWake[0], kMaxWaitMs) && recv(client, block, sizeof(block), 0) > 0) { }
    }
    close(client);
}

} // namespace TestSupport
