// The crash reporter's costs, each beside a yardstick in turns within each repetition:
// - a 1 MB response over loopback, identity and chunked, through HTTPTransfer (its owner polling
//   between sleeps) beside a plain blocking loop of the same 256-byte recv calls on the same
//   bytes (goal: within 1.5x);
// - AnnotateFromMapFile on a 100,000-symbol map and a 2,000-line report beside reading the same
//   map line by line (goal: within 3x);
// - the fault handler's report for a 64-frame stack, from the fault to "crash.txt" closed, beside
//   writing the same number of bytes to a file (goal: under 20 ms).
#include "RunWithRatios.h"
#include "engine/app/CrashHandler.h"
#include "engine/app/CrashMapFile.h"
#include "engine/app/HttpTransfer.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <ucontext.h>
#include <unistd.h>

namespace {

constexpr size_t kBody = 1 << 20;

std::string Response(bool chunked)
{
    std::string body(kBody, 'x');
    for (size_t i = 0; i < body.size(); i += 97)
        body[i] = static_cast<char>('a' + i % 26);
    if (!chunked)
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    std::string out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    char size[32];
    for (size_t at = 0; at < body.size(); at += 4096) {
        std::snprintf(size, sizeof(size), "%zx\r\n", std::min<size_t>(4096, body.size() - at));
        out += size;
        out.append(body, at, 4096);
        out += "\r\n";
    }
    return out + "0\r\n\r\n";
}

// The folder of this run's files.
Bench::TempFolder& Folder()
{
    static Bench::TempFolder folder("brakken-crash-bench");
    return folder;
}

// Answers every connection on 127.0.0.1 with one response, then closes it.
class Server {
public:
    explicit Server(std::string response) : mResponse(std::move(response))
    {
        mListener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(mListener, 16);
        getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { Serve(); });
    }
    ~Server()
    {
        mStop = true;
        mThread.join();
        close(mListener);
    }
    int Port() const { return mPort; }

private:
    void Serve()
    {
        while (!mStop) {
            pollfd ready{mListener, POLLIN, 0};
            if (poll(&ready, 1, 50) <= 0)
                continue;
            const int client = accept(mListener, nullptr, nullptr);
            if (client < 0)
                continue;
            char request[1024];
            std::string seen;
            while (seen.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = recv(client, request, sizeof(request), 0);
                if (got <= 0)
                    break;
                seen.append(request, static_cast<size_t>(got));
            }
            size_t sent = 0;
            while (sent < mResponse.size()) {
                const ssize_t n = send(client, mResponse.data() + sent, mResponse.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<size_t>(n);
            }
            close(client);
        }
    }

    std::string mResponse;
    int mListener = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

Server& TheServer(bool chunked)
{
    static Server identity(Response(false));
    static Server chunks(Response(true));
    return chunked ? chunks : identity;
}

const std::string kRequest = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";

// A 1 MB response through HTTPTransfer beside the same bytes through a blocking socket, 256
// bytes a call, to the close (goal: within 1.5 times).
void BM_Http(benchmark::State& state)
{
    const bool chunked = state.range(0) != 0;
    Server& server = TheServer(chunked);
    const std::string url = "127.0.0.1:" + std::to_string(server.Port());
    Engine::HTTPTransfer transfer;
    bool failed = false;
    Bench::Contest(state,
        {{"ours",
             [&] {
                 transfer.SendRequestString(url, kRequest);
                 // The owner polls between other work (the crash reporter every 20 ms): its
                 // waits sleep, so that the processor time is the transfer's own.
                 while (transfer.IsBusy())
                     std::this_thread::sleep_for(std::chrono::microseconds(100));
                 failed = failed || transfer.GetResult() != 0 || transfer.GetContent().size() != kBody;
             }},
            {"plain_recv",
                [&] {
                    const int handle = socket(AF_INET, SOCK_STREAM, 0);
                    sockaddr_in address{};
                    address.sin_family = AF_INET;
                    address.sin_port = htons(static_cast<uint16_t>(server.Port()));
                    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                    connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address));
                    send(handle, kRequest.data(), kRequest.size(), MSG_NOSIGNAL);
                    std::string received;
                    char block[256];
                    for (ssize_t got; (got = recv(handle, block, sizeof(block), 0)) > 0;)
                        received.append(block, static_cast<size_t>(got));
                    close(handle);
                    benchmark::DoNotOptimize(received.size());
                }}},
        {{"plain_recv", 1.5}});
    if (failed)
        state.SkipWithError("transfer failed");
}

