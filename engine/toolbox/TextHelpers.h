#pragma once
// Narrow text (Windows-1251 bytes) and wide display text (UTF-16 units): case, trimming,
// conversions and searching. Every result is a new string.
#include <string>

namespace Engine {

// Case change per byte or unit, the same on every machine whatever its locale (Latin and
// Cyrillic letters).
std::string ToUpper(const std::string& text);
std::string ToLower(const std::string& text);
std::wstring ToUpperW(const std::wstring& text);

// Without leading and trailing white space (space, tab, line feed, vertical tab, form feed,
// carriage return).
std::string TrimSpaces(const std::string& text);

// Each byte widened unchanged to one unit (no code page).
std::wstring NarrowToWide(const std::string& text);
// Through the program's code page; empty when a unit has no narrow form.
std::string WideToNarrow(const std::wstring& text);

// Index of the first case-insensitive occurrence of `pattern` in `text`, -1 when none.
int FindNoCase(const char* text, const char* pattern);

} // namespace Engine
