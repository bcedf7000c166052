/*
 * Turns text into numbers one character at a time, independent of the locale. The narrow and wide
 * integer parsers share one template; the floating-point parser has its own loop. Each sets the
 * output to 0 first and stores the value only after the last character is accepted, so a refusal
 * halfway leaves 0.
 */
#include "engine/toolbox/NumberParsing.h"

#include <cstdint>

namespace Engine {
namespace {

template <typename Char>
bool ParseIntText(const std::basic_string<Char>& text, int* out)
{
    int ignored = 0;
    // A null out is allowed: the result then goes to a local and only the return value tells
    // whether the text is valid.
    int& result = out != nullptr ? *out : ignored;
    result = 0;
    if (text.empty())
        return false;

    size_t i = 0;
    const bool negative = text[0] == Char('-');
    if (negative)
        ++i;
    // Accumulated without sign so that long texts wrap at 32 bits instead of overflowing.
    uint32_t value = 0;
    uint32_t base = 10;
    for (; i < text.size(); ++i) {
        const Char c = text[i];
        uint32_t digit;
        if (c >= Char('0') && c <= Char('9')) {
            digit = static_cast<uint32_t>(c - Char('0'));
        } else if ((c == Char('x') || c == Char('X')) && i == 1 && value == 0 && base == 10) {
            // In "0x1F" the x switches the base while the value is still 0; the digits then give 1
            // * 16 + 15 = 31.
            base = 16;
            continue;
        } else if (base == 16 && c >= Char('a') && c <= Char('f')) {
            digit = static_cast<uint32_t>(c - Char('a')) + 10;
        } else if (base == 16 && c >= Char('A') && c <= Char('F')) {
            digit = static_cast<uint32_t>(c - Char('A')) + 10;
        } else {
            return false;
        }
        value = value * base + digit;
    }
    // Negating without sign also handles the lowest int: "-2147483648" gives 0x80000000 both
    // before and after.
    if (negative)
        value = 0u - value;
    result = static_cast<int>(value);
    return true;
}

} // namespace

bool ParseInt(const std::string& text, int* out) { return ParseIntText(text, out); }

bool ParseIntW(const std::wstring& text, int* out) { return ParseIntText(text, out); }

bool ParseDoubleW(const std::wstring& text, double* out)
{
    double ignored = 0.0;
    double& result = out != nullptr ? *out : ignored;
    result = 0.0;
    if (text.empty())
        return false;

    size_t i = 0;
    const bool negative = text[0] == L'-';
    if (negative)
        ++i;
    double value = 0.0;
    bool fraction = false;
    double factor = 0.1;
    for (; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c >= L'0' && c <= L'9') {
            const int digit = c - L'0';
            if (fraction) {
                // Each further digit weighs a tenth of the one before: "0.25" adds 2 * 0.1 and
                // then 5 * 0.01.
                value += digit * factor;
                factor *= 0.1;
            } else {
                value = value * 10 + digit;
            }
        } else if (c == L'.' && !fraction) {
            fraction = true;
        } else {
            return false;
        }
    }
    result = negative ? -value : value;
    return true;
}

} // namespace Engine
