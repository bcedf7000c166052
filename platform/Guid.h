#pragma once
// New globally unique identifiers: 16 random bytes from the system. Tests give the bytes the next
// identifiers take, so that what is derived from them is known in advance.
#include <array>
#include <cstdint>
#include <vector>

namespace platform {

using GuidBytes = std::array<uint8_t, 16>;

// A fresh identifier: the next given one while any are queued, otherwise random bytes.
GuidBytes NewGuid();

// Queues identifiers for the following calls of NewGuid, first one first.
void GiveGuids(const std::vector<GuidBytes>& guids);
// Drops the queued identifiers.
void ClearGivenGuids();

} // namespace platform
