// The XML parser on small files: the items it delivers, its error texts and its decoders.
#include "engine/resources/XMLParser.h"

#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Engine::XMLElement;
using Engine::XMLParser;
using platform::test::ScratchFolder;

// Each item as "type section|value", attributes as " {name=value,...}", the attribute order as
// " [names]" when it differs from the map's, an instruction's text as " ?text"; then "end" or
// "error: text @ line".
std::vector<std::string> Items(const std::string& bytes)
{
    ScratchFolder scratch;
    platform::WriteFileAtomically(scratch / "f.xml", bytes);
    XMLParser parser;
    EXPECT_TRUE(parser.OpenFile(scratch / "f.xml"));
    std::vector<std::string> items;
    XMLElement e;
    auto narrow = [](const std::wstring& text) { return platform::WideToUtf8(text); };
    while (parser.NextElement(&e)) {
        std::string item = std::to_string(e.mType) + " " + narrow(e.mSection) + "|" + narrow(e.mValue);
        if (!e.mAttributes.empty()) {
            std::string map, order;
            for (const auto& [name, value] : e.mAttributes)
                map += (map.empty() ? "" : ",") + narrow(name) + "=" + narrow(value);
            std::string names;
            for (const auto& name : e.mAttributeOrder)
                names += (names.empty() ? "" : ",") + narrow(name);
            std::string mapNames;
            for (const auto& pair : e.mAttributes)
                mapNames += (mapNames.empty() ? "" : ",") + narrow(pair.first);
            item += " {" + map + "}";
            if (names != mapNames)
                item += " [" + names + "]";
        }
        if (e.mType == XMLElement::TYPE_INSTRUCTION)
            item += " ?" + narrow(e.mInstruction);
        items.push_back(item);
    }
    if (parser.HasFailed())
        items.push_back("error: " + narrow(parser.GetErrorText()) + " @ " + std::to_string(parser.GetCurrentLineNum()));
    else
        items.push_back("end");
    return items;
}

using Items_t = std::vector<std::string>;

