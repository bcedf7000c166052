// The properties file of the interface layer's managers: its exact text, reading it back, the
// backup of the previous file, and what a failed write or a broken file leaves.
#include "library/ui/PropertyFile.h"

#include "library/ui/UiPropertyManager.h"
#include "platform/AtomicFile.h"
#include "platform/DebugOutput.h"
#include "platform/Folders.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace props = tovak::properties;
using platform::test::ScratchFolder;
using platform::test::Slurp;
using tovak::ui::UiPropertyManager;

const char kHeader[] = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n\n";

// A manager that can load and save on request, as the application does.
struct Manager : UiPropertyManager {
    using UiPropertyManager::save;
};

// Each group as "name: a=1, b=2".
std::vector<std::string> Groups(const props::PropertyManager& manager)
{
    std::vector<std::string> out;
    for (const auto& [name, group] : manager.groups()) {
        std::string line = name + ":";
        for (const auto& property : group->ordered())
            line += " " + property->name() + "=" + property->value();
        out.push_back(line);
    }
    return out;
}

TEST(PropertyFile, WritesNestedGroupsAsElementTrees)
{
    Manager manager;
    manager.create_group("menu/play")->add("position", "10; 20");
    manager.create_group("menu/play/label")->add("color", "255; 0; 0; 255");
    EXPECT_EQ(tovak::ui::properties_file_text(manager.groups()),
        std::string(kHeader)
            + "<menu>\n"
              "  <play\n"
              "    position=\"10; 20\"\n"
              "  >\n"
              "    <label\n"
              "      color=\"255; 0; 0; 255\"\n"
              "    />\n"
              "  </play>\n"
              "</menu>\n"
              "\n");

    Manager more;
    more.create_group("b")->add("z", "1");
    more.group("b")->add("a", "2");
    more.create_group("a/item.00002")->add("k", "2");
    more.create_group("a/item.00001")->add("k", "1");
    more.create_group("a/v1.2")->add("k", "3");
    more.create_group("empty");
    more.create_group("/lead//gap/");
    EXPECT_EQ(tovak::ui::properties_file_text(more.groups()),
        std::string(kHeader)
            + "<a>\n  <item.\n    k=\"1\"\n  />\n  <item.\n    k=\"2\"\n  />\n  <v1.2\n    k=\"3\"\n  />\n</a>\n\n"
              "<b\n  z=\"1\"\n  a=\"2\"\n/>\n\n"
              "<empty\n/>\n\n"
              "<lead>\n  <gap\n  />\n</lead>\n\n");
    manager.set_modified(false);
    more.set_modified(false);
}

TEST(PropertyFile, ReadsGroupsBackNumberedAndInNameOrder)
{
    ScratchFolder folder;
    platform::WriteFileAtomically(folder / "p.xml",
        std::string(kHeader)
            + "<a>\n  <item. k=\"1\"><sub v=\"x\"/></item.>\n  <item. k=\"2\"/>\n  <bare/>text</a>\n"
              "<b z=\"1\" a=\"2\"/>\n<b m=\"3\"/>\n<empty/>\n");
    Manager manager;
    manager.load_file(folder / "p.xml");
    EXPECT_FALSE(manager.modified());
    EXPECT_EQ(Groups(manager),
        (std::vector<std::string>{"a/item.00001: k=1", "a/item.00001/sub: v=x", "a/item.00002: k=2", "b: m=3"}));
    ASSERT_TRUE(manager.save(folder / "p.xml"));
    EXPECT_EQ(Slurp(folder / "p.xml"),
        std::string(kHeader)
            + "<a>\n  <item.\n    k=\"1\"\n  >\n    <sub\n      v=\"x\"\n    />\n  </item.>\n"
              "  <item.\n    k=\"2\"\n  />\n</a>\n\n<b\n  m=\"3\"\n/>\n\n");

    // Attributes come back in byte order of their names.
    Manager ordered;
    ordered.create_group("g")->add("z", "1");
    ordered.group("g")->add("a", "2");
    ordered.group("g")->add("\xC0", "3");
    ASSERT_TRUE(ordered.save(folder / "o.xml"));
    ordered.set_modified(false);
    Manager back;
    back.load_file(folder / "o.xml");
    EXPECT_EQ(Groups(back), (std::vector<std::string>{"g: a=2 z=1 \xC0=3"}));
}

