// The HTTP transfer against a loopback peer: URL parts, response framings, status codes,
// failures of the connection, abort and reset, and the results a recorded demo keeps.
#include "engine/app/HttpTransfer.h"

#include "AppBaseFixture.h"
#include "LoopbackServer.h"
#include "platform/net/Resolver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Engine::HTTPTransfer;
using TestSupport::LoopbackServer;

// Waits (bounded) until the transfer has left "in progress".
int Finish(HTTPTransfer& transfer)
{
    // At most 1000 waits of 10 ms: a transfer that never ends costs about ten seconds and then
    // fails its check, instead of hanging the test program.
    for (int i = 0; i < 1000 && transfer.IsBusy(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return transfer.GetResult();
}

// Gives neither protocol nor path. As the splitting table below shows, the protocol then stays
// empty and the path becomes "/".
std::string Url(int port) { return "127.0.0.1:" + std::to_string(port); }

TEST(HttpTransferUrl, SplitsProtocolHostPortAndPath)
{
    struct Case {
        const char* url;
        const char* protocol;
        const char* host;
        int port;
        const char* path;
    };
    // Port 80 stands in only when there is no colon: "name" alone gives 80, while "name:" gives 0.
    // The path keeps its leading slash, and a missing protocol stays empty instead of turning into
    // "http".
    const Case cases[] = {
        {"reports.example", "", "reports.example", 80, "/"},
        {"name:8080", "", "name", 8080, "/"},
        {"http://name:8080/a/b.php", "http", "name", 8080, "/a/b.php"},
        {"host/x", "", "host", 80, "/x"},
        {"name:", "", "name", 0, "/"},
    };
    for (const Case& c : cases) {
        HTTPTransfer transfer;
        transfer.PrepareTransfer(c.url);
        EXPECT_EQ(transfer.GetProtocol(), c.protocol) << c.url;
        EXPECT_EQ(transfer.GetHost(), c.host) << c.url;
        EXPECT_EQ(transfer.GetPort(), c.port) << c.url;
        EXPECT_EQ(transfer.GetPath(), c.path) << c.url;
        // Nothing has been sent yet, but preparing alone already moves the result to in progress.
        EXPECT_EQ(transfer.GetResult(), HTTPTransfer::ResultInProgress);
    }
}

TEST(HttpTransferResponse, FramingsAndStatusCodes)
{
    struct Case {
        const char* name;
        std::string response;
        LoopbackServer::After after;
        int result;
        std::string content;
    };
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    // Chunk sizes are hexadecimal: 1a is 26, the length of the alphabet. The second case shows
    // that a transfer encoding of gzip is read as chunks too, without unpacking, and that blanks
    // around a size are accepted. Content-Length 5 cuts "hello world" to "hello". An identity body
    // runs until the peer closes, and a peer that closes without a word counts as done with empty
    // content. Any body that comes with a 301 or with a status line lacking its code is dropped.
    const Case cases[] = {
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1a\r\n" + alphabet + "\r\n0\r\n\r\n",
            LoopbackServer::After::KeepOpen, 0, alphabet},
        {"two chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n3\r\nabc\r\n 2 \r\nde\r\n0\r\n\r\n",
            LoopbackServer::After::KeepOpen, 0, "abcde"},
        {"length kept open", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello world", LoopbackServer::After::KeepOpen,
            0, "hello"},
        {"read to close", "HTTP/1.0 200 OK\r\nTransfer-Encoding: identity\r\n\r\nto the end",
            LoopbackServer::After::Close, 0, "to the end"},
        {"nothing at all", "", LoopbackServer::After::Close, 0, ""},
        {"moved", "HTTP/1.1 301 Moved\r\nContent-Length: 3\r\n\r\nabc", LoopbackServer::After::KeepOpen, 4, ""},
        {"not found", "HTTP/1.1 404 Not Found\r\n\r\n", LoopbackServer::After::KeepOpen, 3, ""},
        {"status too short", "HTTP/1.1\r\n\r\nbody", LoopbackServer::After::KeepOpen, 4, ""},
        {"wrapped chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffff\r\nabc\r\n",
            LoopbackServer::After::KeepOpen, 0, ""},
        {"chunk extension", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3;x=1\r\nabc\r\n0\r\n\r\n",
            LoopbackServer::After::KeepOpen, 0, ""},
    };
    for (const Case& c : cases) {
        // Declared before the transfer, so the transfer is destroyed first, while its peer still
        // exists.
        LoopbackServer server(c.response, c.after);
        HTTPTransfer transfer;
        transfer.SendRequestString(Url(server.Port()), "GET / HTTP/1.1\r\nHost: here\r\n\r\n");
        EXPECT_EQ(Finish(transfer), c.result) << c.name;
        EXPECT_EQ(transfer.GetContent(), c.content) << c.name;
        // The request string must arrive byte for byte, with no header added or changed on the
        // way.
        EXPECT_EQ(server.Request(), "GET / HTTP/1.1\r\nHost: here\r\n\r\n") << c.name;
    }
}

TEST(HttpTransferFailure, RefusedUnresolvedAndClosedPeer)
{
    // One object goes through all three failures, which also shows that a transfer that has failed
    // can be started again.
    HTTPTransfer transfer;
    transfer.SendRequestString(Url(LoopbackServer::ClosedPort()), "GET / HTTP/1.1\r\n\r\n");
    EXPECT_EQ(Finish(transfer), HTTPTransfer::ResultConnectFailed);

    // A resolver that always fails keeps the check independent of the name service of the machine
    // it runs on.
    platform::net::SetResolver([](const std::string&, uint32_t&) { return false; });
    transfer.SendRequestString("reports.invalid:80", "GET / HTTP/1.1\r\n\r\n");
    EXPECT_EQ(Finish(transfer), HTTPTransfer::ResultNoHost);
    // Taken out before the next connection, so that the failing resolver cannot decide its outcome
    // or that of later tests.
    platform::net::SetResolver(nullptr);

    // A peer that resets the connection while a large request is still going out: the send
    // fails and the process lives on.
    LoopbackServer server("", LoopbackServer::After::ResetMidRequest);
    // 16 << 20 is 16,777,216 bytes, meant to be more than the socket buffers take at once, so that
    // sending is still under way when the reset comes. On POSIX systems a write to a broken
    // connection raises SIGPIPE, which ends the process unless it is suppressed.
    transfer.SendRequestString(Url(server.Port()), std::string(16 << 20, 'x'));
    EXPECT_EQ(Finish(transfer), HTTPTransfer::ResultSendFailed);
}

TEST(HttpTransferAbort, AbortEndsWithFiveAndResetGoesIdle)
{
    LoopbackServer silent("", LoopbackServer::After::Silent);
    HTTPTransfer transfer;
    transfer.SendRequestString(Url(silent.Port()), "GET / HTTP/1.1\r\n\r\n");
    // Gives the transfer time to connect and to start waiting for the silent peer, so that the
    // abort meets it in mid-flight.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    transfer.Abort();
    // The outcome of an abort is waited for, whereas after Reset further down the state is checked
    // at once.
    EXPECT_EQ(Finish(transfer), HTTPTransfer::ResultAborted);

    LoopbackServer second("", LoopbackServer::After::Silent);
    transfer.SendRequestString(Url(second.Port()), "GET / HTTP/1.1\r\n\r\n");
    const int id = transfer.GetTransferId();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    transfer.Reset();
    EXPECT_EQ(transfer.GetResult(), HTTPTransfer::ResultIdle);
    EXPECT_FALSE(transfer.IsBusy());
    // Demo records are matched by id, so after a reset the transfer no longer answers to records
    // written under its old one.
    EXPECT_NE(transfer.GetTransferId(), id);
}

class HttpTransferDemoTest : public apptest::AppBaseTest { };

TEST_F(HttpTransferDemoTest, RecordingWritesEachChangeAndPlaybackReplaysIt)
{
    apptest::TestApp& app = MakeApp();
    // Set directly, without a demo file: the records are then read straight from mDemoBuffer.
    app.mRecording = true;
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", LoopbackServer::After::KeepOpen);
    HTTPTransfer transfer;
    transfer.SendRequestString(Url(server.Port()), "GET / HTTP/1.1\r\n\r\n");
    const int id = transfer.GetTransferId();
    transfer.UpdateStatus(); // records "in progress"
    Finish(transfer);
    transfer.UpdateStatus(); // records "done" with the content
    transfer.UpdateStatus(); // nothing changed: nothing recorded

    // Reading works on a copy, so the application's own buffer keeps its position.
    Engine::Buffer recorded = app.mDemoBuffer;
    recorded.Rewind();
    // Each record is a header of 4 + 1 + 5 = 10 bits, then the transfer's id, a result byte and
    // the content. The first carries 2 (in progress) with no content, the second 0 (done) with
    // "ok".
    for (const auto& [result, content] : {std::pair<int, std::string>{2, ""}, {0, "ok"}}) {
        recorded.ReadBits(4);
        EXPECT_EQ(recorded.ReadBits(1), 0u);
        EXPECT_EQ(recorded.ReadBits(5), 17u);
        EXPECT_EQ(recorded.ReadInt32(), id);
        EXPECT_EQ(recorded.ReadByte(), result);
        EXPECT_EQ(recorded.ReadString(), content);
    }
    // Ending exactly here proves that the third UpdateStatus wrote nothing.
    EXPECT_TRUE(recorded.IsReadAtEnd());

    // Played back, a transfer with the recorded id takes its results from the demo; one with
    // another id leaves the record where it is.
    app.mRecording = false;
    app.mPlaying = true;
    app.mDemoBuffer = recorded;
    app.mDemoBuffer.Rewind();
    HTTPTransfer other;
    // The test sets up no peer on port 1, so the content that arrives below can come only from the
    // demo.
    other.SendRequestString("127.0.0.1:1", "GET / HTTP/1.1\r\n\r\n");
    other.UpdateStatus();
    EXPECT_EQ(other.GetResult(), HTTPTransfer::ResultInProgress);
    // Only the 10 header bits are consumed. The id that did not match can still be read by the
    // transfer it belongs to.
    EXPECT_EQ(app.mDemoBuffer.ReadBitPos(), 10);

    // Built by hand in the layout read above, but with the id of this transfer, so that this time
    // the record matches.
    Engine::Buffer mine;
    mine.WriteBits(0, 4);
    mine.WriteBits(0, 1);
    mine.WriteBits(17, 5);
    mine.WriteInt32(other.GetTransferId());
    mine.WriteByte(0);
    mine.WriteString("from the demo");
    app.mDemoBuffer = mine;
    app.mDemoBuffer.Rewind();
    // The header of the previous record was already taken, so the player has to be told to read
    // one again from the new buffer, and that the record is due at the current update.
    app.mDemoNeedHeader = true;
    app.mDemoNextUpdate = app.mUpdateCount;
    other.UpdateStatus();
    EXPECT_EQ(other.GetResult(), HTTPTransfer::ResultDone);
    EXPECT_EQ(other.GetContent(), "from the demo");
    EXPECT_FALSE(other.IsBusy());
    // Cleared before the transfers and the application are destroyed, so none of that runs in
    // playback mode.
    app.mPlaying = false;
}

} // namespace
