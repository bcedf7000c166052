// The description language: commands assembled from files, values split and resolved, errors.
#include "engine/resources/DescParser.h"

#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

using Engine::DataElement;
using Engine::ListDataElement;

// Records every command as text; "define NAME VALUE" stores a define and "resolve ..." records
// its parameters resolved.
class RecordingParser : public Engine::DescParserW {
public:
    // The unchecked cast of the first element relies on a command that starts with a list being
    // refused earlier, as the "Missing Command" case expects. A define without exactly one value
    // falls through and is recorded like an ordinary command.
    bool HandleCommand(ListDataElement& command) override
    {
        const std::wstring name = static_cast<Engine::SingleDataElementW*>(command.mElementVector[0])->mText;
        mLines.push_back(mCurrentLineNum);
        if (name == L"define" && command.mElementVector.size() == 3) {
            // The define gets a duplicate, so it shares no element with the command being handled.
            SetDefine(static_cast<Engine::SingleDataElementW*>(command.mElementVector[1])->mText,
                command.mElementVector[2]->Duplicate());
            return true;
        }
        if (name == L"resolve") {
            // Copies everything after the command name, because only the parameters are to be
            // resolved. On failure nothing is recorded, and the error text is the one left by
            // ResolveValues.
            ListDataElement rest, resolved;
            for (size_t i = 1; i < command.mElementVector.size(); ++i)
                rest.mElementVector.push_back(command.mElementVector[i]->Duplicate());
            if (!ResolveValues(rest, &resolved))
                return false;
            mCommands.push_back(ValueToText(resolved));
            return true;
        }
        mCommands.push_back(ValueToText(command));
        return true;
    }

    std::vector<std::wstring> mCommands;
    // One entry per command, defines included, holding the line number in force while the command
    // was handled.
    std::vector<int> mLines;
};

// commands lists what must have been recorded by the end, also when parsing fails part way; error
// is empty for input that parses.
struct FileCase {
    const char* name;
    std::string bytes;
    bool ok;
    std::vector<std::wstring> commands;
    std::wstring error;
};

TEST(DescParser, FilesSplitIntoCommandsAndValues)
{
    // Only ';' or the end of the file ends a command, so a line break merely separates values. '#'
    // starts a comment only as the first thing on a line, which is why b#c stays one value.
    // Splitting keeps the quotes and a doubled quote as written but already drops a backslash; the
    // quotes go when values are resolved, as 'q' becoming q shows.
    const FileCase cases[] = {
        {"only comments, blank lines and separators", "# one\n\n;;;\n   # two\n\t;\n", true, {}, L""},
        {"separators", "cmd a,b  c", true, {L"(cmd, a, b, c)"}, L""},
        {"nested lists", "cmd (a (b c)) d;", true, {L"(cmd, (a, (b, c)), d)"}, L""},
        {"value then list", "cmd abc (1)", true, {L"(cmd, abc, (1))"}, L""},
        {"quotes keep ';' and '#'", "cmd ';#' \"a;b\"; next", true, {L"(cmd, ';#', \"a;b\")", L"(next)"}, L""},
        {"'#' inside a line; comment lines within a command", "cmd b#c\n#whole line\nnext", true, {L"(cmd, b#c, next)"},
            L""},
        {"a command over lines", "cmd a\r\n   b\r\n c;", true, {L"(cmd, a, b, c)"}, L""},
        {"doubled quote", "cmd 'it''s'", true, {L"(cmd, 'it''s')"}, L""},
        {"escaped quote", "cmd 'it\\'s'", true, {L"(cmd, 'it's')"}, L""},
        {"backslash outside quotes", "cmd a\\b", true, {L"(cmd, ab)"}, L""},
        {"defines in any case", "define Main (1 2); resolve MAIN main 'q' -3", true, {L"((1, 2), (1, 2), q, -3)"}, L""},
        {"Unterminated Single Quotes", "cmd 'abc", false, {}, L"Unterminated Single Quotes"},
        {"Unterminated Double Quotes", "cmd \"abc", false, {}, L"Unterminated Double Quotes"},
        {"Unexpected List End", "cmd a)", false, {}, L"Unexpected List End"},
        {"Unexpected List Start", "cmd abc(1)", false, {}, L"Unexpected List Start"},
        {"Unterminated List", "cmd (a (b)", false, {}, L"Unterminated List"},
        {"Missing Command", "(a) b", false, {}, L"Missing Command"},
        {"Unable to Dereference", "resolve 1 nothing", false, {}, L"Unable to Dereference \"nothing\""},
        {"stops at the first failure", "a; b); c", false, {L"(a)"}, L"Unexpected List End"},
    };
    platform::test::ScratchFolder folder;
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Put("desc.txt", c.bytes);
        RecordingParser parser;
        EXPECT_EQ(parser.ParseFile(folder / "desc.txt"), c.ok);
        EXPECT_EQ(parser.mCommands, c.commands);
        EXPECT_EQ(parser.mError, c.error);
        // The line number is back at 0 after both success and failure, so it can only be read
        // while a command or an error is being handled.
        EXPECT_EQ(parser.mCurrentLineNum, 0);
    }
}

