#pragma once
// Narrow text (Windows-1251, the program's ANSI code page) to wide text (UTF-16 units) and back,
// independent of the process locale.
#include <cstddef>
#include <string>

namespace tovak {

enum CodePage : unsigned { code_page_ansi = 0, code_page_1251 = 1251, code_page_utf8 = 65001 };

// Converts `count` wide characters; answers the length, or -1 (out unchanged) when nothing was
// converted (an empty input converts to nothing and fails, as the system call does).
// Characters the code page lacks become "?".
int convert_to_narrow(const wchar_t* wide, size_t count, std::string& out, unsigned code_page = 0);
int convert_to_narrow(const wchar_t* wide, std::string& out, unsigned code_page = 0);
int convert_to_wide(const char* narrow, size_t count, std::wstring& out);

std::wstring to_wide_string(const std::string& narrow);
std::string to_narrow_string(const std::wstring& wide);

} // namespace tovak
