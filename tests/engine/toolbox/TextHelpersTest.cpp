#include "engine/toolbox/TextHelpers.h"

#include "engine/toolbox/XmlEntities.h"

#include <gtest/gtest.h>

namespace {

TEST(TextHelpersTest, CaseAndTrimming)
{
    EXPECT_EQ(Engine::ToUpper("abc-XyZ 09"), "ABC-XYZ 09");
    EXPECT_EQ(Engine::ToLower("ABC-XyZ"), "abc-xyz");
    EXPECT_EQ(Engine::ToUpper("\xE0\xFF"), "\xC0\xDF"); // Cyrillic in Windows-1251
    EXPECT_EQ(Engine::ToUpperW(L"ab\x0430"), L"AB\x0410");
    EXPECT_EQ(Engine::TrimSpaces(" \t\r\n a b \v\f"), "a b");
    EXPECT_EQ(Engine::TrimSpaces("   "), "");
}

TEST(TextHelpersTest, Conversions)
{
    // Widening is byte by byte, without a code page.
    EXPECT_EQ(Engine::NarrowToWide("A\xC0"), std::wstring(L"A\x00C0"));
    // Narrowing goes through the code page; a unit it lacks empties the result.
    EXPECT_EQ(Engine::WideToNarrow(L"A\x0410"), "A\xC0");
    EXPECT_EQ(Engine::WideToNarrow(L"A\x4E2D"), "");
}

TEST(TextHelpersTest, FindNoCase)
{
    EXPECT_EQ(Engine::FindNoCase("Hello World", "WORLD"), 6);
    EXPECT_EQ(Engine::FindNoCase("Hello", "hello!"), -1);
    EXPECT_EQ(Engine::FindNoCase("aaa", "b"), -1);
    EXPECT_EQ(Engine::FindNoCase("abc", ""), 0);
}

TEST(TextHelpersTest, DecodeXmlEntities)
{
    const struct {
        const wchar_t* text;
        const wchar_t* decoded;
    } cases[] = {
        {L"a&lt;b&foo;c&d", L"a<b&c&d"},
        {L"&amp;&gt;&quot;&apos;", L"&>\"'"},
        {L"x&nbsp;y&cr;z", L"x y\nz"},
        {L"&;", L"&"},
        {L"&LT;", L"&"}, // names are case-sensitive
        {L"&#65;", L"&"}, // numeric references are not decoded
        {L"plain", L"plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::DecodeXmlEntities(c.text), c.decoded);
}

} // namespace
