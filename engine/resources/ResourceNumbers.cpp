/*
 * Turns attribute text into numbers by walking the wide characters by hand, so the locale has no
 * part in it. ReadInt, ReadDouble and ReadHex share one course: skip blanks, take a sign, then
 * read until a character does not fit. ReadInt has no way to report failure, while the other two
 * return a bool and write their output only on success, which lets callers preset a default.
 * ReadIntList cuts the text at commas and hands each piece to ReadInt. No state is kept between
 * calls.
 */
#include "engine/resources/ResourceNumbers.h"

#include <charconv>
#include <climits>

namespace Engine {
namespace ResourceNumbers {

namespace {

size_t SkipBlanks(const std::wstring& text, size_t at)
{
    // The range from tab to carriage return also covers newline, vertical tab and form feed.
    while (at < text.size() && (text[at] == L' ' || (text[at] >= L'\t' && text[at] <= L'\r')))
        ++at;
    return at;
}

bool IsDigit(wchar_t c, int base)
{
    if (c >= L'0' && c <= L'9')
        return true;
    return base == 16 && ((c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'));
}

int DigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    // Valid only for characters IsDigit has accepted. Setting bit 0x20 lowers the case, so 'B'
    // becomes 'b' and gives 1 + 10 = 11.
    return (c | 0x20) - L'a' + 10;
}

} // namespace

int ReadInt(const std::wstring& text)
{
    size_t at = SkipBlanks(text, 0);
    bool negative = false;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        negative = text[at++] == L'-';
    long long value = 0;
    // Once the value has passed 2147483648, further digits are skipped but no longer added, so the
    // 64-bit value cannot overflow. "99999999999" stops growing at 9999999999 and is clamped to
    // INT_MAX below.
    for (; at < text.size() && IsDigit(text[at], 10); ++at)
        if (value <= static_cast<long long>(INT_MAX) + 1)
            value = value * 10 + DigitValue(text[at]);
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool ReadDouble(const std::wstring& text, double& out)
{
    size_t at = SkipBlanks(text, 0);
    // The characters a number can be made of, narrowed for the locale-free conversion.
    std::string narrow;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) {
        if (text[at] == L'-')
            narrow.push_back('-');
        // std::from_chars accepts a leading minus but not a plus, so the plus is dropped.
        ++at;
    }
    // This only gathers candidates; from_chars decides how many form a number. "1e" is gathered
    // whole but reads as 1.
    for (; at < text.size(); ++at) {
        const wchar_t c = text[at];
        if (!(IsDigit(c, 10) || c == L'.' || c == L'e' || c == L'E' || c == L'-' || c == L'+'))
            break;
        narrow.push_back(static_cast<char>(c));
    }
    double value = 0.0;
    const auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    // A number outside the range of double also ends here, with `out` untouched.
    if (result.ec != std::errc() || result.ptr == narrow.data())
        return false;
    out = value;
    return true;
}

bool ReadHex(const std::wstring& text, uint32_t& out)
{
    size_t at = SkipBlanks(text, 0);
    bool negative = false;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        negative = text[at++] == L'-';
    // The prefix is skipped only when a hex digit follows; a bare "0x" therefore reads as its
    // leading 0.
    if (at + 2 < text.size() && text[at] == L'0' && (text[at + 1] | 0x20) == L'x' && IsDigit(text[at + 2], 16))
        at += 2;
    if (at >= text.size() || !IsDigit(text[at], 16))
        return false;
    uint32_t value = 0;
    // Unsigned arithmetic wraps, so only the last eight digits count: "1FFFFFFFF" gives
    // 0xFFFFFFFF.
    for (; at < text.size() && IsDigit(text[at], 16); ++at)
        value = value * 16 + static_cast<uint32_t>(DigitValue(text[at]));
    out = negative ? 0u - value : value;
    return true;
}

std::vector<int> ReadIntList(const std::wstring& text)
{
    std::vector<int> values;
    if (text.empty())
        return values;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(L',', start);
        // After a trailing comma, start equals the text's length; substr allows that and returns
        // an empty piece, which reads as 0.
        values.push_back(ReadInt(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start)));
        if (comma == std::wstring::npos)
            return values;
        start = comma + 1;
    }
}

} // namespace ResourceNumbers
} // namespace Engine
