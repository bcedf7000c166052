// Tunable constants: splitting a site's numbers, the value parsers, finding sites in the program
// image, and reloading values from a source file, with the messages of each failure.
#include "engine/app/TunableConstants.h"

#include "../../platform/ScratchFolder.h"
#include "engine/app/LeakReport.h"
#include "platform/MessageBox.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using platform::test::CurrentFolderScope;
using platform::test::ScratchFolder;

// Sites as a marked constant leaves them in the image: slot, marker, path, sequence, line.
char gSite[] = "\x01\0\0\0\0"
               "ENGINEMODVAL"
               "modval_fixture.cpp"
               "1,3";
// The attribute makes the compiler emit the array even if it sees no use for it. As a const object
// it can land in read-only memory, so registering it also covers a slot that is not writable at
// first.
__attribute__((used)) const char kReadOnlySite[] = "\x01\0\0\0\0"
                                                   "ENGINEMODVAL"
                                                   "modval_other.cpp"
                                                   "4,20";

TEST(TunableConstants, SplitTrailingNumbers)
{
    struct Case {
        const char* text;
        bool split;
        const char* rest;
        int first;
        int second;
    };
    // Only the last two numbers are split off, so "a1,2,3" leaves "a1,". Something must remain in
    // front of them: "12,34" is refused because no path would be left. A refused text stays as it
    // was, and both numbers read 0.
    const Case cases[] = {
        {"c:\\src\\a.cpp12,34", true, "c:\\src\\a.cpp", 12, 34},
        {"a.cpp1,2", true, "a.cpp", 1, 2},
        {"a.cpp12", false, "a.cpp12", 0, 0},
        {"12,34", false, "12,34", 0, 0},
        {"1234", false, "1234", 0, 0},
        {"a.cpp", false, "a.cpp", 0, 0},
        {"a1,2,3", true, "a1,", 2, 3},
        {"", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        // The text is both input and output, so each case works on its own copy.
        std::string text = c.text;
        int first = 0;
        int second = 0;
        EXPECT_EQ(Engine::SplitTrailingNumbers(text, first, second), c.split) << c.text;
        EXPECT_EQ(text, c.rest);
        EXPECT_EQ(std::make_pair(first, second), std::make_pair(c.first, c.second)) << c.text;
    }
}

TEST(TunableConstants, ValueParsers)
{
    // Starts at a value no case expects, as the integer below does, so that the 0 after a refused
    // text is known to have been written by the parser.
    double d = 9.0;
    EXPECT_TRUE(Engine::ParseModValDouble("1.5f)", d));
    EXPECT_DOUBLE_EQ(d, 1.5);
    EXPECT_TRUE(Engine::ParseModValDouble("-2.25) + 1", d));
    EXPECT_DOUBLE_EQ(d, -2.25);
    // The same digits were accepted above with "f)" behind them. A number that simply ends with
    // the text is refused.
    EXPECT_FALSE(Engine::ParseModValDouble("1.5", d));
    EXPECT_EQ(d, 0.0);

    int i = 9;
    EXPECT_TRUE(Engine::ParseModValInt("0x10)", i));
    EXPECT_EQ(i, 16);
    EXPECT_TRUE(Engine::ParseModValInt("-7)", i));
    EXPECT_EQ(i, -7);
    EXPECT_FALSE(Engine::ParseModValInt("1.5f)", i));
    EXPECT_EQ(i, 0);
    // The integer parser allows no blank before the parenthesis, while the string parser below
    // does.
    EXPECT_FALSE(Engine::ParseModValInt("12 )", i));
    EXPECT_FALSE(Engine::ParseModValInt("kSpeed)", i));
    // The name refused a line earlier parses once it is in the table. What follows it is not
    // evaluated, so "kSpeed + 1" gives 5.
    Engine::ModValNamedConstants()["kSpeed"] = 5;
    EXPECT_TRUE(Engine::ParseModValInt("kSpeed + 1)", i));
    EXPECT_EQ(i, 5);
    // The table is shared by the whole program, so later tests must not find the name in it.
    Engine::ModValNamedConstants().clear();

    std::string s;
    EXPECT_TRUE(Engine::ParseModValString("\"a\\tb\")", s));
    EXPECT_EQ(s, "a\tb");
    // The escapes for quote, backslash and newline are decoded. An unknown escape such as \x, a
    // missing closing quote or a value without quotes is refused.
    EXPECT_TRUE(Engine::ParseModValString("\"q\\\"\\\\\\n\"  )", s));
    EXPECT_EQ(s, "q\"\\\n");
    EXPECT_FALSE(Engine::ParseModValString("\"bad \\x\")", s));
    EXPECT_FALSE(Engine::ParseModValString("\"open", s));
    EXPECT_FALSE(Engine::ParseModValString("12)", s));
}

// Has to run before the tests below: they register sites in state the whole program shares, and
// the list of parsed files would then no longer be "none".
TEST(TunableConstants, NoSiteWarnsWithNone)
{
    platform::GetHeadlessMessageBoxSink().Clear();
    EXPECT_FALSE(Engine::ReloadModVals());
    const auto& boxes = platform::GetHeadlessMessageBoxSink().Shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"MODVAL WARNING!");
    EXPECT_EQ(boxes[0].text, L"WARNING: No file changes detected.  Files parsed: \r\n  none");
    EXPECT_EQ(boxes[0].icon, platform::MessageIcon::Warning);
}

