#pragma once
// The object-stream reader under random input: graphs of counted references, shared and weak
// pointers, maps and records whose own reader fails, read as the game's loaders read them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tovak::fuzz {

// Reads `size` bytes as a stream of records; never fails, whatever the bytes (faults are the
// sanitizers' to find).
void ReadObjectStream(const uint8_t* data, size_t size);

// Valid streams of every record kind the reader knows, to start mutating from.
std::vector<std::string> SeedStreams();

} // namespace tovak::fuzz