TEST(DescParser, ErrorLineIsWhereTheCommandBegan)
{
    platform::test::ScratchFolder folder;
    folder.Put("desc.txt", "first;\n\n# note\n  second (a\nb\n c) d;\nthird 'x\ny");
    // Catches the line number at the moment of the report, since ParseFile has reset it by the
    // time it returns.
    struct Probe : RecordingParser {
        bool ReportError(const std::wstring& text) override
        {
            mErrorLine = mCurrentLineNum;
            return RecordingParser::ReportError(text);
        }
        int mErrorLine = 0;
    } probe;
    EXPECT_FALSE(probe.ParseFile(folder / "desc.txt"));
    EXPECT_EQ(probe.mLines, (std::vector<int>{1, 4}));
    EXPECT_EQ(probe.mErrorLine, 7);
    EXPECT_EQ(probe.mError, L"Unterminated Single Quotes");
}

TEST(DescParser, EncodingsByByteOrderMark)
{
    // Writes the byte order mark and then two bytes per character, so it serves only characters up
    // to U+FFFF. U+0416 becomes 16 04 in little endian and 04 16 in big endian.
    auto utf16 = [](const std::wstring& text, bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (wchar_t c : text) {
            const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        return bytes;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"UTF-16 LE", utf16(L"cmd \u0416\u00E9;", false)},
        {"UTF-16 BE", utf16(L"cmd \u0416\u00E9;", true)},
    };
    platform::test::ScratchFolder folder;
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        folder.Put("desc.txt", bytes);
        RecordingParser parser;
        ASSERT_TRUE(parser.ParseFile(folder / "desc.txt"));
        EXPECT_EQ(parser.mCommands, std::vector<std::wstring>{L"(cmd, \u0416\u00E9)"});
    }
    // Without a byte order mark at the start each byte becomes the character of the same value, so
    // E9 gives U+00E9. The FE here is not at the start and is plain text.
    folder.Put("desc.txt", "cmd \xE9\xFE");
    RecordingParser parser;
    ASSERT_TRUE(parser.ParseFile(folder / "desc.txt"));
    EXPECT_EQ(parser.mCommands, std::vector<std::wstring>{L"(cmd, \u00E9\u00FE)"});
    EXPECT_FALSE(parser.ParseFile(folder / "missing.txt"));
}

TEST(DescParser, ConversionsOfValues)
{
    RecordingParser parser;
    ASSERT_TRUE(parser.ParseCommand(L"define Nums (1 -2 0x1F)"));
    ASSERT_TRUE(parser.ParseCommand(L"define Word 'it''s'"));
    ASSERT_TRUE(parser.ParseCommand(L"define Halves (0.5 -1.25)"));
    ListDataElement args;
    // Splitting leaves define names unresolved, so each conversion below looks them up itself. The
    // elements are 0 nums, 1 word, 2 'x', 3 the nested list, 4 the number 3 and 5 halves.
    ASSERT_TRUE(parser.SplitValues(L"nums word 'x' (1 (2)) 3 halves", &args, false, nullptr));
    const auto& e = args.mElementVector;

    std::vector<int> ints;
    EXPECT_TRUE(parser.ResolveToInts(*e[0], &ints));
    EXPECT_EQ(ints, (std::vector<int>{1, -2, 31}));
    std::wstring text;
    EXPECT_TRUE(parser.ResolveToString(*e[1], &text));
    EXPECT_EQ(text, L"it's");
    EXPECT_TRUE(parser.ResolveToString(*e[2], &text));
    EXPECT_EQ(text, L"x");
    EXPECT_FALSE(parser.ResolveToString(*e[0], &text)); // a list define
    std::vector<std::wstring> strings;
    EXPECT_FALSE(parser.ResolveToStrings(*e[3], &strings)); // a nested list
    // The output stays empty although the list begins with a plain value before the nested one.
    EXPECT_TRUE(strings.empty());
    std::vector<double> doubles;
    EXPECT_TRUE(parser.ResolveToDoubles(*e[5], &doubles));
    EXPECT_EQ(doubles, (std::vector<double>{0.5, -1.25}));
    // 0.5 is not a whole number, so the conversion fails instead of truncating.
    EXPECT_FALSE(parser.ResolveToInts(*e[5], &ints));
    ListDataElement list;
    EXPECT_TRUE(parser.ResolveToList(*e[0], &list));
    // The list keeps the text of its values: 0x1F is not turned into 31 until it is converted to
    // ints.
    EXPECT_EQ(parser.ValueToText(list), L"(1, -2, 0x1F)");
    EXPECT_FALSE(parser.ResolveToList(*e[4], &list));
    // Where a list is wanted, a single value is taken as the name of a define, even one that looks
    // like a number.
    EXPECT_FALSE(parser.ResolveToStrings(*e[4], &strings)); // "3" names no define
    EXPECT_EQ(parser.mError, L"Unable to Dereference \"3\"");

    // The first character decides: a digit, a sign or a quote makes a literal, whatever follows. A
    // digit later on, as in a1, does not, and empty text is no literal.
    for (const wchar_t* literal : {L"1", L"+a", L"-", L"'q", L"\"q"})
        EXPECT_TRUE(Engine::DescParserW::LooksLiteral(literal)) << literal;
    for (const wchar_t* name : {L"a1", L"", L"_x"})
        EXPECT_FALSE(Engine::DescParserW::LooksLiteral(name)) << name;
    // A quote at the end alone is left in place; text that opens with a quote loses the outer
    // pair, and doubled quotes inside become one.
    EXPECT_EQ(Engine::DescParserW::StripQuotes(L"plain'"), L"plain'");
    EXPECT_EQ(Engine::DescParserW::StripQuotes(L"\"a\"\"b\""), L"a\"b");
}

} // namespace
