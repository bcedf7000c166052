/*
 * Checks the property manager: groups of named text values, the file they are kept in, and the
 * calls made when a value or group changes. The file tests fill a manager with fixed content and
 * compare the bytes written with a hand-built copy. load_file also sets the path that later saves
 * use, so it comes before the filling. A modified manager saves itself on destruction, which some
 * tests rely on and others prevent by clearing the flag.
 */
#include "library/PropertyManager.h"

#include "StreamTestSupport.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace props = tovak::properties;
using tovak::test::Bytes;
using tovak::test::read_file;
using tovak::test::TestFolder;
using tovak::test::write_file;

namespace {

// Writes into a vector owned by the test, so the recorded values can still be read after the group
// has dropped the updater.
struct RecordingUpdater : props::PropertyValueUpdaterBase {
    std::vector<std::string>* calls;
    explicit RecordingUpdater(std::vector<std::string>* c) : calls(c) { }
    void update(const std::string& value) override { calls->push_back(value); }
};

// One list takes the events of each kind, so a test can compare their order as well. The value is
// read during the call, which shows that a property already holds its new value when listeners
// hear of it.
struct RecordingListener : props::PropertyManagerListener {
    std::vector<std::string> events;
    void group_created(props::Properties& g) override { events.push_back("group " + g.name()); }
    void property_changed(props::Property& p) override { events.push_back("changed " + p.name() + "=" + p.value()); }
    void holder_added(props::PropertyHolder&) override { events.push_back("holder added"); }
    void holder_removed(props::PropertyHolder&) override { events.push_back("holder removed"); }
};

// Neither groups nor properties are added in name order. The file must sort the groups, audio
// before window, but keep width before height. The empty value of "muted" has to survive as well.
void fill(props::PropertyManager& manager)
{
    auto window = manager.create_group("window");
    window->add("width", "800");
    window->add("height", "600");
    auto audio = manager.create_group("audio");
    audio->add("volume", "0.5");
    audio->add("muted", "");
}

// Must be kept in step with fill(): after the group count, each group gives its name, its number
// of properties and then the name and value pairs.
std::string expected_file()
{
    return Bytes()
        .header()
        .i32(0)
        .i32(2)
        .text("audio")
        .i32(2)
        .text("volume")
        .text("0.5")
        .text("muted")
        .text("")
        .text("window")
        .i32(2)
        .text("width")
        .text("800")
        .text("height")
        .text("600")
        .data;
}

TEST(PropertyManager, FileRoundTripsGroupsInNameOrderAndPropertiesInTheirOrder)
{
    TestFolder folder;
    std::string path = folder / "xml/props.dat";
    {
        props::PropertyManager manager;
        // A file that does not exist yet counts as an empty manager, not as an error.
        manager.load_file(path);
        EXPECT_TRUE(manager.groups().empty());
        EXPECT_EQ(manager.last_error(), "");
        fill(manager);
        EXPECT_TRUE(manager.modified());
        manager.save_if_modified();
        EXPECT_FALSE(manager.modified());
    }
    EXPECT_EQ(read_file(path), expected_file());

    props::PropertyManager loaded;
    loaded.load_file(path);
    ASSERT_EQ(loaded.groups().size(), 2u);
    // Building the groups from the file must not count as a change, or merely loading would cause
    // a save.
    EXPECT_FALSE(loaded.modified());
    auto window = loaded.find_group("window");
    ASSERT_TRUE(window);
    std::vector<std::string> order;
    for (const auto& p : window->ordered())
        order.push_back(p->name() + "=" + p->value());
    EXPECT_EQ(order, (std::vector<std::string>{"width=800", "height=600"}));
    EXPECT_EQ(loaded.find_group("audio")->find("muted")->value(), "");
    EXPECT_EQ(loaded.find_group("missing"), nullptr);
}

TEST(PropertyManager, DestroyingAModifiedManagerSavesIt)
{
    TestFolder folder;
    std::string path = folder / "props.dat";
    {
        props::PropertyManager manager;
        manager.load_file(path);
        fill(manager);
    }
    // The inner block has to end before this read, because the manager's destructor does the
    // writing.
    EXPECT_EQ(read_file(path), expected_file());
}

TEST(PropertyManager, DamagedFileIsKeptAsideAndTheManagerStartsEmpty)
{
    TestFolder folder;
    std::string path = folder / "props.dat";
    std::string damaged = expected_file().substr(0, 40);
    write_file(path, damaged);
    props::PropertyManager manager;
    manager.load_file(path);
    EXPECT_TRUE(manager.groups().empty());
    EXPECT_NE(manager.last_error().find(path), std::string::npos) << manager.last_error();
    // The damaged file is moved, not copied, so a later save to this path cannot overwrite the
    // bytes kept in the .bad file.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(read_file(path + ".bad"), damaged);
}

TEST(PropertyManager, FailedSaveKeepsTheModifiedFlag)
{
    TestFolder folder;
    // A directory that is not empty stands where the file should go, so the save cannot put a file
    // in its place.
    std::filesystem::create_directories(folder.path() / "props.dat/inside");
    props::PropertyManager manager;
    manager.load_file(folder / "props.dat");
    fill(manager);
    manager.save_if_modified();
    EXPECT_TRUE(manager.modified());
    EXPECT_NE(manager.last_error(), "");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "props.dat/inside"));
    // Without this the destructor would try the failing save again.
    manager.set_modified(false);
}

