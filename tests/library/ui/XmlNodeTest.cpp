// The XML node tree: reading, finding nodes by path, attributes and their integer reading.
#include "library/ui/XmlNode.h"

#include "platform/AtomicFile.h"
#include "platform/DebugOutput.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::test::ScratchFolder;
namespace xml = tovak::ui::xml;

// The tree as one line: name, [attributes], "text", {children}.
std::string Dump(const xml::NodePtr& node)
{
    // Children go through this same function, so nesting in the tree becomes nesting of braces: <r
    // a="2"><c/></r> gives "r a=2 {c}".
    std::string out = node->name;
    // The order is the container's own, not the file's, which is what the case with z before a
    // checks. Each wide character is cut to one char, so this dump suits ASCII values only.
    for (const auto& [name, value] : node->attributes)
        out += " " + name + "=" + std::string(value.begin(), value.end());
    if (!node->text.empty())
        out += " '" + std::string(node->text.begin(), node->text.end()) + "'";
    if (!node->children.empty()) {
        out += " {";
        for (size_t i = 0; i < node->children.size(); ++i)
            out += (i ? ", " : "") + Dump(node->children[i]);
        out += "}";
    }
    return out;
}

// Brackets keep top-level nodes apart, so two roots read "[a x=1][b]" and cannot pass for
// siblings. A reader without nodes gives an empty string.
std::string Dump(const xml::XmlNodeReader& reader)
{
    std::string out;
    for (const auto& node : reader.nodes())
        out += "[" + Dump(node) + "]";
    return out;
}

TEST(XmlNodeTree, ReadsElementsAttributesAndTheLastTextRun)
{
    struct Case {
        const char* what;
        std::string xml;
        std::string tree;
    };
    const Case cases[] = {
        {"one root", "<root/>", "[root]"},
        {"a second top-level element", "<a x=\"1\"/><b/>", "[a x=1][b]"},
        {"attributes ordered by name, children in order", "<r z=\"1\" a=\"2\"><c/><b k=\"v\"/><c/></r>",
            "[r a=2 z=1 {c, b k=v, c}]"},
        {"only the text after the child stays", "<r>before<c>inner</c>after</r>", "[r 'after' {c 'inner'}]"},
        {"comments and instructions are skipped", "<?xml version=\"1.0\"?><!-- c --><r><!-- d --><c/></r>", "[r {c}]"},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        platform::WriteFileAtomically(folder / "t.xml", c.xml);
        // A new reader for each case keeps nodes of the previous file out of the dump.
        xml::XmlNodeReader reader;
        EXPECT_TRUE(reader.load(folder / "t.xml")) << c.what;
        EXPECT_EQ(Dump(reader), c.tree) << c.what;
    }
}

