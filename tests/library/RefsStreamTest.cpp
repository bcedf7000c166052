/*
 * Checks that counted references, shared pointers and weak pointers keep their sharing when they
 * pass through a binary stream, after one test of the counting itself. The bytes come from an
 * OStream or are built by hand, go into a MemBuf, and an IStream turns them back into pointers or
 * raises a Failure. The hand-built strings show the format: an object id, then on first appearance
 * a factory index, a name if that index is 0, the body length and the body. Counted::alive is
 * shared by the tests, so it is compared with a value taken beforehand.
 */
#include "StreamTestSupport.h"
#include "library/Allocator.h"
#include "library/Failure.h"
#include "library/MemBuf.h"
#include "library/RefsIo.h"
#include "library/StreamValues.h"

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <map>
#include <vector>

namespace io = tovak::io;
using tovak::Refs;
using tovak::test::Bytes;
using tovak::test::Counted;
using tovak::test::Item;
using tovak::test::kItemName;

namespace {

// The size is passed along because the stored numbers contain zero bytes, which would end a plain
// C string early.
std::string contents(const io::MemBuf& buffer) { return std::string(buffer.data(), buffer.size()); }

TEST(Refs, CountsReferencesAndDeletesWithTheLast)
{
    int alive = Counted::alive;
    {
        Refs<Item> a(new Item(1));
        EXPECT_EQ(a.use_count(), 1);
        Refs<Item> b = a;
        EXPECT_EQ(a.use_count(), 2);
        // Strong references are included in the weak count, so both counts read 2 here.
        EXPECT_EQ(a.refs()->m_weak_count, 2);
        a.release();
        EXPECT_FALSE(a);
        EXPECT_EQ(b.use_count(), 1);
        EXPECT_EQ(Counted::alive, alive + 1);
        // The count is 1 at this point, so a reset that let go of the old object before taking the
        // new one would delete the Item it is about to hold.
        b.reset(b.get(), b.refs());
        EXPECT_EQ(b.use_count(), 1) << "resetting to the same object changes nothing";
    }
    EXPECT_EQ(Counted::alive, alive);
}

TEST(RefsStream, TwoReferencesAreOneObjectAndOneCountBlock)
{
    io::MemBuf buffer;
    {
        Refs<Item> a(new Item(7));
        Refs<Item> b = a;
        Refs<Item> empty;
        io::OStream out(&buffer);
        io::write_refs(out, a);
        io::write_refs(out, b);
        io::write_refs(out, empty);
        EXPECT_EQ(a.use_count(), 2) << "the use count is put back after writing";
    }
    // Id 2 is the Item: index 0 announces a new name, 4 is the body length and 7 the value. Id 3
    // is the count block under the name "long", whose count is stored as 0. The second reference
    // shrinks to the ids 2 and 3, and the empty one to 0 and 0.
    EXPECT_EQ(contents(buffer),
        Bytes()
            .i32(2)
            .i32(0)
            .text(kItemName)
            .i32(4)
            .i32(7)
            .i32(3)
            .i32(0)
            .text("long")
            .i32(4)
            .i32(0)
            .i32(2)
            .i32(3)
            .i32(0)
            .i32(0)
            .data);
    // Taken after the writing scope has closed, so the original Item is already gone and only
    // objects made by the reader show up as a difference.
    int alive = Counted::alive;
    {
        io::IStream in(&buffer);
        Refs<Item> a, b, empty;
        io::read_refs(in, a);
        io::read_refs(in, b);
        io::read_refs(in, empty);
        ASSERT_TRUE(a);
        EXPECT_EQ(a.get(), b.get());
        // Equal object pointers are not enough: two count blocks over one Item would each reach
        // zero and delete it twice.
        EXPECT_EQ(a.refs(), b.refs());
        EXPECT_EQ(a.use_count(), 2);
        EXPECT_EQ(a->value, 7);
        EXPECT_FALSE(empty);
        EXPECT_EQ(empty.refs(), nullptr);
        EXPECT_EQ(Counted::alive, alive + 1);
    }
    EXPECT_EQ(Counted::alive, alive) << "the last reference deleted the object";
}

TEST(RefsStream, StoredUseCountIsIgnored)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    // The last number puts -50 where the writer would store 0. The reader counts the references it
    // makes itself, so a single reference still gives 1 for both counts.
    std::string bytes
        = Bytes().i32(2).i32(0).text(kItemName).i32(4).i32(7).i32(3).i32(0).text("long").i32(4).i32(-50).data;
    out.write(bytes.data(), bytes.size());
    io::IStream in(&buffer);
    Refs<Item> refs;
    io::read_refs(in, refs);
    ASSERT_TRUE(refs);
    EXPECT_EQ(refs.use_count(), 1);
    EXPECT_EQ(refs.refs()->m_weak_count, 1);
}

