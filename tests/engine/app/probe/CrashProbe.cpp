// A program that crashes on purpose, for the crash reporter's tests. It makes a headless
// application ("Probe" 1.0) that records a demo, points the reporter at the report host and the
// reporter program it is given, and then faults in the way its first argument names:
//   null, terminate, divide, recursion, alloc-lock (a fault while the allocator's lock is held),
//   two-threads (a second thread faults while the first fault is being reported).
// Usage: crash_probe MODE REPORTER DEMO [HOST]
#include "engine/app/AppBase.h"
#include "engine/app/CrashHandler.h"
#include "engine/app/DeveloperEntries.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// The allocator of this program takes a lock around every allocation; the alloc-lock mode
// faults while holding it, so a handler that allocated would never get the lock.
std::mutex gAllocatorLock;
volatile bool gFaultInAllocator = false;

__attribute__((no_sanitize("address", "undefined"))) void ReadNull()
{
    volatile int* nowhere = nullptr;
    (void)*nowhere;
}

volatile int gZero = 0;
volatile int gOne = 1;

// Both operands come from memory the optimiser cannot see through: with a known dividend it may
// turn the division into comparisons that never trap (1 / b is 0 unless b is 1 or -1).
__attribute__((noinline, no_sanitize("undefined"))) int Divide()
{
    const int a = gOne;
    const int b = gZero;
    return a / b;
}

// Deep enough to run into the stack's guard long before it ends.
__attribute__((noinline)) int Recurse(int depth)
{
    volatile char pad[512];
    pad[0] = static_cast<char>(depth);
    return depth > (1 << 30) ? 0 : Recurse(depth + 1) + pad[0];
}

class ProbeApp : public Engine::AppBase {
public:
    ProbeApp()
    {
        mSingleInstance = false;
        mProductName = "Probe";
        mProductVersion = "1.0";
    }
};

} // namespace

void* operator new(std::size_t size)
{
    std::lock_guard<std::mutex> lock(gAllocatorLock);
    if (gFaultInAllocator)
        ReadNull();
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}

void operator delete(void* memory) noexcept
{
    std::lock_guard<std::mutex> lock(gAllocatorLock);
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: crash_probe MODE REPORTER DEMO [HOST]\n");
        return 2;
    }
    const std::string mode = argv[1];
    auto* app = new ProbeApp();
    app->mDemoFileName = argv[3];
    app->mRecording = true;
    // Two recorded messages already in the demo: a pause of 20 updates, then the crash.
    app->mDemoBuffer.WriteBits(0x2A5, 10);
    app->mUpdateCount = 20;
    Engine::SetCrashReporterProgram(argv[2]);
    Engine::SetCrashReportHost(argc > 4 ? argv[4] : "");
    Engine::RefreshCrashRecord(*app);

    if (mode == "null") {
        Engine::ProvokeCrashReport();
    } else if (mode == "terminate") {
        throw std::runtime_error("nobody catches this");
    } else if (mode == "divide") {
        std::printf("%d\n", Divide());
    } else if (mode == "recursion") {
        std::printf("%d\n", Recurse(0));
    } else if (mode == "alloc-lock") {
        gFaultInAllocator = true;
        std::string* text = new std::string("x");
        std::printf("%s\n", text->c_str());
    } else if (mode == "two-threads") {
        std::thread second([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ReadNull();
        });
        ReadNull();
        second.join();
    }
    std::fprintf(stderr, "crash_probe: mode %s did not crash\n", mode.c_str());
    return 3;
}