TEST(XMLParser, ItemsOfSmallFiles)
{
    const struct {
        const char* xml;
        Items_t items;
    } cases[] = {
        {"", {"end"}},
        {" \n\t ", {"end"}},
        {"<a c=d e>", {"1 |a {c=d,e=}", "end"}},
        {"<a c=\" x y \">", {"1 |a {c= x y }", "end"}},
        {"<r><a/></r>", {"1 |r", "1 r|a", "2 r/a|a", "2 r|r", "end"}},
        {"<r><a /></r>", {"1 |r", "1 r|a", "2 r/a|a", "2 r|r", "end"}},
        {"<a b=c/>", {"1 |a {b=c} [b,b]", "2 a|a", "end"}},
        {"<a b=\"c\"/>", {"1 |a {b=c} [b,b]", "2 a|a", "end"}},
        {"<a b=\"c\" />", {"1 |a {b=c}", "2 a|a", "end"}},
        {"<a b=\"x/\">", {"1 |a {b=x} [b,b]", "2 a|a", "end"}},
        {"<a b = \"1\" c=2>", {"1 |a {b=1,c=2}", "end"}},
        {"<a z=1 b=2 z=3>", {"1 |a {b=2,z=3} [z,b,z]", "end"}},
        {"<a u=\"x=y\">", {"1 |a {u=x=y}", "end"}},
        {"<a>x<!-- note --></a>", {"1 |a", "3 a|x", "2 a|a", "end"}},
        {"<a><!--note--><b/></a>",
            {"1 |a", "1 a|!--note--", "1 a/!--note--|b", "2 a/!--note--/b|b",
                "error: End 'a' Doesn't Match Start '!--note--' @ 1"}},
        {"<?xml version=1.0?>", {"4 |xml ? version=1.0", "end"}},
        {"<?xml version=\"1.0\" encoding=\"x\"?><r/>",
            {"4 |xml ? version=\"1.0\" encoding=\"x\"", "1 |r", "2 r|r", "end"}},
        {"<t> Hello   big \n world </t>", {"1 |t", "3 t|Hello big world", "2 t|t", "end"}},
        {"<t>a &amp; b &foo; c &lt;&gt;&quot;&apos;&nbsp;&cr;x</t>",
            {"1 |t", "3 t|a & b & c <>\"' \nx", "2 t|t", "end"}},
        {"<t a=\"&lt;&amp;\" &amp;=1>&#65;", {"1 |t {&=1,a=<&} [a,&]", "error: Unexpected End of File @ 1"}},
        {"<t>\"a  <b>\"</t>", {"1 |t", "3 t|\"a  <b>\"", "2 t|t", "end"}},
        {"<a>\n<b>\n</a>", {"1 |a", "1 a|b", "error: End 'a' Doesn't Match Start 'b' @ 3"}},
        {"<a>text", {"1 |a", "error: Unexpected End of File @ 1"}},
        {"<a", {"error: Unexpected End of File @ 1"}},
        {"</a>", {"error: Unexpected End @ 1"}},
        {"<a <b>", {"error: Unexpected '<' @ 1"}},
        {"a>", {"error: Unexpected '>' @ 1"}},
        {"<a\x01>", {"error: Illegal Character @ 1"}},
        {"<a>\r\n</a>", {"1 |a", "2 a|a", "end"}},
        // Attributes of the form name="value" after blanks, with what follows them.
        {"<a  b=\"1\"   c=\"x y\"\n d=\"&amp;\"/>", {"1 |a {b=1,c=x y,d=&} [b,c,d,d]", "2 a|a", "end"}},
        {"<a b=\"1\" b=\"2\">", {"1 |a {b=2} [b,b]", "end"}},
        {"<a b=\"1\"c=\"2\">", {"1 |a {b=1c2}", "end"}},
        {"<a b=\"\" c>", {"1 |a {b=,c=}", "end"}},
        {"<a b=\"x\ny\">\n</b>", {"1 |a {b=x\ny}", "error: End 'b' Doesn't Match Start 'a' @ 3"}},
        {"<a b=\"open", {"error: Unexpected End of File @ 1"}},
        {"<r><!-- a=\"1\" --></r>", {"1 |r", "2 r|r", "end"}},
        {"<a b=\"1\" =\"2\">", {"1 |a {b=1}", "end"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Items(c.xml), c.items) << c.xml;
}

TEST(XMLParser, SlashRightAfterAValueEndsTheTag)
{
    // The value's "/" is stored and taken off again, so the last name is listed twice; a pair
    // named "/" is left out.
    const struct {
        const char* xml;
        Items_t items;
    } cases[] = {
        {"<a b=\"\"/>", {"1 |a {b=} [b,b]", "2 a|a", "end"}},
        {"<a b=\"x/\"/>", {"1 |a {b=x/} [b,b]", "2 a|a", "end"}},
        {"<a b=\"&amp;\" c=\"&lt;\"/>", {"1 |a {b=&,c=<} [b,c,c]", "2 a|a", "end"}},
        {"<a /=\"v\"/>", {"1 |a", "2 a|a", "end"}},
        {"<a b=\"1\" /=\"v\"/>", {"1 |a {b=1}", "2 a|a", "end"}},
        {"<a b=\"1\" b=\"2\"/><c d=\"3\"/>", {"1 |a {b=2} [b,b,b]", "2 a|a", "1 |c {d=3} [d,d]", "2 c|c", "end"}},
        {"<r><a b=\"1\"/>text</r>", {"1 |r", "1 r|a {b=1} [b,b]", "2 r/a|a", "3 r|text", "2 r|r", "end"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Items(c.xml), c.items) << c.xml;
}

TEST(XMLParser, UnopenableFileNamesItself)
{
    XMLParser parser;
    EXPECT_FALSE(parser.OpenFile("no/such/\xE9.xml"));
    EXPECT_TRUE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), L"Unable to open file no/such/\u00E9.xml");
    EXPECT_EQ(parser.GetCurrentLineNum(), 0);
}

TEST(XMLParser, ByteOrderMarksChooseTheDecoder)
{
    // "<a b='é'/>" with the byte-order marks, and without one.
    const struct {
        std::string bytes;
        XMLParser::Encoding encoding;
        std::wstring value;
    } cases[] = {
        {std::string("\xFF\xFE<\0a\0 \0b\0=\0\xE9\0>\0", 16), XMLParser::ENCODING_UTF16, L"\u00E9"},
        {std::string("\xFE\xFF\0<\0a\0 \0b\0=\x04\x10\0>", 16), XMLParser::ENCODING_UTF16, L"\u0410"},
        {"\xEF\xBB\xBF<a b=\xD0\x90>", XMLParser::ENCODING_UTF8, L"\u0410"},
        {"<a b=\xD0\x90>", XMLParser::ENCODING_SINGLE_BYTE, L"\u00D0\u0090"},
        {std::string("<\0a\0 \0b\0=\0x\0>\0", 14), XMLParser::ENCODING_SINGLE_BYTE, L""},
        // A character beyond U+FFFF stays whole, as its surrogate pair.
        {"\xEF\xBB\xBF<a b=\xF0\x9F\x98\x80>", XMLParser::ENCODING_UTF8, L"\xD83D\xDE00"},
        {std::string("\xFF\xFE<\0a\0 \0b\0=\0\x3D\xD8\x00\xDE>\0", 18), XMLParser::ENCODING_UTF16, L"\xD83D\xDE00"},
        // A quoted value of 16-bit units.
        {std::string("\xFF\xFE<\0a\0 \0b\0=\0\"\0\x10\x04 \0\"\0>\0", 22), XMLParser::ENCODING_UTF16, L"\u0410 "},
    };
    ScratchFolder scratch;
    for (const auto& c : cases) {
        platform::WriteFileAtomically(scratch / "f.xml", c.bytes);
        XMLParser parser;
        ASSERT_TRUE(parser.OpenFile(scratch / "f.xml"));
        EXPECT_EQ(parser.GetEncoding(), c.encoding);
        XMLElement e;
        if (c.value.empty()) {
            // UTF-16 without a mark: the zero bytes are illegal single-byte characters.
            EXPECT_FALSE(parser.NextElement(&e));
            EXPECT_EQ(parser.GetErrorText(), L"Illegal Character");
            continue;
        }
        ASSERT_TRUE(parser.NextElement(&e)) << parser.GetCurrentLineNum();
        EXPECT_EQ(e.mValue, L"a");
        EXPECT_EQ(e.mAttributes[L"b"], c.value);
    }
}

TEST(XMLParser, MalformedUtf8IsAnIllegalCharacter)
{
    const char* cases[] = {
        "\xC0\xAF", // over-long "/"
        "\xE0\x80\xAF", // over-long, three bytes
        "\xF0\x80\x80\xAF", // over-long, four bytes
        "\xED\xA0\x80", // a surrogate
        "\xEF\xBF\xBE", // U+FFFE
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xF8\x88\x80\x80\x80", // five bytes
        "\x80", // a continuation byte first
        "\xC3", // cut short
        "\xC3\x28", // a continuation byte missing
    };
    for (const char* bytes : cases) {
        EXPECT_EQ(Items(std::string("\xEF\xBB\xBF") + bytes), (Items_t{"error: Illegal Character @ 1"})) << bytes;
        // Inside a tag too, rather than as an end of the file.
        EXPECT_EQ(Items(std::string("\xEF\xBB\xBF<a>\n<b c=") + bytes + ">"),
            (Items_t{"1 |a", "error: Illegal Character @ 2"}))
            << bytes;
    }
    // Only the mark at the start is dropped.
    EXPECT_EQ(Items("\xEF\xBB\xBF<a>\xEF\xBB\xBF</a>"), (Items_t{"1 |a", "3 a|\xEF\xBB\xBF", "2 a|a", "end"}));
}

// Long texts and values, whose characters the parser takes many at a time: words between runs
// of blanks of every kind, carriage returns and references, read alike from bytes, UTF-8 and
// UTF-16. A text keeps one space for each run of blanks; a quoted value keeps every character
// but the carriage returns; the line count goes on through both.
TEST(XMLParser, LongTextsReadAlikeInEveryEncoding)
{
    const std::wstring blanks[] = {L" ", L"  ", L"\t", L"\n", L"\r\n", L" \t\n  ", L"\r", L"                 "};
    const std::wstring words[] = {L"a", L"word", L"\u00E9t\u00E9", L"x&amp;y", L"longer_than_a_block_of_16", L"q"};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::wstring body;
        unsigned state = seed;
        auto next = [&state](unsigned n) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % n;
        };
        for (int i = 0; i < 60; ++i)
            body += words[next(6)] + blanks[next(8)];
        const bool wide = seed % 2 == 0; // a character beyond one byte fits UTF-8 and UTF-16 only
        if (wide)
            body += L"\xD83D\xDE00 end";

        // The expected text: carriage returns dropped, references decoded, each run of blanks one
        // space, none at either end.
        std::wstring plain;
        for (size_t i = 0; i < body.size(); ++i) {
            if (body.compare(i, 5, L"&amp;") == 0) {
                plain += L'&';
                i += 4;
            } else if (body[i] != L'\r') {
                plain += body[i];
            }
        }
        std::wstring text;
        bool blank = false;
        for (wchar_t c : plain) {
            const bool isBlank = c == L' ' || (c >= 0x09 && c <= 0x0D);
            if (!isBlank && blank && !text.empty())
                text += L' ';
            if (!isBlank)
                text += c;
            blank = isBlank;
        }
        const int lines = 1 + 2 * static_cast<int>(std::count(plain.begin(), plain.end(), L'\n'));
        const std::wstring document = L"<a v=\"" + body + L"\">" + body + L"</b>";

        std::vector<std::string> files;
        if (!wide) {
            std::string bytes;
            for (wchar_t c : document)
                bytes.push_back(static_cast<char>(c));
            files.push_back(bytes);
        }
        // UTF-8 through the code point of each surrogate pair.
        std::string utf8 = "\xEF\xBB\xBF";
        for (size_t i = 0; i < document.size(); ++i) {
            uint32_t c = static_cast<uint32_t>(document[i]);
            if (c >= 0xD800 && c <= 0xDBFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(document[++i]) - 0xDC00);
            if (c < 0x80) {
                utf8.push_back(static_cast<char>(c));
            } else if (c < 0x800) {
                utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
                utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            } else {
                utf8.push_back(static_cast<char>(0xF0 | (c >> 18)));
                utf8.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
                utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
        }
        files.push_back(utf8);
        std::string utf16 = "\xFF\xFE";
        for (wchar_t c : document) {
            utf16.push_back(static_cast<char>(c & 0xFF));
            utf16.push_back(static_cast<char>((c >> 8) & 0xFF));
        }
        files.push_back(utf16);

        ScratchFolder scratch;
        for (const std::string& bytes : files) {
            platform::WriteFileAtomically(scratch / "f.xml", bytes);
            XMLParser parser;
            ASSERT_TRUE(parser.OpenFile(scratch / "f.xml"));
            const std::string where
                = "seed " + std::to_string(seed) + ", encoding " + std::to_string(parser.GetEncoding());
            XMLElement e;
            ASSERT_TRUE(parser.NextElement(&e)) << where;
            EXPECT_EQ(e.mAttributes[L"v"], plain) << where;
            ASSERT_TRUE(parser.NextElement(&e)) << where;
            EXPECT_EQ(e.mValue, text) << where;
            EXPECT_FALSE(parser.NextElement(&e)) << where;
            EXPECT_EQ(parser.GetErrorText(), L"End 'b' Doesn't Match Start 'a'") << where;
            EXPECT_EQ(parser.GetCurrentLineNum(), lines) << where;
        }
    }
}

// A little-endian UTF-16 file is read where it lies, as bytes while its characters fit in one;
// a big-endian one goes through the decoder unit by unit. Both give the same items, wherever a
// character beyond one byte, a carriage return, a surrogate pair or a broken one stands.
TEST(XMLParser, LittleEndianUtf16ReadsAsTheDecoderReadsBigEndian)
{
    const std::wstring start = L"<doc a=\"first value\" b='x'>\r\n  <item name=\"n\u00E9\" v=\"1\"/>\r\n  text ";
    const std::wstring tail = L" more text &amp; words\r\n</doc>\r\n";
    const std::wstring cases[] = {
        start + tail,
        L"",
        L"<a/>",
        L"\u0410" + start + tail,
        start + L"\u0410" + tail,
        start + tail + L"\u0410",
        start + L"\r\u0410\r" + tail,
        start + L"\xD83D\xDE00" + tail,
        start + L"\r\xD83D\xDE00\u00FF" + tail,
        start + L"\xD83D" + tail, // a high surrogate without its low half ends the characters
        start + L"\xDE00" + tail,
        std::wstring(70, L'x') + L"<a>\u00FF" + std::wstring(40, L'\u00E9') + L"\u0100</a>",
    };
    for (const std::wstring& document : cases) {
        for (bool oddByte : {false, true}) {
            std::string little = "\xFF\xFE", big = "\xFE\xFF";
            for (wchar_t c : document) {
                little += {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF)};
                big += {static_cast<char>((c >> 8) & 0xFF), static_cast<char>(c & 0xFF)};
            }
            if (oddByte) {
                little += '<';
                big += '<';
            }
            EXPECT_EQ(Items(little), Items(big)) << platform::WideToUtf8(document) << (oddByte ? " + odd byte" : "");
        }
    }
}

