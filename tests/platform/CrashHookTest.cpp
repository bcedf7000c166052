// The fault hook and the handler's building blocks: fixed-buffer text, probed reads, the module
// of an address, and the handler chain in a child process that faults.
#include "platform/crash/ElfSymbols.h"
#include "platform/crash/FaultHook.h"
#include "platform/crash/FixedText.h"
#include "platform/crash/SafeIo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace platform::crash;

TEST(CrashFixedText, NumbersAndCutting)
{
    // The digit count is a minimum: 0x1F is padded to eight digits, while 0x7FFC12345678 keeps all
    // twelve.
    FixedTextBuffer<64> text;
    text.AppendHex(0xC0000005, 1, false).Append(' ').AppendHex(0x1F, 8).Append(' ').AppendHex(0x7FFC12345678, 8);
    text.Append(' ').AppendDecimal(-42).Append(' ').AppendUnsigned(7, 2);
    EXPECT_STREQ(text.Data(), "c0000005 0000001F 7FFC12345678 -42 07");
    // Eight bytes hold seven characters and the closing zero; the rest is cut off and Full() tells
    // of it.
    FixedTextBuffer<8> small;
    small.Append("0123456789");
    EXPECT_STREQ(small.Data(), "0123456");
    EXPECT_TRUE(small.Full());
}

TEST(CrashSafeIo, ProbedReadsAndModules)
{
    int value = 1234;
    int copy = 0;
    EXPECT_TRUE(ProbeRead(&value, &copy, sizeof(copy)));
    EXPECT_EQ(copy, 1234);
    EXPECT_FALSE(ProbeRead(nullptr, &copy, sizeof(copy)));
    EXPECT_FALSE(IsReadable(reinterpret_cast<const void*>(8), 4));

    // Static, to keep 256 KB off the stack.
    static char map[256 * 1024];
    const size_t size = ReadMemoryMap(map, sizeof(map));
    ModuleAddress where;
    ASSERT_TRUE(FindModuleAddress(reinterpret_cast<uintptr_t>(&ProbeRead), where, map, size));
    // This is the name of the test program itself, so renaming the executable breaks the check.
    EXPECT_STREQ(FileNamePart(where.path), "platform_tests");
    EXPECT_GE(where.segment, 1u);
    EXPECT_FALSE(FindModuleAddress(0x10, where, map, size));

    ElfSymbols symbols;
    ASSERT_TRUE(symbols.OpenRunningProgram());
    // One byte past the start: the lookup has to find the function that contains the address, not
    // only one that begins there. The name may be mangled, hence the search for a part of it.
    const char* name = symbols.FunctionAt(reinterpret_cast<uintptr_t>(&ProbeRead) + 1);
    ASSERT_NE(name, nullptr);
    EXPECT_NE(std::strstr(name, "ProbeRead"), nullptr);
}

// Runs `body` in a child and gives its wait status (bounded to 30 s).
template <typename Body>
int InChild(Body body)
{
    int pipes[2];
    if (pipe(pipes) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipes[0]);
        body(pipes[1]);
        // Leaves without exit handlers or flushing stdio buffers copied from the parent, and keeps
        // the child from running on into the other tests.
        _exit(0);
    }
    close(pipes[1]);
    int status = -1;
    for (int waited = 0; waited < 30000; waited += 10) {
        if (waitpid(child, &status, WNOHANG) == child) {
            close(pipes[0]);
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // After 3000 polls of 10 ms the child is killed and then waited for, so that it does not stay
    // behind as a zombie.
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    close(pipes[0]);
    return -2;
}

// The file descriptor that Tell writes to; a global, because the handler's one argument already
// carries the tag. Only the child sets it.
int gReport = -1;

// Runs while a fault is being handled, so it formats into a buffer on the stack and allocates
// nothing. It writes no separator: a second report would run into the first and spoil the
// comparison.
void Tell(const FaultInfo& fault, void* tag)
{
    FixedTextBuffer<64> line;
    line.Append(static_cast<const char*>(tag)).Append(' ').AppendHex(fault.exceptionCode, 8);
    WriteAll(gReport, line.Data(), line.Size());
}

// The read must reach the processor as a real fault: volatile keeps it in the program, and the
// attribute keeps the sanitizers from catching it first.
__attribute__((no_sanitize("address", "undefined"))) void ReadNull()
{
    volatile int* nowhere = nullptr;
    (void)*nowhere;
}

TEST(CrashFaultHook, TheLastHandlerRunsOnceAndTheProcessEndsByTheSignal)
{
    // The child's report travels back through a file.
    char path[] = "/tmp/brakken-hook-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    const int status = InChild([file](int) {
        gReport = file;
        // The disposition before the hook is the default one (the address checker has its own).
        signal(SIGSEGV, SIG_DFL);
        // All registrations use the same function, so only the tag tells them apart, in the
        // removal too. Of those left, "second" is on top and is the only one expected to report.
        PushFaultHandler(Tell, const_cast<char*>("first"));
        PushFaultHandler(Tell, const_cast<char*>("second"));
        PushFaultHandler(Tell, const_cast<char*>("removed"));
        RemoveFaultHandler(Tell, const_cast<char*>("removed"));
        PushFaultHandler(Tell, const_cast<char*>("beneath"), ChainPlace::Bottom);
        std::thread other([] {
            EnsureAlternateStack();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ReadNull(); // while the first fault is being handled: waits, never reported
        });
        ReadNull();
        other.join();
    });
    // pread starts at offset 0 whatever the child's writes did to the file position that both
    // processes share. If it fails, the text compared is empty.
    char text[128] = {};
    const ssize_t got = pread(file, text, sizeof(text) - 1, 0);
    close(file);
    unlink(path);
    EXPECT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_EQ(std::string(text, got > 0 ? static_cast<size_t>(got) : 0), "second C0000005");
}

} // namespace
