/*
 * Runs one HTTP exchange on a worker thread and leaves the outcome in members that the owner
 * polls. SendRequestString splits the URL, stores the request and starts TransferThread, which
 * connects, sends, parses the reply into mContent and clears mBusy as its last step. During demo
 * playback no thread starts; UpdateStatus takes the result and body from the demo instead, so the
 * owner has to keep calling it. While recording, the same call writes a result that differs from
 * the last one reported.
 */
#include "engine/app/HttpTransfer.h"

#include "engine/app/AppBase.h"
#include "engine/toolbox/NumberParsing.h"
#include "engine/toolbox/TextHelpers.h"
#include "platform/net/Resolver.h"
#include "platform/net/TcpSocket.h"

#include <chrono>
#include <cstdlib>

namespace Engine {

namespace {

// UpdateStatus writes this code in five bits, so it has to stay below 32.
constexpr int kDemoHttpResult = 17;
constexpr int kWaitSliceMs = 100;
constexpr size_t kReceiveSize = 256;

// Demo records are matched by this id, so playback has to create and reset transfers in the order
// of the recording. The first transfer gets 1 when constructed; its first request takes 2 in Reset
// and 3 in PrepareTransfer, and 3 is the id recorded.
std::atomic<int> gNextTransferId{1};

int NextTransferId() { return gNextTransferId.fetch_add(1); }

void SleepBriefly() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

bool StartsWith(const std::string& text, size_t from, const char* prefix)
{
    return text.compare(from, std::char_traits<char>::length(prefix), prefix) == 0;
}

} // namespace

HTTPTransfer::HTTPTransfer() : mTransferId(NextTransferId()) { }

HTTPTransfer::~HTTPTransfer()
{
    // The worker uses this object's members, and destroying a joinable std::thread ends the
    // program, so the destructor stops it and waits.
    Abort();
    if (mThread.joinable())
        mThread.join();
}

void HTTPTransfer::Reset()
{
    if (mThreadRunning) {
        Abort();
        // The worker clears mBusy at its very end. UpdateStatus runs meanwhile so that a result
        // changing during the wait still reaches a demo being recorded.
        while (mBusy) {
            UpdateStatus();
            SleepBriefly();
        }
    }
    // A thread that has finished stays joinable until joined, and SendRequestString could not
    // assign a new one over it. The stop flags and strings are reset only after this, when no
    // worker can be reading them.
    if (mThread.joinable())
        mThread.join();
    mResult = ResultIdle;
    mLastReportedResult = ResultIdle;
    mTransferId = NextTransferId();
    mContent.clear();
    mStop = false;
    mAborted = false;
    mURL.clear();
    mSendData.clear();
    mPath.clear();
}

void HTTPTransfer::PrepareTransfer(const std::string& url)
{
    Reset();
    mTransferId = NextTransferId();
    mURL = url;
    mStop = false;
    mAborted = false;
    mResult = ResultInProgress;
    mContent.clear();
    mContentLength = 0;
    mPort = 80;
    mProtocol.clear();
    size_t start = 0;
    const size_t slashes = url.size() >= 2 ? url.find("//") : std::string::npos;
    if (slashes != std::string::npos) {
        // The character before the slashes is the colon, which is left out; a URL that opens with
        // the slashes has an empty protocol.
        mProtocol = url.substr(0, slashes == 0 ? 0 : slashes - 1);
        start = slashes + 2;
    }
    const size_t slash = url.find('/', start);
    if (slash == std::string::npos) {
        mHost = url.substr(start);
        mPath = "/";
    } else {
        mHost = url.substr(start, slash - start);
        mPath = url.substr(slash);
    }
    // With "host:8080/up" the host part is "host:8080", which becomes host "host" and port 8080,
    // with path "/up". Without a colon the port stays 80.
    const size_t colon = mHost.find(':');
    if (colon != std::string::npos) {
        mPort = std::atoi(mHost.c_str() + colon + 1);
        mHost.erase(colon);
    }
}

void HTTPTransfer::SendRequestString(const std::string& url, const std::string& request)
{
    PrepareTransfer(url);
    mSendData = request;
    // Set before the thread starts: a quick worker could otherwise clear it first, and the
    // transfer would then look busy for good.
    mBusy = true;
    if (gApplication != nullptr && gApplication->mPlaying)
        return; // the result comes from the demo
    mThreadRunning = true;
    mThread = std::thread([this] { TransferThread(); });
}

// The result is stored before the stop flag, so whoever sees the stop also finds its reason. A
// later call replaces an earlier result.
void HTTPTransfer::Fail(int result)
{
    mResult = result;
    mStop = true;
}

void HTTPTransfer::TransferThread()
{
    platform::net::TcpSocket socket;
    // Each wait wakes every tenth of a second to see an abort; a failed wait stops the transfer.
    auto wait = [&](bool read, bool write) {
        while (!mStop) {
            const platform::net::WaitResult waited = socket.Wait(read, write, kWaitSliceMs);
            if (waited == platform::net::WaitResult::Ready)
                return true;
            if (waited == platform::net::WaitResult::Failed) {
                Fail(ResultSocketError);
                return false;
            }
        }
        // A stop also returns true; false means only that the wait itself failed. Callers
        // therefore check mStop afterwards.
        return true;
    };

    // A failure here sets mStop, which skips the later stages but still leads to the common ending
    // that closes the socket and clears mBusy.
    if (!socket.Open())
        Fail(ResultSocketError);
    uint32_t address = 0;
    // A dotted address is used directly, without a name lookup.
    if (!mStop && !platform::net::ParseDottedAddress(mHost, address) && !platform::net::ResolveHost(mHost, address))
        Fail(ResultNoHost);
    if (!mStop) {
        const platform::net::ConnectResult connected = socket.Connect(address, mPort);
        // A failed wait has already set ResultSocketError; during connecting it is replaced by
        // ResultConnectFailed.
        if (connected == platform::net::ConnectResult::Failed)
            Fail(ResultConnectFailed);
        else if (connected == platform::net::ConnectResult::InProgress
            && (!wait(false, true) || (!mStop && !socket.ConnectSucceeded())))
            Fail(ResultConnectFailed);
    }
    while (!mSendData.empty() && !mStop) {
        if (!wait(false, true))
            break;
        if (mStop)
            break;
        const long sent = socket.Send(mSendData.data(), mSendData.size());
        if (sent <= 0) {
            Fail(ResultSendFailed);
            break;
        }
        // The socket may accept only part of the text, so the accepted bytes are removed and the
        // rest goes out in the next round.
        mSendData.erase(0, static_cast<size_t>(sent));
    }

    if (!mStop) {
        std::string buffer;
        size_t pos = 0;
        // Holds the parse position of the previous round. Equal positions mean that round could
        // not advance, so more bytes are read. Starting at npos, the first round finds an empty
        // buffer and the second one reads.
        size_t lastPos = std::string::npos;
        bool inHeaders = true;
        bool chunked = false;
        size_t chunkLeft = 0; // bytes of the open chunk still to come; 0 when no chunk is open
        size_t lineEndLeft = 0; // bytes of a finished chunk's line end still to skip
        long bodyReceived = 0;
        bool finished = false;
        char block[kReceiveSize];
        while (!finished) {
            if (pos == lastPos) {
                // Read first, and wait only when nothing has come yet: while the bytes flow,
                // each block costs one call.
                long received = socket.Receive(block, sizeof(block));
                while (received == platform::net::TcpSocket::kNothingYet && wait(true, false) && !mStop)
                    received = socket.Receive(block, sizeof(block));
                // A close is the normal end of a body sent without a length, so it leaves the loop
                // without calling Fail.
                if (received <= 0 || mStop)
                    break; // the server closed the connection, or the wait failed or was stopped
                buffer.append(block, static_cast<size_t>(received));
            }
            lastPos = pos;
            if (inHeaders) {
                // A line split between two blocks leaves pos where it is and is searched again
                // once more bytes have come.
                const size_t end = buffer.find("\r\n", pos);
                if (end == std::string::npos)
                    continue; // more data first
                const std::string line = buffer.substr(pos, end - pos);
                pos = end + 2;
                if (StartsWith(line, 0, "HTTP/1.")) {
                    // A status line too short to hold a code is not a 200.
                    const std::string code = line.size() >= 12 ? line.substr(9, 3) : std::string();
                    if (code == "404")
                        Fail(ResultNotFound);
                    else if (code != "200")
                        Fail(ResultBadStatus);
                } else if (StartsWith(line, 0, "Transfer-Encoding: ")) {
                    chunked = line.compare(19, std::string::npos, "identity") != 0;
                } else if (StartsWith(line, 0, "Content-Length: ")) {
                    mContentLength = std::atoi(line.c_str() + 16);
                } else if (line.empty()) {
                    inHeaders = false;
                }
            } else if (chunked) {
                if (lineEndLeft > 0) {
                    // The closing line end of a finished chunk, as it arrives.
                    const size_t skip = std::min(lineEndLeft, buffer.size() - pos);
                    pos += skip;
                    lineEndLeft -= skip;
                    continue;
                }
                // A chunk opens with its size in hexadecimal on a line of its own: "1a" announces
                // 26 bytes.
                if (chunkLeft == 0) {
                    const size_t end = buffer.find("\r\n", pos);
                    if (end == std::string::npos)
                        continue;
                    int size = 0;
                    // A size that does not parse, or reads as 0 or less (a wrapped "ffffffff"),
                    // ends the body.
                    if (!ParseInt("0x" + TrimSpaces(buffer.substr(pos, end - pos)), &size) || size <= 0)
                        break;
                    chunkLeft = static_cast<size_t>(size);
                    pos = end + 2;
                }
                // With 26 bytes due and 10 in the buffer, 10 are taken and 16 stay in chunkLeft
                // for later rounds.
                const size_t take = std::min(chunkLeft, buffer.size() - pos);
                mContent.append(buffer, pos, take);
                pos += take;
                chunkLeft -= take;
                if (chunkLeft == 0)
                    lineEndLeft = 2;
            } else if (mContentLength <= 0) {
                // Without a positive length everything received belongs to the body, until the
                // server closes.
                mContent.append(buffer, pos, std::string::npos);
                pos = buffer.size();
            } else {
                // Bytes beyond the announced length are not added to the content.
                const long take = std::min<long>(mContentLength - bodyReceived, static_cast<long>(buffer.size() - pos));
                mContent.append(buffer, pos, static_cast<size_t>(take));
                pos += static_cast<size_t>(take);
                bodyReceived += take;
                finished = bodyReceived >= mContentLength;
            }
            if (mStop)
                break;
            // What the buffer holds before the parse position is no longer needed.
            if (pos > 4096) {
                buffer.erase(0, pos);
                pos = 0;
                lastPos = lastPos == std::string::npos ? lastPos : 0;
            }
        }
    }

    socket.Close();
    // An abort overrides whatever result was reached. Otherwise only a transfer still in progress
    // becomes done, so an earlier failure is kept.
    if (mAborted)
        Fail(ResultAborted);
    else if (mResult == ResultInProgress)
        mResult = ResultDone;
    mThreadRunning = false;
    // Cleared last, so an owner who sees the transfer idle finds its result and content final.
    mBusy = false;
}

void HTTPTransfer::UpdateStatus()
{
    AppBase* app = gApplication;
    if (app == nullptr)
        return;
    while (app->mPlaying && app->ReadDemoHeader()) {
        if (app->mDemoShortMessage || app->mDemoMessageCode != kDemoHttpResult)
            break;
        Buffer& demo = app->mDemoBuffer;
        const int idStart = demo.ReadBitPos();
        if (demo.ReadInt32() != mTransferId) {
            // A record of another transfer: left for it.
            demo.SeekRead(idStart);
            break;
        }
        // Read in the order in which the recording branch below writes them: id, result byte,
        // body.
        mResult = demo.ReadByte();
        mContent = demo.ReadString();
        mLastReportedResult = mResult;
        app->mDemoNeedHeader = true;
        // No worker exists during playback, so the final record is what ends the busy state.
        if (mResult != ResultInProgress)
            mBusy = false;
    }
    if (app->mRecording && mResult != mLastReportedResult) {
        // The worker may change mResult at any moment; one copy keeps the written value and the
        // remembered one the same.
        const int result = mResult;
        app->WriteDemoHeader();
        app->mDemoBuffer.WriteBits(0, 1);
        app->mDemoBuffer.WriteBits(kDemoHttpResult, 5);
        app->mDemoBuffer.WriteInt32(mTransferId);
        app->mDemoBuffer.WriteByte(static_cast<uint8_t>(result));
        // While the transfer is in progress the worker may still be appending to mContent, so the
        // body is left out.
        app->mDemoBuffer.WriteString(result == ResultInProgress ? std::string() : mContent);
        mLastReportedResult = result;
    }
}

} // namespace Engine