TEST(XMLParser, SecondOpenClosesTheFirstFile)
{
    ScratchFolder scratch;
    platform::WriteFileAtomically(scratch / "a.xml", "<a>");
    platform::WriteFileAtomically(scratch / "b.xml", "<b/>");
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(scratch / "a.xml"));
    XMLElement e;
    ASSERT_TRUE(parser.NextElement(&e));
    ASSERT_TRUE(parser.OpenFile(scratch / "b.xml"));
    ASSERT_TRUE(parser.NextElement(&e));
    EXPECT_EQ(e.mValue, L"b");
    EXPECT_EQ(e.mSection, L"");
}

// The file is read whole when it is opened, and closed at once: a parser kept for later holds no
// file of the system's open.
TEST(XMLParser, AnOpenedFileIsReadWholeAndClosed)
{
    auto open_files = [] {
        const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
        return std::distance(std::filesystem::begin(entries), std::filesystem::end(entries));
    };
    ScratchFolder scratch;
    platform::WriteFileAtomically(scratch / "a.xml", "<a x=\"1\"/>");
    const auto before = open_files();
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(scratch / "a.xml"));
    EXPECT_EQ(open_files(), before);
    platform::WriteFileAtomically(scratch / "a.xml", "<b/>");
    XMLElement e;
    ASSERT_TRUE(parser.NextElement(&e));
    EXPECT_EQ(e.mValue, L"a");
    EXPECT_EQ(e.mAttributes[L"x"], L"1");
}

