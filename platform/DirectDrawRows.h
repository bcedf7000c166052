#pragma once
// Copying a row of pixels onto another where only part of it changed, for the copies that must
// also say what they changed (a copy to the primary names the changed spans to the window).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::dd {

// Makes the `size` bytes at `to` equal to those at `from` (which do not overlap them). Returns
// whether any differed; then [first, last) holds every byte that did, from the first to the last.
using CopyDifferingBytesFunction = bool (*)(uint8_t* to, const uint8_t* from, size_t size, size_t& first, size_t& last);

// Compares, then copies the span found: runs on any processor.
bool CopyDifferingBytes(uint8_t* to, const uint8_t* from, size_t size, size_t& first, size_t& last);
// The same with the processor's wide registers, the rows compared once: the forms it runs, AVX2
// then AVX-512 (none where it lacks AVX2).
std::vector<CopyDifferingBytesFunction> WideCopiesDifferingBytes();
// The widest of them; null where there is none.
CopyDifferingBytesFunction WideCopyDifferingBytes();
// The fastest of the two the processor runs.
CopyDifferingBytesFunction ChosenCopyDifferingBytes();

} // namespace platform::dd
