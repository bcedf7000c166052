/*
 * Changes case, trims, converts and searches strings one character at a time. Case and code-page
 * rules come from the platform functions, so no C locale is consulted here. The functions share no
 * state.
 */
#include "engine/toolbox/TextHelpers.h"

#include "platform/CodePage.h"

#include <cstring>

namespace Engine {

std::string ToUpper(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        c = platform::ToUpper1251(c);
    return result;
}

std::string ToLower(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        c = platform::ToLower1251(c);
    return result;
}

std::wstring ToUpperW(const std::wstring& text)
{
    std::wstring result = text;
    for (wchar_t& c : result)
        c = platform::ToUpperWide(c);
    return result;
}

namespace {
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
} // namespace

std::string TrimSpaces(const std::string& text)
{
    // In a text of white space alone `first` runs up to `last`, the second loop stops at once and
    // the result is empty.
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsSpace(text[first]))
        ++first;
    while (last > first && IsSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::wstring NarrowToWide(const std::string& text)
{
    std::wstring result(text.size(), L'\0');
    // Going through unsigned char keeps bytes above 127 from being sign-extended: 0xE0 becomes
    // 0x00E0.
    for (size_t i = 0; i < text.size(); ++i)
        result[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    return result;
}

std::string WideToNarrow(const std::wstring& text)
{
    std::string result(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = 0;
        // One unit without a code-page byte discards the whole result, which then looks the same
        // as that of an empty text.
        if (!platform::UnitToCp1251(text[i], byte))
            return {};
        result[i] = static_cast<char>(byte);
    }
    return result;
}

int FindNoCase(const char* text, const char* pattern)
{
    if (text == nullptr || pattern == nullptr)
        return -1;
    const size_t textLength = std::strlen(text);
    const size_t patternLength = std::strlen(pattern);
    if (patternLength > textLength)
        return -1;
    // An empty pattern matches at index 0, even in an empty text.
    for (size_t start = 0; start + patternLength <= textLength; ++start) {
        size_t i = 0;
        while (i < patternLength && platform::ToLower1251(text[start + i]) == platform::ToLower1251(pattern[i]))
            ++i;
        if (i == patternLength)
            return static_cast<int>(start);
    }
    return -1;
}

} // namespace Engine
