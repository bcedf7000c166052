#pragma once
// Numbers of manifest attributes, read the way the C library's wide conversions read them:
// leading blanks skipped, the number taken as far as it goes, junk after it ignored. They never
// depend on the locale.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
namespace ResourceNumbers {

// A decimal integer; 0 when the text holds none. Values beyond 32 bits are clamped.
int ReadInt(const std::wstring& text);
// A decimal fraction into `out`; false (and `out` unchanged) when the text holds none.
bool ReadDouble(const std::wstring& text, double& out);
// A hexadecimal number (an optional "0x" first) into `out`; false (and `out` unchanged) when
// the text holds none.
bool ReadHex(const std::wstring& text, uint32_t& out);
// Comma-separated decimal integers, an empty item reading 0: "1,2," gives 1, 2, 0. An empty
// text gives no items.
std::vector<int> ReadIntList(const std::wstring& text);

} // namespace ResourceNumbers
} // namespace Engine