TEST(PropertyFile, ValuesOfEveryKindRoundTrip)
{
    ScratchFolder folder;
    const std::vector<std::string> values = {
        "say \"hi\"", "&amp; stays", "a < b > c", "&#65;", "\xCF\xF0\xE8\xE2\xE5\xF2", "\xC0\x98\xFF", "'single'", ""};
    {
        Manager manager;
        manager.load_file(folder / "sub/dir/p.xml");
        auto group = manager.create_group("texts");
        for (size_t i = 0; i < values.size(); ++i)
            group->add("v" + std::to_string(i), values[i]);
    } // saved when it goes, with its folders made
    Manager back;
    back.load_file(folder / "sub/dir/p.xml");
    ASSERT_TRUE(back.find_group("texts"));
    for (size_t i = 0; i < values.size(); ++i) {
        auto property = back.find_group("texts")->find("v" + std::to_string(i));
        ASSERT_TRUE(property) << i;
        EXPECT_EQ(property->value(), values[i]) << i;
    }
}

TEST(PropertyFile, EveryCharacterInNamesAndValuesRoundTrips)
{
    // Each byte inside a group component (of a group with and one without child groups), a
    // property name and a value, and values ending in "/" last in their group. "/" divides group
    // names and a trailing "." numbers them, so those two stay out of components. The reader
    // takes a carriage return for part of a line end wherever it stands: that one alone is lost,
    // and the file still reads whole.
    ScratchFolder folder;
    Manager manager;
    for (int c = 0; c < 256; ++c) {
        const std::string ch(1, static_cast<char>(c));
        const std::string n = std::to_string(c);
        if (ch != "/") {
            manager.create_group("parent/g" + ch + "h")->add("p" + n, "folder/");
            manager.create_group("parent/g" + ch + "h/child")->add("v", n);
            manager.create_group("leaf/g" + ch + "h")->add("v", "data/" + n + "/");
        }
        auto names = manager.group("names") ? manager.group("names") : manager.create_group("names");
        names->add("a" + ch + "b", n);
        names->add(ch, n);
        auto values = manager.group("values") ? manager.group("values") : manager.create_group("values");
        values->add("v" + n, ch);
        values->add("w" + n, "a" + ch + "b");
    }
    manager.create_group("nested/odd")->add("last", "data/fonts/");
    manager.group("nested/odd")->add("", "/");
    manager.create_group("nested/odd/deeper")->add("x", "1");
    manager.create_group("nested/odd/deeper/leaf")->add("/", "2");
    const std::string file = folder / "all.xml";
    ASSERT_TRUE(manager.save(file));
    manager.set_modified(false);
    Manager back;
    back.load_file(file);
    EXPECT_EQ(back.last_error(), "");
    // Properties come back in byte order of their names.
    std::vector<std::string> expected;
    const auto without_cr = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    };
    for (const auto& [name, group] : manager.groups()) {
        std::map<std::string, std::string> sorted;
        for (const auto& property : group->ordered())
            sorted[without_cr(property->name())] = without_cr(property->value());
        std::string line = without_cr(name) + ":";
        for (const auto& [key, value] : sorted)
            line += " " + key + "=" + value;
        expected.push_back(line);
    }
    const std::vector<std::string> got = Groups(back);
    for (const std::string& line : expected)
        EXPECT_NE(std::find(got.begin(), got.end(), line), got.end()) << "lost: " << line;
    for (const std::string& line : got)
        EXPECT_NE(std::find(expected.begin(), expected.end(), line), expected.end()) << "came back wrong: " << line;
}