TEST(RefsStream, MismatchedCountBlocksAreRefused)
{
    // The second reference names the known object with a new count block.
    io::MemBuf buffer;
    io::OStream out(&buffer);
    // The second reference begins at the last 2. It repeats the Item's id, then gives the unused
    // id 4 with factory index 2, the second name met ("long"), a length of 4 and a count of 0.
    std::string bytes = Bytes()
                            .i32(2)
                            .i32(0)
                            .text(kItemName)
                            .i32(4)
                            .i32(7)
                            .i32(3)
                            .i32(0)
                            .text("long")
                            .i32(4)
                            .i32(0)
                            .i32(2)
                            .i32(4)
                            .i32(2)
                            .i32(4)
                            .i32(0)
                            .data;
    out.write(bytes.data(), bytes.size());
    int alive = Counted::alive;
    {
        io::IStream in(&buffer);
        Refs<Item> a, b;
        io::read_refs(in, a);
        // The target must stay empty after the refusal: with a count block of its own, b would
        // delete the Item that a still holds.
        EXPECT_THROW(io::read_refs(in, b), io::Failure);
        EXPECT_FALSE(b);
    }
    EXPECT_EQ(Counted::alive, alive);
}

TEST(RefsStream, BackReferencesOfTheWrongKindAreRefused)
{
    // Objects and shared blocks share one identity space; a damaged file may name one for the other.
    const std::string item_and_block
        = Bytes().i32(2).i32(0).text(kItemName).i32(4).i32(7).i32(3).i32(0).text("long").i32(4).i32(0).data;
    struct Case {
        const char* label;
        std::string bytes;
        int kind; // 0: two counted references; 1: a plain block, then a counted reference; 2: a counted reference, then
                  // a shared pointer
        const char* failure;
    };
    // After item_and_block the Item has id 2 and its count block id 3, so a matching second
    // reference would be 2 and 3. The pairs 3, 3 and 2, 2 each get one id wrong. In the third case
    // id 2 is a plain "long" block read by itself, which the Item with id 3 then names as its
    // count block. The last case has the right ids but asks for a shared pointer to an object
    // already owned through counted references.
    const Case cases[] = {
        {"object names the count block", Bytes().raw(item_and_block).i32(3).i32(3).data, 0,
            "Object reference names a shared block."},
        {"count block names the object", Bytes().raw(item_and_block).i32(2).i32(2).data, 0,
            "Shared block reference names another kind of block."},
        {"count block names a plain block",
            Bytes().i32(2).i32(0).text("long").i32(4).i32(0).i32(3).i32(0).text(kItemName).i32(4).i32(7).i32(2).data, 1,
            "Shared block reference names another kind of block."},
        {"shared pointer to a counted object", Bytes().raw(item_and_block).i32(2).i32(3).data, 2,
            "Shared pointer to an object held by counted references."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        io::MemBuf buffer;
        io::OStream out(&buffer);
        out.write(c.bytes.data(), c.bytes.size());
        int alive = Counted::alive;
        {
            io::IStream in(&buffer);
            Refs<Item> first, second;
            boost::shared_ptr<Item> shared;
            void* plain = nullptr;
            std::string failure;
            // If nothing is thrown, failure stays empty and the search for the expected text
            // fails, so an accepted bad reference is reported too.
            try {
                if (c.kind == 1) {
                    plain = in.read_raw_object();
                } else {
                    io::read_refs(in, first);
                }
                if (c.kind == 2) {
                    io::read_shared(in, shared);
                } else {
                    io::read_refs(in, second);
                }
            } catch (const io::Failure& e) {
                failure = e.what();
            }
            EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
            EXPECT_FALSE(second);
            EXPECT_FALSE(shared);
            // The caller owns a block from read_raw_object and returns it through the Allocator.
            // For kinds 0 and 2 the pointer is still null here.
            tovak::Allocator::free_block(plain);
        }
        // In the plain block case the Item's body comes before the bad id, so an Item made for the
        // refused reference must be gone by now as well.
        EXPECT_EQ(Counted::alive, alive);
    }
}

TEST(SharedStream, CopiesOfASharedPointerComeBackAsOneObject)
{
    io::MemBuf buffer;
    {
        boost::shared_ptr<Item> shared(new Item(4));
        boost::shared_ptr<Item> copy = shared;
        io::OStream out(&buffer);
        io::write_shared(out, shared);
        io::write_shared(out, copy);
        io::write_shared(out, boost::shared_ptr<Item>());
    }
    // Shared pointers use the same layout as counted references: the object, a "long" block stored
    // as 0, and then just the two ids for the copy.
    EXPECT_EQ(contents(buffer),
        Bytes()
            .i32(2)
            .i32(0)
            .text(kItemName)
            .i32(4)
            .i32(4)
            .i32(3)
            .i32(0)
            .text("long")
            .i32(4)
            .i32(0)
            .i32(2)
            .i32(3)
            .i32(0)
            .i32(0)
            .data);
    int alive = Counted::alive;
    // Declared outside the reader's scope so that the count can be watched falling from 3 to 2
    // when the stream and its registry go away.
    boost::shared_ptr<Item> a, b, none;
    {
        io::IStream in(&buffer);
        io::read_shared(in, a);
        io::read_shared(in, b);
        io::read_shared(in, none);
        ASSERT_TRUE(a);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a->value, 4);
        EXPECT_FALSE(none);
        EXPECT_EQ(a.use_count(), 3) << "the stream's registry holds its own copy";
    }
    EXPECT_EQ(a.use_count(), 2);
    a.reset();
    b.reset();
    EXPECT_EQ(Counted::alive, alive);
}

