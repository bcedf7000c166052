// The parser reads item after item into one record, whose texts keep their room: an item read so
// must be the item a fresh record gets, in every encoding, whatever the items before it held
// (longer or shorter values, more or fewer attributes, names given twice, references).
#include "engine/resources/XMLParser.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Engine::XMLElement;
using Engine::XMLParser;
using platform::test::ScratchFolder;

// One item as text: type, section, value, attributes by name, the names as listed.
std::string Describe(const XMLElement& e)
{
    auto narrow = [](const std::wstring& text) { return platform::WideToUtf8(text); };
    std::string item = std::to_string(e.mType) + " " + narrow(e.mSection) + "|" + narrow(e.mValue) + " {";
    for (const auto& [name, value] : e.mAttributes)
        item += narrow(name) + "=" + narrow(value) + ";";
    item += "} [";
    for (const std::wstring& name : e.mAttributeOrder)
        item += narrow(name) + ";";
    return item + "]";
}

// What the items of a generated file must hold: each start tag's attributes and listed names,
// each text.
struct Expected {
    std::vector<std::map<std::wstring, std::wstring>> mAttributes;
    std::vector<std::vector<std::wstring>> mOrders;
    std::vector<std::wstring> mTexts;
};

// A file of items with from none to a score of attributes: names from a small pool (some beyond
// one byte when `wide`), given twice at times, values empty, short, long, with references,
// and a bare name now and then; ends by "/>" right after a value, by " />", or by a text and an
// end tag.
std::wstring Generate(bool wide, Expected& expected, unsigned seed)
{
    const std::vector<std::wstring> names
        = {L"a", L"b", L"name", L"x", L"y", L"image", L"takeable", L"rows", L"junction", L"z1", L"_", L"A",
            L"\u00E9t\u00E9", L"\u00FF", wide ? L"\u0410\u0411" : L"ab", wide ? L"\u4E2D" : L"zz"};
    const std::vector<std::pair<std::wstring, std::wstring>> values = {{L"", L""}, {L"1", L"1"}, {L"true", L"true"},
        {L"12.5;7.25", L"12.5;7.25"}, {L"data/images/obj12.png", L"data/images/obj12.png"}, {L"v &amp; w", L"v & w"},
        {L"&lt;&quot;&gt;", L"<\">"}, {L" spaced  out ", L" spaced  out "},
        {std::wstring(70, L'q'), std::wstring(70, L'q')}, {L"\u00E9", L"\u00E9"}};
    std::mt19937 random(seed);
    auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
    std::wstring xml = L"<root>\n";
    for (int item = 0; item < 300; ++item) {
        std::map<std::wstring, std::wstring> map;
        std::vector<std::wstring> order;
        xml += L"<e" + std::to_wstring(item % 7);
        const size_t count = pick(4) == 0 ? pick(21) : pick(8);
        bool lastQuoted = false;
        for (size_t i = 0; i < count; ++i) {
            const std::wstring& name = names[pick(names.size())];
            xml += L" " + name;
            order.push_back(name);
            // A bare name never comes last: "/" would join it.
            if (i + 1 < count && pick(8) == 0) {
                map[name] = L"";
                lastQuoted = false;
                continue;
            }
            const auto& [written, read] = values[pick(values.size())];
            xml += L"=\"" + written + L"\"";
            map[name] = read;
            lastQuoted = true;
        }
        const size_t ending = pick(3);
        if (ending == 0 && lastQuoted) {
            xml += L"/>\n";
            order.push_back(order.back()); // stored again without the "/"
        } else if (ending <= 1) {
            xml += L" />\n";
        } else {
            const bool reference = pick(2) == 0;
            xml += L">  some text\n  and " + std::wstring(reference ? L"&amp; " : L"") + L"more "
                + std::to_wstring(item) + L"</e" + std::to_wstring(item % 7) + L">\n";
            expected.mTexts.push_back(
                L"some text and " + std::wstring(reference ? L"& " : L"") + L"more " + std::to_wstring(item));
        }
        expected.mAttributes.push_back(map);
        expected.mOrders.push_back(order);
    }
    return xml + L"</root>\n";
}

