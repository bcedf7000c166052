#pragma once
// The program file's image in memory: its readable mappings, and writing a few bytes of it
// through a temporary writable protection.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Calls `visit` with each run of directly adjoining readable mappings of the program file, in
// address order, until it answers false.
void ForEachProgramImageRun(const std::function<bool(const char* start, size_t size)>& visit);

// Looks for `marker` in each run of the program image in turn; `found` gets the address of each
// occurrence and the text that follows it up to a zero byte (at most 1024 characters), and
// answers whether it took it. The search ends after the first run in which one was taken. The
// bytes are read as raw memory (never as the objects they belong to).
void FindInProgramImage(
    const std::string& marker, const std::function<bool(const char* at, const std::string& following)>& found);

// Copies `length` bytes to `address` inside the program image, making its pages writable for
// the copy and restoring their protection after; false when that fails.
bool WriteProgramImage(void* address, const void* data, size_t length);

} // namespace platform
