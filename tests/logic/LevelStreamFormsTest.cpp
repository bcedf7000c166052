/*
 * Pins the stored bytes of windows, planes, requirement lists and task lists, and checks that they
 * read back and that damaged data is caught. Expected streams are put together by hand with Bytes,
 * and real ones come from stored. Each damaged stream is read twice: read_back looks at the stream
 * state with exceptions off, and raises looks for the Failure thrown under the usual mask. The cut
 * test runs over the table from forms, so a new form needs an entry there to be covered.
 */
#include "library/Failure.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "library/RefsIo.h"
#include "logic/NecessaryObjectsTitles.h"
#include "logic/Planes.h"
#include "logic/TasksListTitles.h"
#include "logic/Windows.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

using namespace tovak::brakken::logic;
using tovak::io::IStream;
using tovak::io::OStream;

namespace {

// Written into the stream before the first plane, so renaming the class changes the stored bytes.
const std::string kPlaneClass = "class tovak::brakken::logic::Plane";

// Little-endian bytes as the object streams store them.
struct Bytes {
    std::string data;
    Bytes& u8(uint8_t value)
    {
        data += static_cast<char>(value);
        return *this;
    }
    // Takes 64 bits so that negative numbers, sizes and raw float bits all fit, then keeps the low
    // 32. For example, -2 becomes FE FF FF FF.
    Bytes& i32(int64_t value)
    {
        const uint32_t v = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            data += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& f32(float value)
    {
        // Copies the bit pattern instead of converting the value: 400 is 0x43C80000, stored as 00
        // 00 C8 43.
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return i32(bits);
    }
    Bytes& text(const std::string& bytes)
    {
        // The length goes first and no terminator follows, so an empty text is four zero bytes.
        i32(static_cast<int64_t>(bytes.size()));
        data += bytes;
        return *this;
    }
    // A stored window or plane body: version, position, size.
    Bytes& box(float x, float y, float width, float height) { return u8(0).f32(x).f32(y).f32(width).f32(height); }
};

std::string stored(const std::function<void(OStream&)>& write)
{
    std::stringbuf buffer;
    OStream out(&buffer);
    write(out);
    EXPECT_TRUE(out.good());
    return buffer.str();
}

// Reads the bytes with no failure raised; whether the stream stayed good.
bool read_back(const std::string& data, const std::function<void(IStream&)>& read)
{
    std::stringbuf buffer(data);
    IStream in(&buffer);
    // Must come before the read, since a stream raises on failure under its usual mask.
    in.exceptions(0);
    read(in);
    return in.good();
}

// Whether reading the bytes under the usual exception mask raises the stream's failure.
bool raises(const std::string& data, const std::function<void(IStream&)>& read)
{
    std::stringbuf buffer(data);
    IStream in(&buffer);
    try {
        read(in);
    } catch (const tovak::io::Failure&) {
        return true;
    }
    return false;
}

Windows two_windows()
{
    Windows windows;
    windows.push_back(Window({0, 0}, {400, 600}));
    windows.push_back(Window({400, 0}, {400, 600}));
    return windows;
}

boost::shared_ptr<Plane> plane(float x, float width)
{
    return boost::make_shared<Plane>(tovak::math::Point2<float>{x, 0}, tovak::math::Vector2<float>{width, 600});
}

TasksListTitles progressed_tasks()
{
    // Three titles with an output group of 2, so one task stays unshown and the list has a drawn
    // choice worth saving.
    TasksListTitles tasks;
    tasks.m_titles = {"cup", "key", "cup"};
    tasks.m_output_group = 2;
    tasks.shown_tasks(); // shows two of the three
    tasks.set_necessary_action({"open", "chest"});
    return tasks;
}

TEST(LevelStreamForms, WindowsAndPlanesAreStoredInTheirExactBytes)
{
    EXPECT_EQ(stored([](OStream& out) { two_windows().write(out); }),
        Bytes().u8(0).i32(2).box(0, 0, 400, 600).box(400, 0, 400, 600).data);

    // A plane held twice is written once; the second mention names it and its count block.
    Planes planes;
    planes.push_back(plane(-400, 1600));
    planes.push_back(plane(-200, 1200));
    planes.push_back(planes.front());
    // The planes get the numbers 2 and 4 and their count blocks 3 and 5, so the repeated plane is
    // stored as just 2 and 3. A type number of 0 is followed by its name; later the plane class is
    // 1 and "long" is 2. The 17 is the size of a plane body: one version byte and four floats of 4
    // bytes.
    const std::string bytes = stored([&](OStream& out) { planes.write(out); });
    EXPECT_EQ(bytes,
        Bytes()
            .u8(0)
            .i32(3)
            .i32(2)
            .i32(0)
            .text(kPlaneClass)
            .i32(17)
            .box(-400, 0, 1600, 600)
            .i32(3)
            .i32(0)
            .text("long")
            .i32(4)
            .i32(0)
            .i32(4)
            .i32(1)
            .i32(17)
            .box(-200, 0, 1200, 600)
            .i32(5)
            .i32(2)
            .i32(4)
            .i32(0)
            .i32(2)
            .i32(3)
            .data);

    Planes read;
    ASSERT_TRUE(read_back(bytes, [&](IStream& in) { EXPECT_TRUE(read.read(in)); }));
    ASSERT_EQ(read.size(), 3u);
    // Compares pointers: the first and third entries must share one plane again, not hold equal
    // copies.
    EXPECT_EQ(read[0], read[2]);
    EXPECT_EQ(read[1]->m_position, (tovak::math::Point2<float>{-200, 0}));
    EXPECT_EQ(read[1]->m_dimensions, (tovak::math::Vector2<float>{1200, 600}));
}

TEST(LevelStreamForms, RequirementAndTasksListsAreStoredInTheirExactBytes)
{
    NecessaryObjectsTitles objects;
    objects.m_num = 3;
    objects.m_output_group = 2;
    objects.m_titles = {"cup", "key"};
    EXPECT_EQ(stored([&](OStream& out) { objects.write(out); }),
        Bytes().u8(0).i32(3).i32(2).u8(0).i32(2).text("cup").text("key").data);

    TasksListTitles tasks = progressed_tasks();
    // Which two tasks are shown is up to the draw, so the expected bytes are built from the list's
    // own answer.
    const std::set<int32_t> shown = tasks.shown_tasks();
    ASSERT_EQ(shown.size(), 2u);
    Bytes expected;
    expected.u8(0).u8(0).i32(2).i32(2);
    for (int32_t index : shown)
        expected.i32(index);
    // The zero after the shown indices is the number of done tasks. The action takes three texts,
    // here "open", "chest" and an empty one, and the titles come last.
    expected.i32(0).u8(0).u8(0).text("open").text("chest").text("").i32(3).text("cup").text("key").text("cup");
    EXPECT_EQ(stored([&](OStream& out) { tasks.write(out); }), expected.data);
}

// Each form read back through a shared reference of its base, as a running game's save holds it:
// the stored class name makes the right list again, with everything it held.
TEST(LevelStreamForms, ListsReadBackAsTheirClassThroughTheirBase)
{
    auto objects = boost::make_shared<NecessaryObjectsTitles>();
    objects->m_num = 4;
    objects->m_output_group = 1;
    objects->m_titles = {"cup", "", "key"};
    auto tasks = boost::make_shared<TasksListTitles>(progressed_tasks());
    const std::string bytes = stored([&](OStream& out) {
        // Converted to the base pointer first, so the class name has to come from the object
        // itself and not from the pointer's type.
        tovak::io::write_shared(out, boost::shared_ptr<NecessaryObjects>(objects));
        tovak::io::write_shared(out, boost::shared_ptr<TasksList>(tasks));
    });
    for (const char* name :
        {"class tovak::brakken::logic::NecessaryObjectsTitles", "class tovak::brakken::logic::TasksListTitles"})
        EXPECT_NE(bytes.find(name), std::string::npos) << name;

    boost::shared_ptr<NecessaryObjects> read_objects;
    boost::shared_ptr<TasksList> read_tasks;
    ASSERT_TRUE(read_back(bytes, [&](IStream& in) {
        tovak::io::read_shared(in, read_objects);
        tovak::io::read_shared(in, read_tasks);
    }));
    // The cast succeeds only if the reader made the derived class again.
    auto* titles = dynamic_cast<NecessaryObjectsTitles*>(read_objects.get());
    ASSERT_TRUE(titles);
    EXPECT_EQ(titles->m_num, 4u);
    EXPECT_EQ(titles->m_output_group, 1u);
    EXPECT_EQ(titles->m_titles, objects->m_titles);

    auto* list = dynamic_cast<TasksListTitles*>(read_tasks.get());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->m_titles, tasks->m_titles);
    EXPECT_EQ(list->necessary_action().dyn_obj_id, "chest");
    // The shown tasks come back as they were, with no new draw.
    EXPECT_EQ(list->shown_tasks(), tasks->shown_tasks());
    // Comparing the bytes also covers stored fields that are not checked one by one above.
    EXPECT_EQ(stored([&](OStream& out) { list->write(out); }), stored([&](OStream& out) { tasks->write(out); }));
}

// Reads a fresh record of that kind.
template <class Record>
void read_fresh(IStream& in)
{
    // A new record for each call, so nothing left by an earlier cut read can affect the next one.
    Record record;
    record.read(in);
}

// A writer and a reader for the same kind of record; the name appears only in failure messages.
struct Form {
    const char* name;
    std::function<void(OStream&)> write;
    std::function<void(IStream&)> read;
};

std::vector<Form> forms()
{
    Planes planes;
    planes.push_back(plane(-400, 1600));
    planes.push_back(plane(0, 800));
    NecessaryObjectsTitles objects;
    objects.m_titles = {"cup", "key"};
    const TasksListTitles tasks = progressed_tasks();
    // The lambdas capture copies because they run after this function has returned and its locals
    // are gone.
    return {
        {"windows", [](OStream& out) { two_windows().write(out); }, read_fresh<Windows>},
        {"planes", [planes](OStream& out) { planes.write(out); }, read_fresh<Planes>},
        {"requirements", [objects](OStream& out) { objects.write(out); }, read_fresh<NecessaryObjectsTitles>},
        {"tasks", [tasks](OStream& out) { tasks.write(out); }, read_fresh<TasksListTitles>},
    };
}

TEST(LevelStreamForms, EveryCutFailsTheStream)
{
    for (const Form& form : forms()) {
        const std::string whole = stored(form.write);
        // The whole form must read well first; otherwise the failures below would prove nothing
        // about the cut.
        ASSERT_TRUE(read_back(whole, form.read)) << form.name;
        // Tries each shorter length, from an empty stream to one byte missing, so the end of every
        // field is crossed.
        for (size_t length = 0; length < whole.size(); ++length) {
            const std::string cut = whole.substr(0, length);
            EXPECT_FALSE(read_back(cut, form.read)) << form.name << " cut at " << length;
            EXPECT_TRUE(raises(cut, form.read)) << form.name << " cut at " << length;
        }
    }
}

TEST(LevelStreamForms, DamagedValuesFailTheStreamOrAreDropped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const auto read_windows = read_fresh<Windows>;
    const auto read_planes = read_fresh<Planes>;
    // Adds one plane of the given width to a prefix that already holds the version and the count.
    // The prefix is taken by value and the result returned as a copy, so the caller's bytes stay
    // as they were.
    const auto plane_reference = [](Bytes bytes, float width) {
        return bytes.i32(2)
            .i32(0)
            .text(kPlaneClass)
            .i32(17)
            .box(0, 0, width, 600)
            .i32(3)
            .i32(0)
            .text("long")
            .i32(4)
            .i32(0);
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::function<void(IStream&)> read;
    };
    // The counts promise more than the data holds or the values cannot be used: a NaN position, an
    // infinite width, a null reference, and an object of an unrelated class. The last one is well
    // formed in itself, so it is the type that has to be refused.
    const Case cases[] = {
        {"a window that is not a number", Bytes().u8(0).i32(1).box(0, nan, 800, 600).data, read_windows},
        {"more windows than bytes", Bytes().u8(0).i32(0x7FFFFFF0).box(0, 0, 800, 600).data, read_windows},
        {"a missing plane", Bytes().u8(0).i32(1).i32(0).i32(0).data, read_planes},
        {"an endless plane", plane_reference(Bytes().u8(0).i32(1), infinity).data, read_planes},
        {"a list in place of a plane", stored([](OStream& out) {
             out.put8(0);
             out.put32(1);
             tovak::io::write_shared(out, boost::make_shared<TasksListTitles>());
         }),
            read_planes},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(read_back(c.bytes, c.read)) << c.what;
        EXPECT_TRUE(raises(c.bytes, c.read)) << c.what;
    }

    // The escape -2 before the real count.
    Planes planes;
    // The width of 800 is finite here, so the same plane layout that failed above is accepted.
    ASSERT_TRUE(read_back(
        plane_reference(Bytes().u8(0).i32(-2).i32(1), 800).data, [&](IStream& in) { EXPECT_TRUE(planes.read(in)); }));
    EXPECT_EQ(planes.size(), 1u);

    // Task indices past the titles, or done and shown at once, are dropped.
    Bytes tasks;
    // Output group 2, shown tasks 0 and 5, done task 0, then two titles. Index 5 is past the
    // titles and 0 is already done, so no task stays shown. The titles are stored last, so the
    // indices can be checked against them only after the rest is read.
    tasks.u8(0).u8(0).i32(2).i32(2).i32(0).i32(5).i32(1).i32(0).u8(0).u8(0).text("").text("").text("");
    tasks.i32(2).text("cup").text("key");
    TasksListTitles read;
    ASSERT_TRUE(read_back(tasks.data, [&](IStream& in) { read.read(in); }));
    EXPECT_TRUE(read.shown_tasks().empty());
    EXPECT_TRUE(read.is_task_done(0));
    // Two titles less the one done leaves 1.
    EXPECT_EQ(read.open_tasks(), 1);
}

} // namespace
