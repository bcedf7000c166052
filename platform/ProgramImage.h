#pragma once
// The program file's image in memory: its readable mappings, and writing a few bytes of it
// through a temporary writable protection.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform {

// Calls `visit` with each run of directly adjoining readable mappings of the program file, in
// address order, until it answers false.
void ForEachProgramImageRun(const std::function<bool(const char* start, size_t size)>& visit);

// Copies `length` bytes to `address` inside the program image, making its pages writable for
// the copy and restoring their protection after; false when that fails.
bool WriteProgramImage(void* address, const void* data, size_t length);

} // namespace platform
