// The library's crash record: dump names and files, the dump read back, the call stack in the
// log (also while the log's lock is held by the faulting thread), its frame and time limits, and
// the printed parameter values.
#include "library/CrashDump.h"

#include "TestFolder.h"
#include "library/CallStack.h"
#include "library/DumpFile.h"
#include "library/LogStream.h"
#include "library/Logger.h"
#include "library/TypeAndValue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using tovak::test::TestFolder;

// A file that cannot be opened reads as an empty string, the same as an empty file, so callers
// that care about the difference check existence or content themselves. Binary mode keeps the
// dump's bytes as they are.
std::string read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fault record of the calling function, as a handler would get it.
__attribute__((noinline)) platform::crash::FaultInfo here()
{
    platform::crash::FaultInfo fault;
    fault.signal = SIGSEGV;
    fault.exceptionCode = platform::crash::kAccessViolation;
    // The return address lies in the caller, which is why the function must stay out of line:
    // inlined, it would name the caller's caller.
    fault.instruction = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    fault.faultAddress = 0;
    uintptr_t frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    // The word at this function's frame address is the frame pointer saved for the caller, so it
    // fits the instruction above. This holds only in code built with frame pointers.
    fault.framePointer = *reinterpret_cast<uintptr_t*>(frame);
    // The stack grows down, so the caller's frame lies above this address and a copy of the stack
    // from here upwards takes it in.
    fault.stackPointer = frame;
    fault.threadId = platform::crash::CurrentThreadId();
    fault.processId = platform::crash::CurrentProcessId();
    return fault;
}

// The folder is cut at the last slash or backslash, then the last extension gives way to ".dmp".
// The dot in "/opt/brakken.v2/Game" belongs to the folder, and "game.tar.gz" loses only ".gz".
TEST(CrashDump, NamesAfterTheProgramFile)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Game.exe", "Game.dmp"},
        {"C:\\games\\Game.exe", "Game.dmp"},
        {"/opt/brakken.v2/Game", "Game.dmp"},
        {"/opt/game.tar.gz", "game.tar.dmp"},
        {"", "minidump.dmp"},
        {"/opt/games/", "minidump.dmp"},
        {nullptr, "minidump.dmp"},
    };
    for (const auto& [module, name] : cases) {
        tovak::PathBuffer out;
        tovak::dump_file_name(module, out);
        // A null char pointer must not be streamed, so the null case is printed as "(none)".
        EXPECT_STREQ(out.c_str(), name) << (module != nullptr ? module : "(none)");
    }
}