struct MapFixture {
    std::string mapPath;
    std::string report;
    MapFixture()
    {
        mapPath = (Folder().Path() / "program.map").string();
        std::string map = "  Address         Publics by Value\n\n";
        char line[128];
        for (int i = 0; i < 100000; ++i) {
            std::snprintf(line, sizeof(line), " %04X:%08X       _ZN6Engine9Function%dEv f\n", 1 + i % 3, i * 64, i);
            map += line;
        }
        std::ofstream(mapPath, std::ios::binary) << map;
        for (int i = 0; i < 2000; ++i) {
            std::snprintf(line, sizeof(line), "55E0A1B2C3D4  7FFC12345678  %04X:%08X program\r\n", 1 + i % 3,
                (i * 4099) % (100000 * 64));
            report += line;
        }
    }
};

MapFixture& TheMap()
{
    static MapFixture fixture;
    return fixture;
}

// AnnotateFromMapFile on a 100,000-symbol map and a 2,000-line report beside reading the same
// map line by line (goal: within 3 times).
void BM_Annotate(benchmark::State& state)
{
    MapFixture& fixture = TheMap();
    Bench::Contest(state,
        {{"ours",
             [&] {
                 std::string report = fixture.report;
                 Engine::AnnotateFromMapFile(report, fixture.mapPath);
                 benchmark::DoNotOptimize(report.size());
             }},
            {"read_lines",
                [&] {
                    std::ifstream in(fixture.mapPath, std::ios::binary);
                    std::string line;
                    size_t lines = 0;
                    while (std::getline(in, line))
                        ++lines;
                    benchmark::DoNotOptimize(lines);
                }}},
        {{"read_lines", 3.0}});
}

// A fault record 64 frames down, as the handler would get it.
ucontext_t gContext;
platform::crash::FaultInfo gFault;

__attribute__((noinline)) int CaptureAtDepth(int depth)
{
    if (depth > 0)
        return CaptureAtDepth(depth - 1) + 1;
    getcontext(&gContext);
    gFault.signal = 11;
    gFault.exceptionCode = platform::crash::kAccessViolation;
    gFault.instruction = static_cast<uintptr_t>(gContext.uc_mcontext.gregs[REG_RIP]);
    gFault.stackPointer = static_cast<uintptr_t>(gContext.uc_mcontext.gregs[REG_RSP]);
    gFault.framePointer = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    gFault.machineContext = &gContext;
    return 0;
}

// The fault handler's report for a 64-frame stack, from the fault to "crash.txt" closed, beside
// writing the same number of bytes to a file (goal: under 20 ms).
void BM_CrashReport(benchmark::State& state)
{
    std::filesystem::current_path(Folder().Path());
    CaptureAtDepth(63);
    Engine::WriteCrashReport(gFault);
    const std::string bytes(std::filesystem::file_size(Folder().Path() / "crash.txt"), 'x');
    const std::string path = (Folder().Path() / "same.txt").string();
    Bench::Contest(state,
        {{"ours",
             [&] {
                 CaptureAtDepth(63);
                 Engine::WriteCrashReport(gFault);
             }},
            {"write_bytes",
                [&] {
                    std::FILE* file = std::fopen(path.c_str(), "wb");
                    std::fwrite(bytes.data(), 1, bytes.size(), file);
                    std::fclose(file);
                }}},
        {{"", 20000.0}});
}

BENCHMARK(BM_Http)->ArgName("chunked")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Annotate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrashReport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return Bench::RunWithRatios(argc, argv); }
