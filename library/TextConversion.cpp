/*
 * Converts text between wide and narrow form through the platform's code page functions. The
 * convert functions answer a length or -1 and assign the output only on success, while the two
 * string functions wrap them and turn a failure into an empty string.
 */
#include "library/TextConversion.h"

#include "platform/CodePage.h"

#include <cwchar>

namespace tovak {

int convert_to_narrow(const wchar_t* wide, size_t count, std::string& out, unsigned code_page)
{
    if (!wide || count == 0)
        return -1;
    std::wstring_view text(wide, count);
    // Every code page but UTF-8, the default 0 included, takes the Windows-1251 path.
    std::string converted
        = code_page == code_page_utf8 ? platform::WideToUtf8(text) : platform::WideToCp1251(text, '?');
    if (converted.empty())
        return -1;
    out = std::move(converted);
    return static_cast<int>(out.size());
}

int convert_to_narrow(const wchar_t* wide, std::string& out, unsigned code_page)
{
    // wcslen needs a real pointer, so null is turned away before the length is taken.
    if (!wide)
        return -1;
    return convert_to_narrow(wide, std::wcslen(wide), out, code_page);
}

int convert_to_wide(const char* narrow, size_t count, std::wstring& out)
{
    if (!narrow || count == 0)
        return -1;
    std::wstring converted = platform::Cp1251ToWide(std::string_view(narrow, count));
    if (converted.empty())
        return -1;
    out = std::move(converted);
    return static_cast<int>(out.size());
}

std::wstring to_wide_string(const std::string& narrow)
{
    std::wstring out;
    // An empty input also answers -1, so it ends here and gives an empty string.
    if (convert_to_wide(narrow.data(), narrow.size(), out) < 0)
        return {};
    return out;
}

std::string to_narrow_string(const std::wstring& wide)
{
    std::string out;
    if (convert_to_narrow(wide.data(), wide.size(), out) < 0)
        return {};
    return out;
}

} // namespace tovak