TEST(XMLParser, FilesOfEverySizeAroundTheFirstReadAreReadWhole)
{
    // A file is first read for 64 KiB; a larger one is read on from there.
    const size_t sizes[] = {0, 1, 100, 65535, 65536, 65537, 65538, 131075, 300001};
    ScratchFolder scratch;
    for (const bool utf16 : {false, true}) {
        for (size_t size : sizes) {
            if (utf16 && (size < 2 || size % 2 != 0))
                continue;
            SCOPED_TRACE(std::to_string(size) + (utf16 ? " bytes of UTF-16" : " bytes"));
            // Items up to the size, blanks after the root to make it up exactly.
            const size_t characters = utf16 ? (size - 2) / 2 : size;
            std::string xml;
            int items = 0;
            if (characters >= 12) {
                xml = "<r>";
                for (std::string item;
                     xml.size() + (item = "<i n=\"" + std::to_string(items) + "\">x</i>").size() + 4 <= characters;
                     ++items)
                    xml += item;
                xml += "</r>";
            }
            xml.resize(characters, '\n');
            std::string bytes = utf16 ? "\xFF\xFE" : "";
            for (char c : xml) {
                bytes.push_back(c);
                if (utf16)
                    bytes.push_back('\0');
            }
            ASSERT_EQ(bytes.size(), size);
            platform::WriteFileAtomically(scratch / "f.xml", bytes);
            XMLParser parser;
            ASSERT_TRUE(parser.OpenFile(scratch / "f.xml"));
            XMLElement e;
            int seen = 0;
            std::wstring last;
            while (parser.NextElement(&e)) {
                if (e.mType == XMLElement::TYPE_START && e.mValue == L"i") {
                    EXPECT_EQ(e.mAttributes[L"n"], std::to_wstring(seen));
                    ++seen;
                }
                last = e.mValue;
            }
            EXPECT_FALSE(parser.HasFailed()) << platform::WideToUtf8(parser.GetErrorText());
            EXPECT_EQ(seen, items);
            EXPECT_EQ(last, items > 0 ? L"r" : L"");
        }
    }
}

