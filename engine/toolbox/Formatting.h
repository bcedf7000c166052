#pragma once
// printf-style formatting into strings, digit grouping and the debugger output.
#include <cstdarg>
#include <string>

namespace Engine {

std::string VFormatToString(const char* format, va_list args);
std::string FormatToString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::wstring VFormatToStringW(const wchar_t* format, va_list args);
std::wstring FormatToStringW(const wchar_t* format, ...);

// "0" for 0; decimal digits grouped by three with commas ("12,345").
std::wstring FormatThousands(int value);

// Formats and sends the text to the debugger output.
void DebugPrintf(const wchar_t* format, ...);

} // namespace Engine
