#pragma once
// Narrow text of this program is Windows-1251; wide text is std::wstring holding UTF-16 units.
// Every narrow/wide conversion goes through here, never through the process locale.
#include <string>
#include <string_view>

namespace platform {

// One byte of code page 1251 to its UTF-16 unit; bytes the code page leaves undefined (0x98)
// map to U+FFFD.
wchar_t Cp1251ToUnit(unsigned char byte);
// One UTF-16 unit to its 1251 byte; false when the code page has no such character.
bool UnitToCp1251(wchar_t unit, unsigned char& byte);

std::wstring Cp1251ToWide(std::string_view narrow);
// Characters without a 1251 form become `replacement`.
std::string WideToCp1251(std::wstring_view wide, char replacement = '?');

// UTF-8 (file names on disk, SDL text) to and from UTF-16 units and 1251 bytes.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);
std::string Cp1251ToUtf8(std::string_view narrow);
std::string Utf8ToCp1251(std::string_view utf8, char replacement = '?');

// Case folding of 1251 text and of UTF-16 units, independent of the locale
// (Latin and Cyrillic letters).
char ToUpper1251(char c);
char ToLower1251(char c);
wchar_t ToUpperWide(wchar_t c);
wchar_t ToLowerWide(wchar_t c);

} // namespace platform
