#pragma once
// The engine's small HTTP/1.x client: one prepared request text sent to a host on a thread of
// its own, the response body collected in identity or chunked encoding; the owner polls the
// result. Each change of the result takes part in demo recording and playback.
#include <atomic>
#include <string>
#include <thread>

namespace Engine {

class HTTPTransfer {
public:
    enum Result {
        ResultDone = 0,
        ResultIdle = 1,
        ResultInProgress = 2,
        ResultNotFound = 3,
        ResultBadStatus = 4,
        ResultAborted = 5,
        ResultSocketError = 6,
        ResultNoHost = 7,
        ResultConnectFailed = 8,
        ResultSendFailed = 9
    };

    HTTPTransfer();
    virtual ~HTTPTransfer();
    HTTPTransfer(const HTTPTransfer&) = delete;
    HTTPTransfer& operator=(const HTTPTransfer&) = delete;

    // Back to idle from any state; waits for a running transfer to stop.
    void Reset();
    // Resets, then takes the protocol, host, port and path from `url`.
    void PrepareTransfer(const std::string& url);
    // Prepares and starts sending `request` as it stands (request line and headers included).
    void SendRequestString(const std::string& url, const std::string& request);
    // Writes a changed result into a demo being recorded, or takes it from one being played.
    void UpdateStatus();

    // Asks a running transfer to stop; it ends with ResultAborted.
    void Abort()
    {
        mStop = true;
        mAborted = true;
    }

    // Valid once the result has left ResultInProgress.
    int GetResult() const { return mResult; }
    const std::string& GetContent() const { return mContent; }
    int GetContentLength() const { return mContentLength; }
    int GetTransferId() const { return mTransferId; }
    const std::string& GetProtocol() const { return mProtocol; }
    const std::string& GetHost() const { return mHost; }
    int GetPort() const { return mPort; }
    const std::string& GetPath() const { return mPath; }
    bool IsBusy() const { return mBusy; }

private:
    void TransferThread();
    // Fails the transfer with `result` and stops it.
    void Fail(int result);

    int mTransferId;
    std::string mSendData;
    std::string mURL;
    std::string mProtocol;
    std::string mHost;
    int mPort = 80;
    std::string mPath;
    int mContentLength = 0;
    std::string mContent;
    std::atomic<bool> mBusy{false};
    std::atomic<bool> mThreadRunning{false};
    std::atomic<bool> mStop{false};
    std::atomic<bool> mAborted{false};
    std::atomic<int> mResult{ResultIdle};
    int mLastReportedResult = ResultIdle;
    std::thread mThread;
};

} // namespace Engine