TEST(TunableConstants, ScanFindsSitesAndRegistrationWritesTheSlot)
{
    Engine::ScanModValSites();
    char* readOnly = const_cast<char*>(kReadOnlySite);
    // Scanning alone attaches no record to the site; that takes the registration, which also
    // changes the first byte of the slot from 1 to 0.
    EXPECT_EQ(Engine::GetModValRecord(readOnly), nullptr);
    Engine::ModValRecord* record = Engine::RegisterModValSite(readOnly);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(static_cast<const volatile char*>(kReadOnlySite)[0], 0); // read past the compiler's copy
    EXPECT_EQ(Engine::GetModValRecord(kReadOnlySite), record);
    EXPECT_FALSE(record->mSet);
}

TEST(TunableConstants, ReloadTakesMarkedValuesAndReportsErrors)
{
    ScratchFolder folder;
    // The site holds a bare file name, so the reload looks for it in the current folder.
    CurrentFolderScope inside(folder.Path());
    Engine::ModValRecord* record = Engine::RegisterModValSite(gSite);
    platform::GetHeadlessMessageBoxSink().Clear();

    // Marks that are no site leave the value unset; the line of the site is line 3.
    for (const char* third : {"M(5);", "int a = xM(5);", "/* M(5) */ \"M(5)\" // M(5)"}) {
        folder.Put("modval_fixture.cpp", std::string("// one\nint x;\n") + third + "\n");
        Engine::ReloadModVals(); // changed at first; later rewrites may fall in the same second
        EXPECT_FALSE(record->mSet) << third;
    }
    folder.Put("modval_fixture.cpp", "// one \\\n still comment M(1)\nint a = _M(42); int b = M(7);\n");
    Engine::ReloadModVals();
    EXPECT_TRUE(record->mSet);
    EXPECT_EQ(record->mInt, 42);
    folder.Put("modval_fixture.cpp", "/* a\n b */\nfloat f = M2(2.5f);\n");
    Engine::ReloadModVals();
    EXPECT_DOUBLE_EQ(record->mDouble, 2.5);
    // 2.5f is no integer, so the 42 from the previous reload gives way to the 0 that a refused
    // integer parse leaves.
    EXPECT_EQ(record->mInt, 0);
    folder.Put("modval_fixture.cpp", "\n\nconst char* s = M(\"a\\tb\");\n");
    Engine::ReloadModVals();
    EXPECT_EQ(record->mString, "a\tb");

    struct Case {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {"\n\nint v = M(oops);\n", "ERROR in modval_fixture.cpp on line 3.  Parsing Error."},
        {"\"open\n", "ERROR in modval_fixture.cpp on line 1: Error parsing quotes"},
        {"\"open \\\n", "ERROR in modval_fixture.cpp on line 1: Error parsing quotes"},
        {"/* never closed\n\n", "ERROR in modval_fixture.cpp on line 2: Error parsing c comment"},
        {"// goes on \\\n", "ERROR in modval_fixture.cpp on line 1: Error parsing c++ comment"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of one below belongs to this reload alone.
        platform::GetHeadlessMessageBoxSink().Clear();
        folder.Put("modval_fixture.cpp", c.source);
        EXPECT_FALSE(Engine::ReloadModVals()) << c.source;
        const auto& boxes = platform::GetHeadlessMessageBoxSink().Shown();
        ASSERT_EQ(boxes.size(), 1u) << c.source;
        EXPECT_EQ(boxes[0].caption, L"MODVAL ERROR");
        EXPECT_EQ(boxes[0].text, std::wstring(c.message, c.message + std::strlen(c.message)));
    }
    EXPECT_EQ(record->mString, "a\tb"); // values parsed before a failure stay

    // A file that is gone.
    platform::GetHeadlessMessageBoxSink().Clear();
    std::remove((folder / "modval_fixture.cpp").c_str());
    EXPECT_FALSE(Engine::ReloadModVals());
    EXPECT_EQ(platform::GetHeadlessMessageBoxSink().Shown().at(0).text,
        L"ERROR: Unable to open modval_fixture.cpp for reparsing.");
    EXPECT_EQ(platform::GetHeadlessMessageBoxSink().Shown().at(0).caption, L"MODVAL ERROR!");
}

TEST(LeakReport, EmptyAndWithRecords)
{
    ScratchFolder folder;
    CurrentFolderScope inside(folder.Path());
    Engine::WriteLeakReport();
    std::string text = TestSupport::ReadFileBytes(folder / "mem_leaks.txt");
    EXPECT_EQ(text.rfind("Memory Leak Report for ", 0), 0u);
    const std::string hyphens(59, '-');
    // The first line is checked only by its beginning; all that follows it has to match exactly.
    EXPECT_EQ(text.substr(text.find('\n') + 1), hyphens + "\nTotal Unfreed: 0 bytes (0KB)\n\n");

    Engine::LeakTracker tracker;
    static char a;
    static char b[2];
    tracker.Add(&a, 1, "a.cpp", 3);
    // The size is what the caller states, not that of the object: 3072 bytes are recorded for an
    // array of two.
    tracker.Add(b, 3072, "b.cpp", 9);
    tracker.WriteReport();
    text = TestSupport::ReadFileBytes(folder / "mem_leaks.txt");
    // Leaks are listed by ascending address, and the order of the two statics in memory is not
    // fixed, so the expected text is worked out at run time.
    const std::string first = &a < b ? "a.cpp(3) : Leak 1 byte\n" : "b.cpp(9) : Leak 3072 bytes\n";
    const std::string second = &a < b ? "b.cpp(9) : Leak 3072 bytes\n" : "a.cpp(3) : Leak 1 byte\n";
    // 1 + 3072 = 3073 bytes, shown as 3KB because the division by 1024 drops the remainder.
    EXPECT_EQ(text.substr(text.find('\n') + 1), first + second + hyphens + "\nTotal Unfreed: 3073 bytes (3KB)\n\n");
}

} // namespace
