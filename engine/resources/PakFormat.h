#pragma once
// The byte layout of a pak archive, shared by the file layer that reads archives and the tool
// that builds them, so that the two cannot disagree.
//
// Every byte of the file is stored XORed with kPakScrambleByte. Unscrambled, all integers are
// little-endian: the signature, the version, then directory records
//   {u8 flags (< 0x80), u8 name length N, N name bytes ("\" between folders), u32 size,
//    u64 FILETIME}
// ended by one byte >= 0x80, then the data of every entry back to back in directory order.
#include <cstdint>

namespace Engine {

constexpr uint8_t kPakScrambleByte = 0xF7;
constexpr uint32_t kPakSignature = 0xBAC04AC0u;
constexpr uint32_t kPakVersion = 0;
constexpr uint8_t kPakEndOfDirectory = 0x80;
// Flags, name length, size and FILETIME around the name of a directory record.
constexpr uint32_t kPakRecordFixedBytes = 1 + 1 + 4 + 8;

} // namespace Engine