TEST(PropertyFile, EachSaveKeepsThePreviousFileAsBackup)
{
    ScratchFolder folder;
    const std::string file = folder / "p.xml";
    Manager manager;
    manager.create_group("g")->add("v", "1");
    ASSERT_TRUE(manager.save(file));
    const std::string first = Slurp(file);
    EXPECT_FALSE(std::filesystem::exists(file + ".bak"));
    // A save with no file before it leaves no older backup behind either.
    std::filesystem::remove(file);
    platform::WriteFileAtomically(file + ".bak", "older");
    ASSERT_TRUE(manager.save(file));
    EXPECT_FALSE(std::filesystem::exists(file + ".bak"));
    manager.group("g")->find("v")->set_value("2");
    ASSERT_TRUE(manager.save(file));
    const std::string second = Slurp(file);
    EXPECT_NE(second, first);
    EXPECT_EQ(Slurp(file + ".bak"), first);
    manager.group("g")->find("v")->set_value("3");
    ASSERT_TRUE(manager.save(file));
    EXPECT_EQ(Slurp(file + ".bak"), second);

    // A write that fails (here: no file may grow beyond 64 KiB, far more than the test's log file
    // takes) leaves both files as they were, says so, and keeps the manager modified.
    const std::string current = Slurp(file);
    manager.load_file(file);
    manager.group("g")->find("v")->set_value(std::string(100000, 'x'));
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 65536;
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    std::string log;
    platform::SetDebugSink(
        [](std::string_view text, void* context) { *static_cast<std::string*>(context) += text; }, &log);
    manager.save_if_modified();
    platform::SetDebugSink(nullptr, nullptr);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_TRUE(manager.modified());
    EXPECT_EQ(Slurp(file), current);
    EXPECT_EQ(Slurp(file + ".bak"), second);
    EXPECT_NE(log.find("p.xml' not saved"), std::string::npos) << log;
    manager.set_modified(false);
}

// An installed game's data folder may be read-only: its property files stay as installed, and the
// exit says so quietly instead of reporting a failed save.
TEST(PropertyFile, AReadOnlyFolderKeepsItsFileWithoutAnError)
{
    ScratchFolder folder;
    const std::string file = folder / "p.xml";
    platform::WriteFileAtomically(file, "<properties/>");
    Manager manager;
    manager.create_group("g")->add("v", "1");
    platform::OverrideReadOnlyFolder(folder.Path());
    std::string log;
    platform::SetDebugSink(
        [](std::string_view text, void* context) { *static_cast<std::string*>(context) += text; }, &log);
    EXPECT_FALSE(manager.save(file));
    platform::SetDebugSink(nullptr, nullptr);
    platform::OverrideReadOnlyFolder("");
    EXPECT_EQ(Slurp(file), "<properties/>");
    EXPECT_FALSE(std::filesystem::exists(file + ".bak"));
    EXPECT_NE(log.find("p.xml' is left as installed"), std::string::npos) << log;
    EXPECT_EQ(log.find("error:"), std::string::npos) << log;
}

TEST(PropertyFile, ABrokenFileIsKeptAsideAndWhatWasReadStays)
{
    ScratchFolder folder;
    const std::string file = folder / "p.xml";
    const std::string broken = std::string(kHeader) + "<a\n  k=\"1\"\n/>\n<b\n  k=\"2\"\n/>\n<c\n  k=\"3";
    platform::WriteFileAtomically(file, broken);
    platform::WriteFileAtomically(file + ".bak", "last good");
    std::string log;
    platform::SetDebugSink(
        [](std::string_view text, void* context) { *static_cast<std::string*>(context) += text; }, &log);
    Manager manager;
    manager.load_file(file);
    platform::SetDebugSink(nullptr, nullptr);
    EXPECT_EQ(Groups(manager), (std::vector<std::string>{"a: k=1", "b: k=2"}));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(Slurp(file + ".bad"), broken);
    EXPECT_NE(log.find("p.xml\" stops at line 10"), std::string::npos) << log;
    EXPECT_NE(manager.last_error().find("kept as"), std::string::npos) << manager.last_error();

    // Saving then writes what was read, and the last good copy stays the backup.
    manager.set_modified(true);
    manager.save_if_modified();
    EXPECT_EQ(Slurp(file + ".bak"), "last good");
    EXPECT_EQ(Slurp(file), std::string(kHeader) + "<a\n  k=\"1\"\n/>\n\n<b\n  k=\"2\"\n/>\n\n");

    // A missing file changes nothing and says nothing.
    Manager empty;
    empty.create_group("kept");
    empty.set_modified(false);
    empty.load_file(folder / "missing.xml");
    EXPECT_TRUE(empty.groups().empty()) << "load_file empties the manager first";
    EXPECT_EQ(empty.last_error(), "");
}

} // namespace
