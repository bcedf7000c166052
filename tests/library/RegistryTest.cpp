/*
 * Checks how a stream names the factories of its objects, how factories are looked up, and how
 * InternedName gives equal texts one identity. Factories are process-wide: constructing one
 * registers it under its name and destroying it withdraws it. A stream, in contrast, numbers the
 * names it meets from 1 in order of first use, and in the current format index 0 means that a new
 * name follows. Source joins hand-made bytes to a reader, so that damaged and legacy input can be
 * tried.
 */
#include "library/Registry.h"

#include "StreamTestSupport.h"
#include "library/Failure.h"
#include "library/InternedName.h"
#include "library/MemBuf.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace io = tovak::io;
using tovak::test::Bytes;
using tovak::test::Item;
using tovak::test::kItemName;

namespace {

// Writes no body, so its length in the stream is 0, and serves as a second type beside Item.
struct Other : io::Object {
    void write(io::OStream&) const override { }
    void read(io::IStream&) override { }
};
struct Contracted : io::Object {
    void write(io::OStream&) const override { }
    void read(io::IStream&) override { }
};
tovak::Factory<Other> g_other_factory("class tovak::test::Other");
// Registered in contracted form: a lookup of graphics::windows matches it after being shortened to
// g::win.
tovak::Factory<Contracted> g_contracted_factory("class g::win::Contracted");

// A memory stream over hand-made bytes.
struct Source {
    explicit Source(const std::string& bytes, io::Registry* registry = nullptr) : out(&buffer)
    {
        out.write(bytes.data(), bytes.size());
        in = std::make_unique<io::IStream>(&buffer, registry);
    }
    // The order of members matters: out is built over buffer in the initialiser list, and reverse
    // destruction removes both streams before the buffer they use.
    io::MemBuf buffer;
    io::OStream out;
    std::unique_ptr<io::IStream> in;
};

TEST(Registry, FactoriesAreNumberedInTheOrderOfFirstUse)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    Item item;
    Other other;
    out.write_object(&item);
    out.write_object(&other);
    Item second;
    out.write_object(&second);
    // Ids run 2, 3, 4. The first Item and Other each bring index 0 and a name, which become
    // factories 1 and 2, so the second Item needs just index 1 and no name.
    EXPECT_EQ(std::string(buffer.data(), buffer.size()),
        Bytes()
            .i32(2)
            .i32(0)
            .text(kItemName)
            .i32(4)
            .i32(0)
            .i32(3)
            .i32(0)
            .text("class tovak::test::Other")
            .i32(0)
            .i32(4)
            .i32(1)
            .i32(4)
            .i32(0)
            .data);
    io::IStream in(&buffer);
    // Separate declarators are initialised from left to right, so a, b and c match the order of
    // writing.
    std::unique_ptr<io::Object> a(in.read_object()), b(in.read_object()), c(in.read_object());
    EXPECT_NE(dynamic_cast<Item*>(a.get()), nullptr);
    EXPECT_NE(dynamic_cast<Other*>(b.get()), nullptr);
    EXPECT_NE(dynamic_cast<Item*>(c.get()), nullptr);
}