TEST(SharedStream, WeakPointersLiveAsLongAsTheStream)
{
    io::MemBuf buffer;
    {
        boost::shared_ptr<Item> shared(new Item(9));
        io::OStream out(&buffer);
        // The weak pointer is written first, so the object's full body goes out with it and the
        // shared pointer that follows can refer back.
        io::write_weak(out, boost::weak_ptr<Item>(shared));
        io::write_shared(out, shared);
    }
    boost::weak_ptr<Item> weak_only;
    {
        io::IStream in(&buffer);
        io::read_weak(in, weak_only);
        EXPECT_FALSE(weak_only.expired()) << "kept alive by the stream";
    }
    // No shared pointer took the object over, so it died with the stream.
    EXPECT_TRUE(weak_only.expired());

    boost::weak_ptr<Item> weak;
    boost::shared_ptr<Item> owner;
    // The first reader consumed the weak pointer's record. A new stream knows none of its ids, so
    // reading has to start again from the full body at position 0.
    buffer.pubseekpos(0, std::ios_base::in);
    {
        io::IStream in(&buffer);
        io::read_weak(in, weak);
        // Reading the owner while the stream still holds the object is what lets it outlive the
        // stream.
        io::read_shared(in, owner);
    }
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(weak.lock(), owner);
}

TEST(SharedStream, ContainersOfSharedObjectsKeepTheSharing)
{
    io::MemBuf buffer;
    {
        boost::shared_ptr<Item> shared(new Item(3));
        std::vector<boost::shared_ptr<Item>> list{shared, boost::shared_ptr<Item>(new Item(4)), shared};
        std::map<std::string, std::vector<int32_t>> nested{{"a", {1, 2}}, {"b", {}}};
        io::OStream out(&buffer);
        out << list << nested << "text";
    }
    std::vector<boost::shared_ptr<Item>> list;
    std::map<std::string, std::vector<int32_t>> nested;
    std::string text;
    io::IStream in(&buffer);
    in >> list >> nested >> text;
    ASSERT_EQ(list.size(), 3u);
    // Elements 0 and 2 were written from one pointer, so they must come back as one object and not
    // as two equal copies.
    EXPECT_EQ(list[0], list[2]);
    EXPECT_NE(list[0], list[1]);
    EXPECT_EQ(list[1]->value, 4);
    EXPECT_EQ(nested["a"], (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(text, "text");
    EXPECT_TRUE(in.good());
}

} // namespace
