#pragma once
// Number parsing of narrow and wide text. The output is 0 when the text is refused.
#include <string>

namespace Engine {

// An optional leading minus, then decimal digits, or "0x"/"0X" followed by hexadecimal digits
// (the x must stand at index 1 after a zero value). Values wrap at 32 bits. An empty text or any
// other character gives false.
bool ParseInt(const std::string& text, int* out);
bool ParseIntW(const std::wstring& text, int* out);

// An optional leading minus, digits, and at most one dot followed by digits.
bool ParseDoubleW(const std::wstring& text, double* out);

} // namespace Engine
