// The flat XML document: keys made from element paths and attributes, typed reads, broken files.
#include "library/ui/XmlFile.h"

#include "platform/AtomicFile.h"
#include "platform/DebugOutput.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

namespace {

using platform::test::ScratchFolder;
using tovak::ui::XmlFile;

// Copies the document's entries into an ordered map of plain strings, so a whole file can be
// compared in one check and an unexpected extra key fails as well.
std::map<std::string, std::string> Keys(const XmlFile& file)
{
    std::map<std::string, std::string> keys;
    for (const auto& [key, value] : file.values())
        keys[key] = value.text();
    return keys;
}

TEST(XmlFile, KeysFollowTheElementPathsWithoutTheRootName)
{
    struct Case {
        const char* what;
        std::string xml;
        std::map<std::string, std::string> keys;
    };
    // Each row gives the full set of keys expected. Names ending in a dot are counted separately
    // under each parent path: two "obj." under the root become 00001 and 00002, and the one inside
    // "other" starts again at 00001. The number appears just on the element's own attributes; a
    // child keeps the bare name, as in "obj./part/@b". Same-named siblings without the dot share
    // their keys, so the later value replaces the earlier one.
    const Case cases[] = {
        {"root alone keeps its name", "<path folder=\"levels/\"/>", {{"path/@folder", "levels/"}}},
        {"descendants drop the root",
            "<root top=\"1\"><level><darkening file_name=\"d.png\"/></level><child x=\"2\"/></root>",
            {{"root/@top", "1"}, {"level/darkening/@file_name", "d.png"}, {"child/@x", "2"}}},
        {"dotted names are numbered per path, their children are not",
            "<root><obj. a=\"1\"><part b=\"2\"/></obj.><obj. a=\"3\"/><other><obj. a=\"4\"/></other></root>",
            {{"obj.00001/@a", "1"}, {"obj./part/@b", "2"}, {"obj.00002/@a", "3"}, {"other/obj.00001/@a", "4"}}},
        {"the second of two same-named siblings wins", "<root><a v=\"1\" w=\"x\"/><a v=\"2\"/></root>",
            {{"a/@v", "2"}, {"a/@w", "x"}}},
        {"text, comments and bare elements make no key",
            "<?xml version=\"1.0\"?><root><!-- c --><bare><leaf k=\"v\">text</leaf></bare>tail</root>",
            {{"bare/leaf/@k", "v"}}},
        {"references are decoded and code-page bytes kept",
            "<root><t s=\"&quot;&amp;&lt;\" \xE8\xEC\xFF=\"\xC0\xFF\x98\"/></root>",
            {{"t/@s", "\"&<"}, {"t/@\xE8\xEC\xFF", "\xC0\xFF\x98"}}},
        {"UTF-8 text comes through the code page", "\xEF\xBB\xBF<root><t s=\"\xD0\x90\xD1\x8F\"/></root>",
            {{"t/@s", "\xC0\xFF"}}},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        platform::WriteFileAtomically(folder / "data.xml", c.xml);
        // A new document for each case, so keys of the case before cannot help this one pass.
        XmlFile file;
        EXPECT_TRUE(file.load((folder / "data.xml").c_str())) << c.what;
        EXPECT_TRUE(file.loaded()) << c.what;
        EXPECT_EQ(Keys(file), c.keys) << c.what;
    }
}

TEST(XmlFile, LookupsAndTypedReads)
{
    ScratchFolder folder;
    platform::WriteFileAtomically(folder / "data.xml",
        "<root><level><darkening file_name=\"d.png\" n=\"12\" bad=\"12px\" on=\"1\" f=\"0.5\" "
        "u=\"7\"/></level></root>");
    XmlFile file;
    ASSERT_TRUE(file.load((folder / "data.xml").c_str()));
    EXPECT_TRUE(file.value_exist("level/darkening/@file_name"));
    EXPECT_TRUE(file.value_exist(std::string("level/darkening/@n")));
    // The root's name is no part of the key of an element below it.
    EXPECT_FALSE(file.value_exist("root/level/darkening/@file_name"));
    // Keys stand for attributes, so an element's path alone finds nothing even though the element
    // exists.
    EXPECT_FALSE(file.value_exist("level/darkening"));
    EXPECT_EQ(file.get_string("level/darkening/@file_name"), "d.png");
    // A missing key is not an error: it reads as an empty text, or as the default where the call
    // takes one.
    EXPECT_EQ(file.get_string("level/@missing"), "");
    EXPECT_EQ(file.get_string_or("level/@missing", "dflt"), "dflt");
    EXPECT_EQ(file.get_string_or("level/darkening/@n", "dflt"), "12");
    EXPECT_EQ(file.get_int("level/darkening/@n", 5), 12);
    EXPECT_EQ(file.get_int("level/darkening/@none", 5), 5);
    EXPECT_EQ(file.get_uint("level/darkening/@u", 0), 7u);
    EXPECT_TRUE(file.get_bool("level/darkening/@on", false));
    EXPECT_FLOAT_EQ(file.get_float("level/darkening/@f", 0), 0.5f);
    // A present text that does not convert is an error, never the default.
    try {
        // "12px" starts with a number, but the whole text has to convert.
        file.get_int("level/darkening/@bad", 5);
        FAIL() << "no error";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "Cannot convert value to Int");
    }
    // "1" was accepted as a bool above; another number such as "12" is refused instead of counting
    // as true.
    EXPECT_THROW(file.get_bool("level/darkening/@n", false), std::domain_error);

