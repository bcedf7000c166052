/*
 * Runs tables of texts through the integer and decimal parsers and checks both the returned flag
 * and the stored value. The narrow and wide integer parsers share one table, so they must agree on
 * each case.
 */
#include "engine/toolbox/NumberParsing.h"

#include <gtest/gtest.h>

namespace {

struct IntCase {
    const char* text;
    bool ok;
    int value;
};

// A lone minus sign and a bare 0x count as valid zeros, while an empty text fails. Values too
// large keep their low 32 bits: 99999999999 - 23 * 4294967296 = 1215752191.
const IntCase kIntCases[] = {
    {"0", true, 0},
    {"123", true, 123},
    {"-45", true, -45},
    {"0x1F", true, 31},
    {"0X1a", true, 26},
    {"0x", true, 0},
    {"-", true, 0},
    {"", false, 0},
    {"12a", false, 0},
    {"-0x10", false, 0}, // the x is not at index 1
    {"1x5", false, 0}, // the value before x is not 0
    {" 1", false, 0},
    {"1.5", false, 0},
    {"2147483647", true, 2147483647},
    {"-2147483648", true, -2147483647 - 1},
    {"4294967296", true, 0}, // wraps at 32 bits
    {"0xFFFFFFFF", true, -1},
    {"99999999999", true, 1215752191},
};

TEST(NumberParsingTest, ParseIntAndParseIntW)
{
    for (const IntCase& c : kIntCases) {
        // The start value 99 is in no table row, so a failed parse must really store 0 rather than
        // leave the output untouched.
        int value = 99;
        EXPECT_EQ(Engine::ParseInt(c.text, &value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;

        const std::string narrow = c.text;
        // Copying character by character is enough because the table holds plain ASCII.
        const std::wstring wide(narrow.begin(), narrow.end());
        int wideValue = 99;
        EXPECT_EQ(Engine::ParseIntW(wide, &wideValue), c.ok) << c.text;
        EXPECT_EQ(wideValue, c.value) << c.text;
    }
}

TEST(NumberParsingTest, ParseDoubleW)
{
    const struct {
        const wchar_t* text;
        bool ok;
        double value;
    } cases[] = {
        {L"0", true, 0.0},
        {L"12", true, 12.0},
        {L"-2.5", true, -2.5},
        {L"3.", true, 3.0},
        {L".25", true, 0.25},
        {L"1.2.3", false, 0.0},
        {L"", false, 0.0},
        {L"1e5", false, 0.0},
        {L"7,5", false, 0.0},
    };
    for (const auto& c : cases) {
        double value = 99.0;
        EXPECT_EQ(Engine::ParseDoubleW(c.text, &value), c.ok);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

} // namespace