TEST(CrashDump, DumpKeepsThePreviousOneAndReadsBack)
{
    TestFolder folder;
    const int log = open((folder / "Game.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    tovak::note_crash_log_handle(log);
    tovak::set_dump_location(folder.str().c_str(), "C:\\games\\Game.exe");
    tovak::write_minidump_for_module(here());
    // Read before the second dump is written, because that one takes over the name Game.dmp and
    // moves this content to Game.prev.dmp.
    const std::string first = read_all(folder / "Game.dmp");
    tovak::write_minidump_for_module(here());
    close(log);
    // The closed descriptor's number can be given out again by the next open, so the noted handle
    // is replaced before a later crash record could go to some other file.
    tovak::note_crash_log_handle(-1);
    EXPECT_EQ(read_all(folder / "Game.prev.dmp"), first);
    EXPECT_FALSE(std::filesystem::exists(folder / "minidump.dmp"));

    tovak::DumpContents dump;
    std::string error;
    ASSERT_TRUE(tovak::read_dump_file(read_all(folder / "Game.dmp"), dump, error)) << error;
    EXPECT_EQ(dump.signal, SIGSEGV);
    // This is the Windows access violation code, which here() put into the fault as
    // kAccessViolation beside the POSIX signal.
    EXPECT_EQ(dump.code, 0xC0000005u);
    EXPECT_EQ(dump.process_id, static_cast<uint32_t>(getpid()));
    EXPECT_FALSE(dump.frames.empty());
    EXPECT_FALSE(dump.stack.empty());
    // "r-xp" is how Linux marks a private, executable mapping in a process's memory map, so the
    // dump must list the program's code.
    EXPECT_NE(dump.memory_map.find("r-xp"), std::string::npos);

    const std::string record = read_all(folder / "Game.log");
    // rfind from position 0 can match only at the very start, so this checks that the record
    // begins with the heading.
    EXPECT_EQ(record.rfind("\nCallStack:\n\n", 0), 0u);
    // GoogleTest builds the test's class name from the test's name, so the frame that called
    // here() is recognised by it.
    EXPECT_NE(record.find("DumpKeepsThePreviousOneAndReadsBack"), std::string::npos) << record;

    EXPECT_FALSE(tovak::read_dump_file("TOVAKDMP\1\0\0\0\5\0\0\0\xFF\0\0\0", dump, error));
    EXPECT_FALSE(tovak::read_dump_file("MDMP", dump, error));
}

// Waits up to 30 s for the child to end; a child still running then is killed.
bool wait_for_child(pid_t child, int& status)
{
    // Only the sleeps are counted: 30000 / 20 gives at most 1500 polls. WNOHANG makes waitpid
    // return 0 while the child still runs.
    for (int waited = 0; waited < 30000; waited += 20) {
        if (waitpid(child, &status, WNOHANG) == child)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGKILL);
    // SIGKILL cannot be caught, so this blocking wait comes to an end, and it reaps the child so
    // that no zombie is left.
    waitpid(child, &status, 0);
    return false;
}

// The volatile target obliges the compiler to do the read although its value is dropped. The
// sanitizers are off here so that the processor's own fault ends the function, not a sanitizer's
// report.
__attribute__((no_sanitize("address", "undefined"))) void read_null()
{
    volatile int* nowhere = nullptr;
    (void)*nowhere;
}

TEST(CrashDump, FaultWhileTheLogLockIsHeldStillLeavesDumpAndRecord)
{
    TestFolder folder;
    // The crash happens in a forked child, so it ends that process only and the parent can look at
    // the files it left.
    const pid_t child = fork();
    if (child == 0) {
        tovak::set_dump_location(folder.str().c_str(), "Game.exe");
        const int log = open((folder / "Game.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        tovak::note_crash_log_handle(log);
        // Taken by the very thread that faults next, and still held during the fault, because a
        // signal does not unwind the stack and run the guard's destructor.
        std::lock_guard<std::recursive_mutex> held(tovak::log_stream()->buffer().lock());
        read_null();
        // Reached only if the read did not fault. _exit skips the exit handlers and stream buffers
        // copied from the parent, and code 0 is the one ending the parent rejects.
        _exit(0);
    }
    int status = 0;
    const bool ended = wait_for_child(child, status);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "Game.dmp"));
    EXPECT_NE(read_all(folder / "Game.log").find("CallStack:"), std::string::npos);
}

// A function whose parameters stay in its frame, faulting on a null `where`. GCC and clang name
// "do not optimise this function" differently.
#if defined(__clang__)
#define BRAKKEN_UNOPTIMISED optnone
#else
#define BRAKKEN_UNOPTIMISED optimize("O0")
#endif
// Unoptimised code stores each parameter in a stack slot, even one passed in a register, so the
// dumped stack holds the values the reader prints.
__attribute__((noinline, BRAKKEN_UNOPTIMISED, no_sanitize("address", "undefined"))) void store_count(
    int count, float scale, const char* label, int* where)
{
    *where = count + static_cast<int>(scale) + label[0];
}

TEST(CrashDump, TheDumpReaderShowsFunctionsParametersAndLines)
{
    TestFolder folder;
    const pid_t child = fork();
    if (child == 0) {
        tovak::set_dump_location(folder.str().c_str(), "Game.exe");
        // An array, not a pointer to the literal: its characters are copied to the child's stack,
        // where the dump can pick them up.
        char label[] = "probe";
        store_count(7, 1.5f, label, nullptr);
        _exit(0);
    }
    int status = 0;
    const bool ended = wait_for_child(child, status);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(std::filesystem::exists(folder / "Game.dmp"));

    std::string command = BRAKKEN_DUMP_READER " ";
    command += folder / "Game.dmp";
    // The reader's error output joins its normal output, so a failed check shows both.
    command += " 2>&1";
    FILE* reader = popen(command.c_str(), "r");
    ASSERT_NE(reader, nullptr);
    std::string printed;
    char chunk[4096];
    // The pipe is drained before pclose; a reader with more text than the pipe holds would
    // otherwise still be writing when its other end closes.
    for (size_t got; (got = fread(chunk, 1, sizeof(chunk), reader)) > 0;)
        printed.append(chunk, got);
    EXPECT_EQ(pclose(reader), 0) << printed;
    // The text lies in the dumped stack; what `where` points to does not exist.
    EXPECT_NE(printed.find("store_count(int count = 7, float scale = 1.5, char* label = \"probe\", int* where = "
                           "0x00000000(<bad ptr>));\n      "),
        std::string::npos)
        << printed;
    EXPECT_NE(printed.find("CrashDumpTest.cpp line "), std::string::npos) << printed;
    EXPECT_NE(printed.find("TheDumpReaderShowsFunctionsParametersAndLines"), std::string::npos) << printed;
}

TEST(CallStack, StopsAfter512FramesAndAtItsTimeLimit)
{
    // A chain of 600 frames, each pointing at the next one up.
    std::vector<uintptr_t> chain(1202);
    // Each frame is two words, the next frame's address and a return address. The last of the 600
    // points at chain[1200], which the vector zeroed, so the chain would end there by itself if
    // the limit did not stop it sooner.
    for (size_t i = 0; i + 2 < chain.size(); i += 2) {
        chain[i] = reinterpret_cast<uintptr_t>(&chain[i + 2]);
        chain[i + 1] = 0x1000 + i;
    }
    platform::crash::FaultInfo fault;
    fault.instruction = 0x1000;
    fault.framePointer = reinterpret_cast<uintptr_t>(chain.data());
    tovak::CallStack stack;
    stack.set_context(&fault);
    std::ostringstream out;
    out << stack;
    const std::string text = out.str();
    size_t frames = 0;
    for (size_t at = text.find("();\n"); at != std::string::npos; at = text.find("();\n", at + 1))
        ++frames;
    EXPECT_EQ(frames, 512u);
    // 0x1000 is both the fault's instruction and the first return address, so the search asks only
    // that the second frame's 0x1002 comes directly after it.
    EXPECT_NE(text.find("\n0x00001000();\n0x00001002();\n"), std::string::npos);

    static uint64_t now = 0;
    // A made-up clock that moves on by 1000 ms at each reading, so the 5000 ms limit passes after
    // a few readings without any waiting. It is static so that the lambda needs no capture.
    stack.set_time_limit(5000, [] { return now += 1000; });
    std::ostringstream late;
    late << stack;
    EXPECT_NE(late.str().find("\nCallStack - log timeout error ( 5000 ms )\n"), std::string::npos) << late.str();
    // One frame line such as "0x00001000();" takes 14 bytes with its line end, so 512 of them
    // would need 7168; under 200 bytes means that the walk stopped early.
    EXPECT_LT(late.str().size(), 200u);
}

TEST(TypeAndValue, PrintsTypesAndProbedValues)
{
    const tovak::TypeAndValue::Abbreviations abbreviations = tovak::default_abbreviations();
    struct Vector3F {
        float x, y, z;
    };
    int** null_pointer = nullptr;
    int number = 7;
    int* to_number = &number;
    const char* text = "hello";
    // Address 16 lies in the first page, which is not mapped, so printing the text has to probe
    // the pointer before it follows it.
    const char* bad_text = reinterpret_cast<const char*>(16);
    const Vector3F vector{1.0f, 2.5f, -3.0f};
    const std::string name = "brakken";
    const bool flag = true;
    // Takes its argument by reference and so gives the address of the variable itself, as for a
    // parameter in a frame. For a pointer that is where the pointer is stored, not where it
    // points.
    auto address = [](const auto& value) { return reinterpret_cast<uintptr_t>(&value); };
    struct Case {
        const char* name;
        tovak::ParameterType type;
        uintptr_t address;
        std::string text;
    };
    std::ostringstream pointer;
    pointer << static_cast<const void*>(&number);
    // The number that ends each type is its pointer depth: 2 prints "int**". A class type goes by
    // its name, a basic one by its code; a class without a value printer and an unknown code show
    // type and name alone.
    const Case cases[] = {
        {"pp", {false, tovak::btInt, "", 2}, address(null_pointer), "int** pp = 0x00000000(<bad ptr>)"},
        {"p", {false, tovak::btInt, "", 1}, address(to_number), "int* p = " + pointer.str() + "(7)"},
        {"s", {false, tovak::btChar, "", 1}, address(text), "char* s = \"hello\""},
        {"b", {false, tovak::btChar, "", 1}, address(bad_text), "char* b = <bad ptr>"},
        {"v", {true, 0, "tovak::math::Vector3<float>", 0}, address(vector), "Vector3F v = {1, 2.5, -3}"},
        {"n", {true, 0, "std::string", 0}, address(name), "string n = \"brakken\""},
        {"f", {false, tovak::btBool, "", 0}, address(flag), "bool f = true"},
        {"x", {false, tovak::btInt, "", 0}, 8, "int x = <bad ptr>"},
        {"o", {true, 0, "tovak::Other", 0}, address(number), "tovak::Other o"},
        {"q", {false, 99, "", 0}, address(number), "unknown_type q"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tovak::TypeAndValue(c.name, c.type, c.address, abbreviations).text(), c.text);
}

} // namespace