    // A second file leaves nothing of the first; a missing one leaves the document empty.
    platform::WriteFileAtomically(folder / "other.xml", "<r><x y=\"1\"/></r>");
    ASSERT_TRUE(file.load((folder / "other.xml").c_str()));
    EXPECT_EQ(Keys(file), (std::map<std::string, std::string>{{"x/@y", "1"}}));
    // Besides returning false, a failed open clears what the last file left, so callers do not go
    // on with old values.
    EXPECT_FALSE(file.load((folder / "missing.xml").c_str()));
    EXPECT_FALSE(file.loaded());
    EXPECT_TRUE(file.values().empty());
}

TEST(XmlFile, ABrokenFileFailsKeepsWhatWasReadAndSaysWhere)
{
    ScratchFolder folder;
    // The text ends inside the quoted value of "c" on the fourth line; the two elements before it
    // are complete.
    platform::WriteFileAtomically(folder / "cut.xml", "<root>\n  <a v=\"1\"/>\n  <b w=\"2\"/>\n  <c x=\"3");
    std::string log;
    platform::SetDebugSink(
        [](std::string_view text, void* context) { *static_cast<std::string*>(context) += text; }, &log);
    XmlFile file;
    // The result is kept and checked after the sink is taken off, so the sink does not stay behind
    // with a pointer to this test's string.
    const bool loaded = file.load((folder / "cut.xml").c_str());
    platform::SetDebugSink(nullptr, nullptr);
    EXPECT_FALSE(loaded);
    // loaded() is true although load() returned false: it tells that there is a document to read,
    // not that the file was whole.
    EXPECT_TRUE(file.loaded());
    EXPECT_EQ(file.get_string("a/@v"), "1");
    EXPECT_EQ(file.get_string("b/@w"), "2");
    // The value was cut short, so no key is made for it rather than one with half its text.
    EXPECT_FALSE(file.value_exist("c/@x"));
    // The message gives the file and the line where reading stopped; the parser's own reason after
    // the colon is not fixed here.
    EXPECT_NE(file.error().find("cut.xml\" stops at line 4: "), std::string::npos) << file.error();
    // The same message also went to the debug output.
    EXPECT_NE(log.find(file.error()), std::string::npos) << log;
}

} // namespace