TEST(XmlNodeTree, PathsAttributesAndNumbers)
{
    ScratchFolder folder;
    platform::WriteFileAtomically(folder / "t.xml",
        "<root><a><b n=\"first\"/></a><a><b n=\"second\"/><c/></a>"
        "<v int=\"12px\" neg=\"  -7\" none=\"px\" big=\"99999999999\" low=\"-99999999999\" plus=\"+3\"/></root>");
    const xml::XmlNodeReader reader(folder / "t.xml");
    // Later checks dereference nodes found under this root, so the test stops here if it was not
    // read.
    ASSERT_EQ(reader.nodes().size(), 1u);

    // Only the first of two same-named siblings is on a path; backslashes are slashes.
    xml::NodePtr b = xml::find_node(reader, "root/a/b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->attributes.at("n"), L"first");
    EXPECT_EQ(xml::find_node(reader, "root\\a\\b"), b);
    // The c element sits under the second a. The search enters the first a and does not go back to
    // try its sibling, so the path fails although the node exists, as the next line shows by
    // index.
    EXPECT_FALSE(xml::find_node(reader, "root/a/c"));
    EXPECT_EQ(xml::find_node(reader, "root")->children[1]->children[1]->name, "c");
    // A path starts at a top-level node and is case-sensitive. A trailing or doubled slash leaves
    // an empty name, which matches nothing.
    for (const char* missing : {"", "a/b", "root/", "root//a", "root/x", "Root"})
        EXPECT_FALSE(xml::find_node(reader, missing)) << missing;

    // The preset text shows that a failed lookup leaves the output alone, whether the attribute or
    // the whole node is missing.
    std::wstring value = L"untouched";
    EXPECT_FALSE(xml::get_attribute(reader, "root/a/b", "missing", value));
    EXPECT_FALSE(xml::get_attribute(reader, "root/x", "n", value));
    EXPECT_EQ(value, L"untouched");
    EXPECT_TRUE(xml::get_attribute(reader, "root/a/b", "n", value));
    EXPECT_EQ(value, L"first");

    // Leading blanks are skipped and reading stops at the first character that is no digit, so
    // "12px" gives 12 and "px" gives 0. Values beyond int are clamped to its limits. The lowest
    // int is written as a subtraction because 2147483648 does not fit an int.
    const struct {
        const char* name;
        int number;
    } numbers[] = {{"int", 12}, {"neg", -7}, {"none", 0}, {"big", 2147483647}, {"low", -2147483647 - 1}, {"plus", 3}};
    for (const auto& n : numbers) {
        // After a failed lookup value would still hold the previous attribute, so the loop must
        // not go on.
        ASSERT_TRUE(xml::get_attribute(reader, "root/v", n.name, value)) << n.name;
        EXPECT_EQ(xml::attribute_int(value), n.number) << n.name;
    }
    // Nodes outlive a reload of their reader.
    xml::XmlNodeReader again(folder / "t.xml");
    // This pointer is held across a failed load, which empties the reader; the node and its
    // children must stay alive through it.
    xml::NodePtr kept = xml::find_node(again, "root/a");
    EXPECT_FALSE(again.load(""));
    EXPECT_TRUE(again.nodes().empty());
    EXPECT_EQ(kept->children.at(0)->name, "b");
}

// Both files hold the same attribute name and first letter, once as single bytes and once as UTF-8
// behind a byte order mark. Names are looked up in the single-byte form either way.
TEST(XmlNodeTree, NarrowsValuesBackToTheFileBytes)
{
    ScratchFolder folder;
    platform::WriteFileAtomically(folder / "single.xml", "<r \xE8=\"\xC0\x98\"/>");
    platform::WriteFileAtomically(folder / "utf8.xml", "\xEF\xBB\xBF<r \xD0\xB8=\"\xD0\x90\"/>");
    for (const char* name : {"single.xml", "utf8.xml"}) {
        xml::XmlNodeReader reader(folder / name);
        std::wstring value;
        ASSERT_TRUE(xml::get_attribute(reader, "r", "\xE8", value)) << name;
        // Only the first character is compared, because the single-byte file has a second byte in
        // its value and the other has not.
        EXPECT_EQ(reader.narrow(value).substr(0, 1), "\xC0") << name;
        EXPECT_EQ(reader.shown(value).substr(0, 1), L"\u0410") << name;
    }
}

TEST(XmlNodeTree, MissingAndBrokenFiles)
{
    ScratchFolder folder;
    xml::XmlNodeReader reader;
    EXPECT_FALSE(reader.load(""));
    EXPECT_FALSE(reader.load(folder / "missing.xml"));
    EXPECT_TRUE(reader.nodes().empty());

    platform::WriteFileAtomically(folder / "cut.xml", "<root>\n<a k=\"1\"><b/>\n<c m=\"2\"><<");
    std::string log;
    platform::SetDebugSink(
        [](std::string_view text, void* context) { *static_cast<std::string*>(context) += text; }, &log);
    const bool loaded = reader.load(folder / "cut.xml");
    // The sink holds the address of a local string, so it is removed before that string goes.
    platform::SetDebugSink(nullptr, nullptr);
    EXPECT_FALSE(loaded);
    // A failed parse returns false but keeps what was read up to the break, including elements
    // still open.
    EXPECT_EQ(Dump(reader), "[root {a k=1 {b, c m=2}}]");
    EXPECT_NE(reader.error().find("cut.xml\" stops at line 3: "), std::string::npos) << reader.error();
    EXPECT_NE(log.find(reader.error()), std::string::npos) << log;
}

} // namespace
