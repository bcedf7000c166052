#pragma once
// A non-blocking IPv4 TCP socket with the operations a small HTTP client needs. A peer that
// closes while we send gives a failed send, never a signal that ends the process.
#include <cstddef>
#include <cstdint>

namespace platform::net {

enum class ConnectResult { Connected, InProgress, Failed };
enum class WaitResult { Ready, TimedOut, Failed };

class TcpSocket {
public:
    TcpSocket() = default;
    ~TcpSocket() { Close(); }
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Makes the socket and puts it into non-blocking mode; false when either fails.
    bool Open();
    bool IsOpen() const { return mHandle >= 0; }
    // `address` in network byte order.
    ConnectResult Connect(uint32_t address, int port);
    // Waits at most `timeoutMs` until the socket can be read (`read`) and/or written (`write`).
    // An error condition on the socket, or a failing wait, gives Failed.
    WaitResult Wait(bool read, bool write, int timeoutMs);
    // After a connection in progress became writable: whether it was made (a refused one
    // becomes writable too, with an error).
    bool ConnectSucceeded();
    // Bytes sent, or -1 on failure (0 for an empty request).
    long Send(const char* data, size_t length);
    // Bytes received, 0 when the peer closed, -1 on failure, kNothingYet when no byte has come
    // (the socket never blocks).
    static constexpr long kNothingYet = -2;
    long Receive(char* data, size_t length);
    void Close();

private:
    int mHandle = -1;
};

} // namespace platform::net