TEST(Property, NewValuesRunTheUpdatersOfTheirNameAndMarkTheManager)
{
    props::PropertyManager manager;
    RecordingListener listener;
    manager.add_listener(&listener);
    auto group = manager.create_group("hud");
    auto x = group->add("x", "1");
    auto y = group->add("y", "2");
    std::vector<std::string> calls;
    props::PropertyHolder holder;
    // The holder's address is the key under which the updater is registered; remove_updaters below
    // takes the same address.
    group->add_updater("x", &holder, boost::shared_ptr<props::PropertyValueUpdaterBase>(new RecordingUpdater(&calls)));
    manager.set_modified(false);

    // Setting the value it already has does nothing: no updater runs, the flag stays clear, and
    // the event list below has no entry for it.
    x->set_value("1");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(manager.modified());
    x->set_value("5");
    y->set_value("6");
    EXPECT_EQ(calls, (std::vector<std::string>{"5"}));
    EXPECT_TRUE(manager.modified());
    EXPECT_EQ(listener.events, (std::vector<std::string>{"group hud", "changed x=5", "changed y=6"}));

    group->remove_updaters(&holder);
    x->set_value("7");
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(group->updater_count("x"), 0u);
    manager.set_modified(false);
}

TEST(PropertyManager, RemovingAGroupClearsItsHoldersAndChildGroups)
{
    props::PropertyManager manager;
    RecordingListener listener;
    manager.add_listener(&listener);
    auto parent = manager.create_group("menu");
    auto child = manager.create_group("menu/button");
    auto other = manager.create_group("other");
    child->add("font", "big");
    parent->link_group(child);
    EXPECT_EQ(parent->find("font")->value(), "big") << "found in the child group";
    EXPECT_EQ(parent->find("none"), nullptr);

    props::PropertyHolder on_parent, on_other;
    on_parent.set_group(parent);
    on_other.set_group(other);
    manager.add_holder(&on_parent);
    manager.add_holder(&on_other);
    std::vector<std::string> calls;
    // "font" belongs to the child group, yet its updater is registered on the parent, so removing
    // the parent must clear it there.
    parent->add_updater(
        "font", &on_parent, boost::shared_ptr<props::PropertyValueUpdaterBase>(new RecordingUpdater(&calls)));

    manager.set_modified(false);
    // Only the parent is named, but the linked child goes with it. Holders of the removed group
    // lose their pointer, while the one on "other" keeps its group.
    manager.remove_group("menu");
    EXPECT_TRUE(manager.modified());
    EXPECT_EQ(on_parent.group(), nullptr);
    EXPECT_EQ(on_other.group(), other);
    EXPECT_EQ(manager.find_group("menu"), nullptr);
    EXPECT_EQ(manager.find_group("menu/button"), nullptr);
    EXPECT_EQ(manager.find_group("other"), other);
    // The test's own pointer keeps the removed group alive, so it can still be asked.
    EXPECT_EQ(parent->updater_count("font"), 0u);
    // The holders are destroyed before the manager, which was given their addresses, so they are
    // taken out first.
    manager.remove_holder(&on_parent);
    manager.remove_holder(&on_other);
    EXPECT_EQ(listener.events.back(), "holder removed");
    manager.set_modified(false);
}

// A manager with a file format of its own.
class TextManager : public props::PropertyManager {
public:
    TextManager() : props::PropertyManager(OwnFormat{}) { }
    // The save has to be started here: once the base destructor runs, virtual calls no longer
    // reach this class's save().
    ~TextManager() override { save_if_modified(); }

protected:
    bool save(const std::string& file_name) override
    {
        write_file(file_name, "<root/>");
        return true;
    }
    void load(const std::string&) override { }
};

TEST(PropertyManager, ManagersOfAnotherFormatAreNeverWrittenByTheBaseWriter)
{
    TestFolder folder;
    std::string path = folder / "properties.xml";
    {
        TextManager manager;
        manager.load_file(path);
        fill(manager);
    }
    EXPECT_EQ(read_file(path), "<root/>");
    write_file(path, "<kept/>");
    {
        // Has neither a save() nor a saving destructor, so it is destroyed while still modified.
        // The base destructor must then leave the file alone instead of writing its own format
        // over it.
        struct Forgetful : props::PropertyManager {
            Forgetful() : props::PropertyManager(OwnFormat{}) { }
            void load(const std::string&) override { }
        } manager;
        manager.load_file(path);
        fill(manager);
    }
    EXPECT_EQ(read_file(path), "<kept/>") << "a derived manager that does not save loses nothing of its file";
}

} // namespace
