#pragma once
// The crash dump file. Little-endian throughout:
//   "TOVAKDMP", u32 version (1), then records, each u32 tag, u32 length and that many bytes:
//   1 fault:     i32 signal, u32 fault code, u64 fault address, u32 process id, u64 thread id
//   2 registers: repeated u8 name length, the name, u64 value
//   3 memory map: the process's memory map text (/proc/self/maps)
//   4 stack:     u64 address of the first byte, then the stack's bytes from there upwards (at
//                most 256 KB, up to the first unreadable byte): from the 128 bytes below the
//                stack pointer (the red zone) when they are readable, else from the pointer
//   5 frames:    u64 instruction addresses along the frame-pointer chain, innermost first
// Readers skip records of tags they do not know.
#include "platform/crash/FaultHook.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tovak {

enum DumpRecordTag : uint32_t {
    dump_fault = 1,
    dump_registers = 2,
    dump_memory_map = 3,
    dump_stack = 4,
    dump_frames = 5
};

// Writes the dump of a fault to an open descriptor without allocating; false when a write fails.
bool write_dump_file(int handle, const platform::crash::FaultInfo& fault);

struct DumpContents {
    int signal = 0;
    uint32_t code = 0;
    uint64_t fault_address = 0;
    uint32_t process_id = 0;
    uint64_t thread_id = 0;
    std::vector<std::pair<std::string, uint64_t>> registers;
    std::string memory_map;
    uint64_t stack_address = 0;
    std::string stack;
    std::vector<uint64_t> frames;
};

// Reads a dump's bytes; false (with what is wrong in `error`) for a damaged or foreign file.
bool read_dump_file(const std::string& bytes, DumpContents& out, std::string& error);

} // namespace tovak