std::string Encode(const std::wstring& xml, XMLParser::Encoding encoding, bool bigEndian)
{
    if (encoding == XMLParser::ENCODING_SINGLE_BYTE) {
        std::string bytes;
        for (wchar_t c : xml)
            bytes.push_back(static_cast<char>(c));
        return bytes;
    }
    if (encoding == XMLParser::ENCODING_UTF8)
        return "\xEF\xBB\xBF" + platform::WideToUtf8(xml);
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (wchar_t c : xml) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

TEST(XMLRecordReuse, AReusedRecordReadsAsAFreshOneInEveryEncoding)
{
    const struct {
        XMLParser::Encoding encoding;
        bool bigEndian;
        bool wide;
    } cases[] = {
        {XMLParser::ENCODING_SINGLE_BYTE, false, false},
        {XMLParser::ENCODING_UTF8, false, true},
        {XMLParser::ENCODING_UTF16, false, false}, // every character fits a byte
        {XMLParser::ENCODING_UTF16, false, true},
        {XMLParser::ENCODING_UTF16, true, true},
    };
    ScratchFolder scratch;
    for (const auto& c : cases) {
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE("encoding " + std::to_string(c.encoding) + (c.bigEndian ? " big-endian" : "")
                + (c.wide ? " wide" : "") + " seed " + std::to_string(seed));
            Expected expected;
            platform::WriteFileAtomically(
                scratch / "f.xml", Encode(Generate(c.wide, expected, seed), c.encoding, c.bigEndian));
            XMLParser reused, fresh;
            ASSERT_TRUE(reused.OpenFile(scratch / "f.xml"));
            ASSERT_TRUE(fresh.OpenFile(scratch / "f.xml"));
            XMLElement record;
            size_t starts = 0, texts = 0;
            while (reused.NextElement(&record)) {
                XMLElement once;
                ASSERT_TRUE(fresh.NextElement(&once));
                ASSERT_EQ(Describe(record), Describe(once));
                if (record.mType == XMLElement::TYPE_TEXT && texts < expected.mTexts.size()) {
                    EXPECT_EQ(record.mValue, expected.mTexts[texts++]);
                }
                if (record.mType != XMLElement::TYPE_START || record.mValue == L"root")
                    continue;
                ASSERT_LT(starts, expected.mAttributes.size());
                const std::map<std::wstring, std::wstring> map(record.mAttributes.begin(), record.mAttributes.end());
                EXPECT_EQ(map, expected.mAttributes[starts]) << Describe(record);
                EXPECT_EQ(std::vector<std::wstring>(record.mAttributeOrder.begin(), record.mAttributeOrder.end()),
                    expected.mOrders[starts])
                    << Describe(record);
                ++starts;
            }
            EXPECT_FALSE(reused.HasFailed()) << platform::WideToUtf8(reused.GetErrorText());
            EXPECT_EQ(starts, expected.mAttributes.size());
            EXPECT_EQ(texts, expected.mTexts.size());
        }
    }
}

TEST(XMLRecordReuse, ACopiedRecordKeepsItsOwnNames)
{
    ScratchFolder scratch;
    platform::WriteFileAtomically(scratch / "f.xml", "<a x=\"1\" y=\"2\" x=\"3\"/><b zz=\"4\"/>");
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(scratch / "f.xml"));
    XMLElement record;
    ASSERT_TRUE(parser.NextElement(&record));
    const std::string first = Describe(record);
    EXPECT_EQ(first, "1 |a {x=3;y=2;} [x;y;x;x;]");
    const XMLElement copied(record);
    XMLElement assigned;
    assigned = record;
    ASSERT_TRUE(parser.NextElement(&record)); // the end of <a/>
    ASSERT_TRUE(parser.NextElement(&record));
    EXPECT_EQ(Describe(record), "1 |b {zz=4;} [zz;zz;]");
    EXPECT_EQ(Describe(copied), first);
    EXPECT_EQ(Describe(assigned), first);
}

} // namespace