TEST(XMLText, NarrowingUndoesTheDecoder)
{
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    const std::wstring wide(bytes.begin(), bytes.end());
    std::wstring widened;
    for (unsigned char b : bytes)
        widened.push_back(b);
    EXPECT_EQ(Engine::XMLNarrowString(widened, XMLParser::ENCODING_SINGLE_BYTE), bytes);
    EXPECT_EQ(Engine::XMLNarrowString(L"\u0410\u044F", XMLParser::ENCODING_UTF8), "\xC0\xFF");
    EXPECT_EQ(Engine::XMLNarrowString(L"\u0410", XMLParser::ENCODING_SINGLE_BYTE), "\xC0");
}

TEST(XMLText, EncodingEscapesWhatTheParserDecodes)
{
    EXPECT_EQ(Engine::XMLEncodeString(std::string("a\"&<>'b")), "a&quot;&amp;&lt;&gt;'b");
    EXPECT_EQ(Engine::XMLEncodeString(std::wstring(L"\u0410&")), L"\u0410&amp;");
    const std::string text = "x=\"1\" & <y> \xC0";
    EXPECT_EQ(Items("<a v=\"" + Engine::XMLEncodeString(text) + "\"/>")[0],
        "1 |a {v=" + platform::WideToUtf8(std::wstring(text.begin(), text.end() - 1)) + "\u00C0} [v,v]");
}

} // namespace
