/*
 * Checks printf-style formatting into narrow and wide strings, digit grouping, and the path from a
 * wide debug message to the narrow debug sink. Long results matter most, because the formatter has
 * to retry with a larger buffer.
 */
#include "engine/toolbox/Formatting.h"

#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(FormattingTest, ShortAndLongResults)
{
    EXPECT_EQ(Engine::FormatToString("%s=%d", "x", 42), "x=42");
    EXPECT_EQ(Engine::FormatToStringW(L"%ls=%d", L"x", 42), L"x=42");
    // Lengths around the first two buffer sizes and a long text, with arguments after the long
    // one, so every retry must start from the beginning of the argument list.
    for (size_t length : {159u, 160u, 319u, 320u, 5000u}) {
        const std::string middle(length, 'm');
        // The fixed parts add 7 characters, so a middle of 159 gives a result of 166. The number
        // and the word after it would come out wrong if a retry went on from a half-read argument
        // list.
        const std::string expected = "<" + middle + ">7:end";
        EXPECT_EQ(Engine::FormatToString("<%s>%d:%s", middle.c_str(), 7, "end"), expected);

        const std::wstring wideMiddle(length, L'w');
        const std::wstring wideExpected = L"<" + wideMiddle + L">7:end";
        EXPECT_EQ(Engine::FormatToStringW(L"<%ls>%d:%ls", wideMiddle.c_str(), 7, L"end"), wideExpected);
    }
}

TEST(FormattingTest, FormatThousands)
{
    const struct {
        int value;
        const wchar_t* text;
    } cases[] = {
        {0, L"0"},
        {7, L"7"},
        {999, L"999"},
        {1000, L"1,000"},
        {12345, L"12,345"},
        {1234567, L"1,234,567"},
        {2147483647, L"2,147,483,647"},
        {-1234, L"-1,234"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::FormatThousands(c.value), c.text) << c.value;
}

TEST(FormattingTest, DebugPrintfReachesTheDebugOutput)
{
    std::string captured;
    // The sink gets a pointer to the local string as its context, so it must be removed before the
    // test returns.
    platform::SetDebugSink(
        [](std::string_view text, void* context) { static_cast<std::string*>(context)->append(text); }, &captured);
    Engine::DebugPrintf(L"frame %d of %ls\n", 3, L"\x0410");
    platform::SetDebugSink(nullptr, nullptr);
    // The Cyrillic letter U+0410 arrives as the single Windows-1251 byte C0.
    EXPECT_EQ(captured, "frame 3 of \xC0\n");
}

} // namespace
