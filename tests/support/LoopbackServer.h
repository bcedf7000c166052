#pragma once
// A one-connection HTTP peer on 127.0.0.1 for tests: it accepts one client, reads its request
// (headers, then the body the Content-Length announces), answers with a fixed text and then
// closes, or keeps the connection open until the client closes; or it resets the connection once
// the first bytes of the request arrive. Every wait is
// bounded.
#include <string>
#include <thread>

namespace TestSupport {

class LoopbackServer {
public:
    enum class After { Close, KeepOpen, ResetMidRequest, Silent };

    explicit LoopbackServer(std::string response, After after = After::Close);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return mPort; }
    // Waits for the exchange to end; the request bytes it received.
    std::string Request();

    // A port on 127.0.0.1 where nothing listens (bound once, then closed).
    static int ClosedPort();

private:
    void Serve();

    std::string mResponse;
    After mAfter;
    int mListener = -1;
    int mPort = 0;
    std::string mRequest;
    std::thread mThread;
    int mWake[2] = {-1, -1}; // written by the destructor to end a wait early
};

} // namespace TestSupport