TEST(Registry, FactoryNamesAndIndicesAreChecked)
{
    struct Case {
        const char* label;
        std::string bytes;
        bool legacy;
        const char* failure; // part of the failure text, or null when the read succeeds
    };
    // In the first case the long name belongs to no factory here, yet reading raises nothing, and
    // the closing 0 is a null object for the second read. In the next, one name has been read, so
    // index 1 is the highest valid one and 2 is refused. The legacy format does not accept index 0
    // as the sign of a new name.
    const Case cases[] = {
        {"name of 4096 characters", Bytes().i32(2).i32(0).text(std::string(4096, 'n')).i32(0).i32(0).data, false,
            nullptr},
        {"index past the names read",
            Bytes().i32(2).i32(0).text(kItemName).i32(4).i32(1).i32(3).i32(2).i32(4).i32(1).data, false,
            "Invalid factory id (2) while loading object. There are 1 factories loaded at this time."},
        {"legacy index 0", Bytes().i32(2).i32(0).i32(0).data, true,
            "Invalid factory id (0) while loading object. There are 0 factories loaded at this time."},
        {"legacy negative name length", Bytes().i32(2).i32(-3).data, true, "Invalid factory name length (-3)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Declared before source so that it outlives the stream that uses it.
        io::Registry1 legacy;
        Source source(c.bytes, c.legacy ? &legacy : nullptr);
        if (c.legacy)
            source.in->flags(0);
        source.in->exceptions(io::state_bad | io::state_fail);
        std::string failure;
        try {
            // Two reads are needed because the index case fails at its second object. Deleting a
            // null result does nothing.
            delete source.in->read_object();
            delete source.in->read_object();
        } catch (const io::Failure& e) {
            failure = e.what();
        }
        if (c.failure) {
            EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
        } else {
            EXPECT_EQ(failure, "");
        }
    }
}

TEST(Factory, LookupsContractNamespacesAndFollowRegistrationOrder)
{
    EXPECT_EQ(tovak::find_factory(kItemName), tovak::find_factory(kItemName));
    EXPECT_EQ(tovak::find_factory("class graphics::windows::Contracted"), &g_contracted_factory);
    EXPECT_EQ(tovak::find_factory("class tovak::test::Missing"), nullptr);
    EXPECT_EQ(tovak::find_factory("class windows::Missing"), nullptr);

    // The earliest registration still present wins: removing second changes nothing, and removing
    // first then leaves third.
    auto* first = new tovak::Factory<Other>("class tovak::test::Twice");
    auto* second = new tovak::Factory<Other>("class tovak::test::Twice");
    auto* third = new tovak::Factory<Other>("class tovak::test::Twice");
    EXPECT_EQ(tovak::find_factory("class tovak::test::Twice"), first);
    delete second;
    EXPECT_EQ(tovak::find_factory("class tovak::test::Twice"), first);
    delete first;
    EXPECT_EQ(tovak::find_factory("class tovak::test::Twice"), third);
    delete third;
    EXPECT_EQ(tovak::find_factory("class tovak::test::Twice"), nullptr);

    EXPECT_STREQ(tovak::factory_name_of(typeid(Item)), kItemName);
    EXPECT_STREQ(tovak::FactoryExc("Gadget").what(), "Factory<Gadget> not found");
    EXPECT_THROW(tovak::throw_factory_exception("Gadget"), tovak::FactoryExc);
    tovak::RefsIoFactory<Item> refs(nullptr);
    EXPECT_THROW(refs.uninitialized_copy(nullptr, nullptr), tovak::FactoryExc);

    // Copy-construction into given storage.
    Item source(12);
    // allocate gives raw storage with no object in it, so it is released without running a
    // destructor.
    void* storage = g_other_factory.allocate();
    ::operator delete(storage);
    tovak::AbstractFactory* items = tovak::find_factory(kItemName);
    void* raw = items->allocate();
    // The source goes in as its io::Object base and the result is taken back as that same base;
    // dynamic_cast then recovers the Item.
    auto* copy = static_cast<io::Object*>(items->uninitialized_copy(raw, static_cast<io::Object*>(&source)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(dynamic_cast<Item*>(copy)->value, 12);
    items->destroy(copy);
}

TEST(Registry, EmptyFactoryNamesCannotBeWritten)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    Item item;
    try {
        out.write_object(&item, "");
        ADD_FAILURE() << "no exception";
    } catch (const tovak::Exception& e) {
        EXPECT_STREQ(e.what(), "Invalid attempt to store empty factory name.");
    }
}

TEST(InternedName, EqualTextsShareOneIdentity)
{
    tovak::InternedName a("Profile"), b(std::string("Profile")), c("Other"), empty, blank("");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.pointer(), b.pointer());
    EXPECT_NE(a, c);
    EXPECT_EQ(empty, blank);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(a.str(), "Profile");
    // The order between different names is left open; exactly one of the two comparisons must
    // hold.
    EXPECT_NE(a < c, c < a);
    std::unordered_set<tovak::InternedName> set{a, b, c};
    EXPECT_EQ(set.size(), 2u);
}

} // namespace
