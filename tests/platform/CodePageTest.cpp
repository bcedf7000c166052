/*
 * Checks the conversions between code page 1251, wide characters and UTF-8, and the case mappings,
 * by fixed tables and by round trips. The wide strings hold UTF-16 units, so a character outside
 * the BMP takes two elements. Input without a counterpart does not stop a conversion: it becomes
 * U+FFFD on the way to Unicode and a replacement byte on the way to 1251. The tests share no state
 * and can run in any order.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

using platform::Cp1251ToUnit;

TEST(CodePage, EveryDefinedByteRoundTripsAndOnly0x98IsUndefined)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::wstring wide = platform::Cp1251ToWide(all);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(wide[0x98], L'\xFFFD');
    std::string back = platform::WideToCp1251(wide, '#');
    ASSERT_EQ(back.size(), 256u);
    for (int b = 0; b < 256; ++b) {
        // Byte 0x98 reads as U+FFFD, which has no 1251 byte, so the way back gives the '#' passed
        // in above.
        if (b == 0x98) {
            EXPECT_EQ(back[b], '#');
            continue;
        }
        // Where char is signed, byte 0xFF would read as -1 and never equal 255, hence the cast.
        EXPECT_EQ(static_cast<unsigned char>(back[b]), b) << "byte " << b;
        unsigned char single = 0;
        EXPECT_TRUE(platform::UnitToCp1251(wide[b], single));
        EXPECT_EQ(single, b);
    }
    // Through UTF-8 as well (the way names reach the disk).
    std::string withoutUndefined = all;
    // In `all` the index of a byte is its value, so this removes byte 0x98; left in, it would come
    // back as a replacement.
    withoutUndefined.erase(0x98, 1);
    EXPECT_EQ(platform::Utf8ToCp1251(platform::Cp1251ToUtf8(withoutUndefined)), withoutUndefined);
}

TEST(CodePage, BytesMapToTheirCharacters)
{
    const struct {
        unsigned char byte;
        wchar_t unit;
    } cases[] = {
        {0x41, L'A'},
        {0x80, 0x0402},
        {0x88, 0x20AC},
        {0x99, 0x2122},
        {0xA0, 0x00A0},
        {0xA5, 0x0490},
        {0xA8, 0x0401},
        {0xB4, 0x0491},
        {0xB8, 0x0451},
        {0xB9, 0x2116},
        {0xBF, 0x0457},
        {0xC0, 0x0410},
        {0xDF, 0x042F},
        {0xE0, 0x0430},
        {0xFF, 0x044F},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1251ToUnit(c.byte), c.unit) << "byte " << int(c.byte);
    }
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeTheReplacement)
{
    // U+00E9 (Latin-1 e acute), U+4E2D, and a surrogate pair (one character, one replacement).
    EXPECT_EQ(platform::WideToCp1251(std::wstring(L"a\u00E9b\u4E2Dc") + wchar_t(0xD83D) + wchar_t(0xDE00)), "a?b?c?");
    // 0xFFFD is refused although byte 0x98 decodes to it. 0x10000 does not fit 16 bits: cut down
    // to them it would pass for unit 0.
    unsigned char byte = 0;
    EXPECT_FALSE(platform::UnitToCp1251(0xFFFD, byte));
    EXPECT_FALSE(platform::UnitToCp1251(0x10000, byte));
}

TEST(CodePage, Utf8ConvertsBothWays)
{
    // The last row by numbers: the four bytes give U+1F600; less 0x10000 that is 0xF600, whose
    // upper ten bits make 0xD83D and lower ten 0xDE00.
    const struct {
        const char* utf8;
        std::wstring wide;
    } cases[] = {
        {"", L""}, {"plain", L"plain"}, {"\xD0\x9F\xD1\x80\xD0\xB8", L"\u041F\u0440\u0438"},
        {"\xE2\x82\xAC", L"\u20AC"},
        {"\xF0\x9F\x98\x80", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}}, // outside the BMP
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::Utf8ToWide(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(platform::WideToUtf8(c.wide), c.utf8) << c.utf8;
    }
}

TEST(CodePage, BrokenUtf8AndLoneSurrogatesGiveReplacements)
{
    // The count of replacements matters: the overlong pair gives two, the encoded surrogate and
    // the value above the range one for the whole sequence. Some literals are split because a hex
    // escape would swallow the 'b' as another digit.
    const struct {
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"a\xFF"
         "b",
            L"a\uFFFDb"},
        {"a\xD0", L"a\uFFFD"}, // cut off
        {"\xD0"
         "b",
            L"\uFFFDb"}, // continuation missing
        {"\xC0\xAF", L"\uFFFD\uFFFD"}, // overlong
        {"\xED\xA0\x80", L"\uFFFD"}, // encoded surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD"}, // above U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::Utf8ToWide(c.utf8), c.wide);
    EXPECT_EQ(platform::WideToUtf8(std::wstring{L'x', wchar_t(0xD800), L'y'}), "x\xEF\xBF\xBDy");
    EXPECT_EQ(platform::WideToUtf8(std::wstring{wchar_t(0xDC00)}), "\xEF\xBF\xBD");
}

TEST(CodePage, CaseMappingIgnoresTheLocale)
{
    // The distance between the cases varies: 32 for most Latin and Cyrillic letters, 80 for
    // U+0401, 1 for U+0490, 15 for U+04C0, and U+0178 has its lower case below it.
    const struct {
        wchar_t upper;
        wchar_t lower;
    } pairs[] = {
        {L'A', L'a'},
        {L'Z', L'z'},
        {0x00C0, 0x00E0},
        {0x0178, 0x00FF},
        {0x0100, 0x0101},
        {0x0141, 0x0142},
        {0x017D, 0x017E},
        {0x0410, 0x0430},
        {0x042F, 0x044F},
        {0x0401, 0x0451},
        {0x040F, 0x045F},
        {0x0490, 0x0491},
        {0x04C1, 0x04C2},
        {0x04C0, 0x04CF},
        {0x04D0, 0x04D1},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(platform::ToUpperWide(p.lower), p.upper) << int(p.lower);
        EXPECT_EQ(platform::ToLowerWide(p.upper), p.lower) << int(p.upper);
        EXPECT_EQ(platform::ToUpperWide(p.upper), p.upper) << int(p.upper);
        EXPECT_EQ(platform::ToLowerWide(p.lower), p.lower) << int(p.lower);
    }
    // U+00D7 and U+00F7 lie 32 apart inside the Latin-1 letter ranges, so a mapping by range alone
    // would wrongly pair them.
    for (wchar_t unchanged : {L'1', L'_', wchar_t(0x00D7), wchar_t(0x00F7), wchar_t(0x00DF), wchar_t(0x2116)}) {
        EXPECT_EQ(platform::ToUpperWide(unchanged), unchanged);
        EXPECT_EQ(platform::ToLowerWide(unchanged), unchanged);
    }
    // Narrow: every 1251 letter pair, including the ones outside the main Cyrillic block.
    const struct {
        unsigned char upper;
        unsigned char lower;
    } narrow[] = {{'Q', 'q'}, {0xC0, 0xE0}, {0xDF, 0xFF}, {0xA8, 0xB8}, {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A},
        {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
    for (const auto& p : narrow) {
        EXPECT_EQ(static_cast<unsigned char>(platform::ToUpper1251(static_cast<char>(p.lower))), p.upper);
        EXPECT_EQ(static_cast<unsigned char>(platform::ToLower1251(static_cast<char>(p.upper))), p.lower);
    }
    // These bytes have no case, among them the undefined 0x98, which must pass through unharmed.
    for (int unchanged : {0x98, 0xB9, 0x85, int('5')}) {
        EXPECT_EQ(static_cast<unsigned char>(platform::ToUpper1251(static_cast<char>(unchanged))), unchanged);
        EXPECT_EQ(static_cast<unsigned char>(platform::ToLower1251(static_cast<char>(unchanged))), unchanged);
    }
}

} // namespace
