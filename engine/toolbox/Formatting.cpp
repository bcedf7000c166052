#include "engine/toolbox/Formatting.h"

#include "engine/toolbox/TextHelpers.h"
#include "platform/DebugOutput.h"

#include <cstdio>
#include <cwchar>
#include <vector>

namespace Engine {
namespace {

// A short text is formatted on the stack; a longer one goes to a heap buffer that starts at
// twice that size and doubles while the text does not fit, up to the largest attempt.
constexpr size_t kStackChars = 160;
constexpr size_t kFirstHeapChars = 320;
constexpr size_t kDoublingLimit = 1000000;

} // namespace

std::string VFormatToString(const char* format, va_list args)
{
    if (format == nullptr)
        return {};
    char stackBuffer[kStackChars];
    // Each attempt consumes its own copy of the argument list.
    va_list attempt;
    va_copy(attempt, args);
    const int length = std::vsnprintf(stackBuffer, kStackChars, format, attempt);
    va_end(attempt);
    if (length < 0)
        return {};
    if (static_cast<size_t>(length) < kStackChars)
        return std::string(stackBuffer, length);

    size_t size = kFirstHeapChars;
    while (size <= static_cast<size_t>(length) && size < kDoublingLimit)
        size *= 2;
    std::vector<char> heapBuffer(size);
    va_copy(attempt, args);
    const int written = std::vsnprintf(heapBuffer.data(), size, format, attempt);
    va_end(attempt);
    if (written < 0)
        return {};
    // A text longer than the largest attempt is cut to what fitted.
    const size_t kept = static_cast<size_t>(written) < size ? static_cast<size_t>(written) : size - 1;
    return std::string(heapBuffer.data(), kept);
}

std::string FormatToString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = VFormatToString(format, args);
    va_end(args);
    return result;
}

std::wstring VFormatToStringW(const wchar_t* format, va_list args)
{
    if (format == nullptr)
        return {};
    wchar_t stackBuffer[kStackChars];
    va_list attempt;
    va_copy(attempt, args);
    int length = std::vswprintf(stackBuffer, kStackChars, format, attempt);
    va_end(attempt);
    if (length >= 0 && static_cast<size_t>(length) < kStackChars)
        return std::wstring(stackBuffer, length);

    // The wide formatter reports only that the text did not fit, so the size grows until it does.
    for (size_t size = kFirstHeapChars;; size *= 2) {
        std::vector<wchar_t> heapBuffer(size);
        va_copy(attempt, args);
        length = std::vswprintf(heapBuffer.data(), size, format, attempt);
        va_end(attempt);
        if (length >= 0 && static_cast<size_t>(length) < size)
            return std::wstring(heapBuffer.data(), length);
        if (size >= kDoublingLimit)
            return {};
    }
}

std::wstring FormatToStringW(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring result = VFormatToStringW(format, args);
    va_end(args);
    return result;
}

std::wstring FormatThousands(int value)
{
    if (value == 0)
        return L"0";
    unsigned int magnitude = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    std::wstring reversed;
    int position = 0;
    while (magnitude != 0) {
        if (position != 0 && position % 3 == 0)
            reversed.push_back(L',');
        reversed.push_back(static_cast<wchar_t>(L'0' + magnitude % 10));
        magnitude /= 10;
        ++position;
    }
    if (value < 0)
        reversed.push_back(L'-');
    return std::wstring(reversed.rbegin(), reversed.rend());
}

void DebugPrintf(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::wstring text = VFormatToStringW(format, args);
    va_end(args);
    platform::DebugOutput(WideToNarrow(text));
}

} // namespace Engine
