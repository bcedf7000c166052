// Crashes on purpose in a child program: the report it leaves, how it ends, and the upload its
// reporter program sends to a loopback listener.
#include "../../platform/ScratchFolder.h"
#include "LoopbackServer.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using platform::test::ScratchFolder;
using TestSupport::LoopbackServer;

// What a run leaves for the checks. When ended is false, RunProbe had to kill the child itself and
// signal then holds its SIGKILL, so the tests assert ended before they look at signal.
struct ProbeRun {
    bool ended = false; // within the time allowed
    int signal = 0; // the signal that ended it (0 when it exited)
    std::string report; // crash.txt
};

// Runs the probe in `folder` and waits at most a minute for it.
ProbeRun RunProbe(const std::string& mode, const ScratchFolder& folder, const std::string& host = "",
    const std::string& script = "Close Now")
{
    // The first string is both the path given to execv and the probe's argv[0]. The host goes last
    // and only when there is one, so without it the probe gets no fifth string at all.
    std::vector<std::string> args = {BRAKKEN_CRASH_PROBE, mode, BRAKKEN_CRASH_REPORTER, folder / "probe.dmo"};
    if (!host.empty())
        args.push_back(host);
    const pid_t child = fork();
    if (child == 0) {
        // Only the child changes folder; the tests' own current folder stays put, and crash.txt is
        // read below through the scratch folder's path. The exit codes 120 and 121 leave signal at
        // 0, which the tests' signal checks turn down.
        if (chdir(folder.Path().c_str()) != 0)
            _exit(120);
        // The sanitizers leave the fault signals to the program; the reporter answers from the
        // script.
        setenv("ASAN_OPTIONS",
            "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:detect_leaks=0", 1);
        setenv("BRAKKEN_CRASH_SCRIPT", script.c_str(), 1);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        // execv finds the end of the list by this null pointer. The pointers lead into args, which
        // therefore has to live until the call.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(121);
    }
    ProbeRun run;
    int status = 0;
    // Up to 3,000 polls, 20 ms apart. WNOHANG lets waitpid return 0 at once while the child still
    // runs, so a hanging probe cannot hang the test.
    for (int waited = 0; waited < 60000; waited += 20) {
        if (waitpid(child, &status, WNOHANG) == child) {
            run.ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The blocking wait after the kill reaps the child, so no zombie stays behind, and fills
    // status for the line that reads it.
    if (!run.ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.report = TestSupport::ReadFileBytes(folder / "crash.txt");
    return run;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find("\r\n")); }

TEST(CrashProbe, NullReadIsReportedAndUploaded)
{
    ScratchFolder folder;
    // The listener has to exist before the probe starts, since its port is part of the host
    // argument.
    LoopbackServer listener("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", LoopbackServer::After::KeepOpen);
    const std::string host = "127.0.0.1:" + std::to_string(listener.Port());
    const ProbeRun run = RunProbe("null", folder, host, "Send Report|Continue=it broke");
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.signal, SIGSEGV);
    EXPECT_EQ(run.report.rfind("Exception: Access Violation (code 0xc0000005) at address ", 0), 0u) << run.report;
    EXPECT_NE(run.report.find("\r\nModule: crash_probe\r\n"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("\r\nLogical Address: "), std::string::npos);
    EXPECT_NE(run.report.find("\r\nProduct: Probe\r\nVersion: 1.0\r\n"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("\r\nRIP:"), std::string::npos);
    // The main thread failed: the exception line names it as the primary thread's line does.
    const size_t inThread = run.report.find(" in thread ");
    const size_t primary = run.report.find("Primary ThreadId: ");
    ASSERT_NE(inThread, std::string::npos) << run.report;
    ASSERT_NE(primary, std::string::npos) << run.report;
    // The 11 and 18 are the lengths of " in thread " and "Primary ThreadId: ", so both sides are
    // cut to the bare thread number up to the line end.
    EXPECT_EQ(FirstLine(run.report.substr(inThread + 11)), FirstLine(run.report.substr(primary + 18))) << run.report;

    const std::string demo = TestSupport::ReadFileBytes(folder / "probe.dmo");
    ASSERT_GE(demo.size(), 4u);
    EXPECT_EQ(demo.substr(0, 4), std::string("\x78\xEF\xBE\x42", 4));

    const std::string request = listener.Request();
    const std::string boundary = "---------------------------7d3e1f30eec";
    const size_t bodyStart = request.find("\r\n\r\n") + 4;
    const std::string body = request.substr(bodyStart);
    // The expected Content-Length is the size of the body that arrived, so a wrong count in the
    // header or a truncated body fails here.
    EXPECT_EQ(request.substr(0, bodyStart),
        "POST /error_report.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=" + boundary
            + "\r\nUser-Agent: Mozilla/4.0 (compatible; engine)\r\nHost: " + host
            + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n");
    auto part = [&boundary](const std::string& name, const std::string& value) {
        return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    };
    // 17 skips the label "Logical Address: " and 13 characters make one address: four digits, a
    // colon and eight digits, as in 0001:00000100.
    const std::string title = run.report.substr(run.report.find("Logical Address: ") + 17, 13);
    EXPECT_EQ(body,
        part("prod", "Probe") + part("version", "1.0") + part("usertext", "it broke")
            + part("errortitle", "Exception at " + title) + part("errortext", run.report) + "--" + boundary
            + "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"engine.dmo\"\r\n"
            + "Content-Type: application/octet-stream\r\n\r\n" + demo + "\r\n--" + boundary + "--\r\n");
}

TEST(CrashProbe, EachFaultGivesItsLine)
{
    // With the program's map file in the folder, the addresses of the report get names and the
    // source lines of the program's debug information.
    struct Case {
        const char* mode;
        int signal;
        const char* firstLine;
        const char* named;
    };
    // A row can look for one text only, so divide runs twice: once for the function's name and
    // once for its source line.
    const Case cases[] = {
        {"terminate", SIGABRT, "Unknown exception: (code 0xe06d7363) at address ", "\r\nModule: libc.so"},
        {"divide", SIGFPE, "Exception: Integer Divide by Zero (code 0xc0000094) at address ",
            "Logical Address: (anonymous namespace)::Divide()+0x"},
        {"divide", SIGFPE, "Exception: Integer Divide by Zero (code 0xc0000094) at address ", "CrashProbe.cpp line "},
        {"recursion", SIGSEGV, "Exception: Stack Overflow (code 0xc00000fd) at address ",
            "Logical Address: (anonymous namespace)::Recurse(int)+0x"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        folder.Put("crash_probe.map", TestSupport::ReadFileBytes(BRAKKEN_CRASH_PROBE ".map"));
        const ProbeRun run = RunProbe(c.mode, folder);
        ASSERT_TRUE(run.ended) << c.mode;
        EXPECT_EQ(run.signal, c.signal) << c.mode;
        EXPECT_EQ(FirstLine(run.report).rfind(c.firstLine, 0), 0u) << c.mode << ": " << FirstLine(run.report);
        EXPECT_NE(run.report.find(c.named), std::string::npos) << c.mode << ":\n" << run.report;
    }
}

TEST(CrashProbe, HeldAllocatorLockAndSecondFaultStillGiveOneReport)
{
    for (const char* mode : {"alloc-lock", "two-threads"}) {
        ScratchFolder folder;
        const ProbeRun run = RunProbe(mode, folder);
        ASSERT_TRUE(run.ended) << mode;
        EXPECT_EQ(run.signal, SIGSEGV) << mode;
        EXPECT_EQ(run.report.rfind("Exception: Access Violation (code 0xc0000005)", 0), 0u) << mode;
        size_t lines = 0;
        // Leaving out the first letter counts both "Exception:" and "Unknown exception:"; a second
        // report in the file would make the count 2.
        for (size_t at = run.report.find("xception"); at != std::string::npos; at = run.report.find("xception", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << mode;
        // The demo closed with the crash record: after the recorded 10 bits, a filler of 15
        // updates and the crash record 5 updates later.
        const std::string demo = TestSupport::ReadFileBytes(folder / "probe.dmo");
        // 29 bytes, so the recorded bits start at bit 232. The 30 bits from there fill four bytes
        // with two bits to spare.
        const size_t bitsStart = 4 + 4 + 4 + 2 + 3 + 4 + 4 + 4; // header, "1.0", empty markers, update count
        ASSERT_EQ(demo.size(), bitsStart + 4) << mode; // 10 + 10 + 10 bits
        EXPECT_EQ(demo.substr(bitsStart - 4, 4), std::string("\x14\0\0\0", 4)); // 20 updates
        size_t bit = bitsStart * 8;
        // Takes bits from the lowest of each byte upwards and puts the first one read lowest: the
        // 10 bits of 0x2A5 are a byte 0xA5 followed by the two low bits, 10 in binary, of the next
        // byte.
        auto read = [&demo, &bit](int count) {
            uint32_t value = 0;
            for (int i = 0; i < count; ++i, ++bit)
                value |= ((static_cast<uint8_t>(demo[bit / 8]) >> (bit % 8)) & 1u) << i;
            return value;
        };
        EXPECT_EQ(read(10), 0x2A5u);
        // Four bits hold a step of at most 15 updates, so the 20 updates need two records, 15 and
        // then 5.
        for (const uint32_t delta : {15u, 5u}) {
            EXPECT_EQ(read(4), delta);
            EXPECT_EQ(read(1), 0u);
            EXPECT_EQ(read(5), 31u);
        }
    }
}

} // namespace
