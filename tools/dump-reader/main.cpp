// Prints a crash dump written by the library's crash handler: the fault, the registers, the
// frames, the call stack with the functions, parameters and source lines of the program's debug
// information, and the sizes of the memory map and the stack (with --map, the memory map itself).
// Usage: brakken-dump-reader FILE [--map]
#include "DumpFrames.h"
#include "library/DumpFile.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: brakken-dump-reader FILE [--map]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "brakken-dump-reader: cannot open %s\n", argv[1]);
        return 1;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    tovak::DumpContents dump;
    std::string error;
    if (!tovak::read_dump_file(bytes, dump, error)) {
        std::fprintf(stderr, "brakken-dump-reader: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::printf("fault: signal %d, code 0x%08X, address 0x%llX, process %u, thread %llu\n", dump.signal, dump.code,
        static_cast<unsigned long long>(dump.fault_address), dump.process_id,
        static_cast<unsigned long long>(dump.thread_id));
    std::printf("registers:\n");
    for (const auto& [name, value] : dump.registers)
        std::printf("  %-6s 0x%016llX\n", name.c_str(), static_cast<unsigned long long>(value));
    std::printf("frames:\n");
    for (const uint64_t frame : dump.frames)
        std::printf("  0x%llX\n", static_cast<unsigned long long>(frame));
    std::printf("call stack:\n");
    for (const std::string& frame : DescribeFrames(dump))
        std::printf("  %s\n", frame.c_str());
    std::printf(
        "stack: %zu bytes from 0x%llX\n", dump.stack.size(), static_cast<unsigned long long>(dump.stack_address));
    std::printf("memory map: %zu bytes\n", dump.memory_map.size());
    if (argc > 2 && std::strcmp(argv[2], "--map") == 0)
        std::fwrite(dump.memory_map.data(), 1, dump.memory_map.size(), stdout);
    return 0;
}
