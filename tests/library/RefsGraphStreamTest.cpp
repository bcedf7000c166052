// Graphs whose references point back to objects still being written: cycles of counted
// references, objects referring to themselves, children pointing back to their parent. And the
// damaged streams that must never hand out an object already released.
#include "StreamTestSupport.h"
#include "TestFolder.h"
#include "library/Failure.h"
#include "library/FileStreams.h"
#include "library/MemBuf.h"
#include "library/RefsIo.h"
#include "library/StreamValues.h"

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace io = tovak::io;
using tovak::Refs;
using tovak::test::Bytes;
using tovak::test::Counted;
using tovak::test::Item;
using tovak::test::kItemName;

namespace {

// A value and a counted reference to the next ring (possibly back to an earlier one, or itself).
struct Ring : io::Object, Counted {
    int32_t id = 0;
    Refs<Ring> next;
    void write(io::OStream& s) const override
    {
        s.put32(id);
        io::write_refs(s, next);
    }
    void read(io::IStream& s) override
    {
        s.get32(id);
        io::read_refs(s, next);
    }
};
tovak::Factory<Ring> g_ring_factory("class tovak::test::Ring");

struct Parent;

// Owned by its parent; points back to it with a weak pointer.
struct Child : io::Object, Counted {
    int32_t id = 0;
    boost::weak_ptr<Parent> parent;
    void write(io::OStream& s) const override;
    void read(io::IStream& s) override;
};
tovak::Factory<Child> g_child_factory("class tovak::test::Child");

struct Parent : io::Object, Counted {
    int32_t id = 0;
    boost::shared_ptr<Child> child;
    void write(io::OStream& s) const override
    {
        s.put32(id);
        io::write_shared(s, child);
    }
    void read(io::IStream& s) override
    {
        s.get32(id);
        io::read_shared(s, child);
    }
};
tovak::Factory<Parent> g_parent_factory("class tovak::test::Parent");

void Child::write(io::OStream& s) const
{
    s.put32(id);
    io::write_weak(s, parent);
}
void Child::read(io::IStream& s)
{
    s.get32(id);
    io::read_weak(s, parent);
}

// Holds a counted reference to an item; its reader fails with an error of its own after reading it.
struct Faulty : io::Object, Counted {
    Refs<Item> item;
    void write(io::OStream& s) const override { io::write_refs(s, item); }
    void read(io::IStream& s) override
    {
        io::read_refs(s, item);
        throw std::runtime_error("the record makes no sense");
    }
};
tovak::Factory<Faulty> g_faulty_factory("class tovak::test::Faulty");

TEST(RefsGraphStream, ACycleOfCountedReferencesComesBackWithItsCounts)
{
    io::MemBuf buffer;
    const int alive = Counted::alive;
    {
        Refs<Ring> x(new Ring);
        Refs<Ring> y(new Ring);
        x->id = 1;
        y->id = 2;
        x->next = y;
        y->next = x;
        io::OStream out(&buffer);
        io::write_refs(out, x);
        EXPECT_TRUE(out.good());
        x->next.release(); // break the cycle
    }
    ASSERT_EQ(Counted::alive, alive);
    {
        io::IStream in(&buffer);
        Refs<Ring> x;
        io::read_refs(in, x);
        ASSERT_TRUE(x && x->next);
        EXPECT_EQ(x->id, 1);
        EXPECT_EQ(x->next->id, 2);
        EXPECT_EQ(x->next->next.get(), x.get());
        EXPECT_EQ(x->next->next.refs(), x.refs()) << "one count block per object";
        EXPECT_EQ(x.use_count(), 2);
        EXPECT_EQ(x->next.use_count(), 1);
        EXPECT_EQ(Counted::alive, alive + 2);
        x->next.release();
    }
    EXPECT_EQ(Counted::alive, alive);
}

TEST(RefsGraphStream, AnObjectHoldingACountedReferenceToItselfComesBack)
{
    io::MemBuf buffer;
    const int alive = Counted::alive;
    {
        Refs<Ring> x(new Ring);
        x->id = 5;
        x->next = x;
        io::OStream out(&buffer);
        io::write_refs(out, x);
        io::write_refs(out, x);
        x->next.release();
    }
    {
        io::IStream in(&buffer);
        Refs<Ring> x, again;
        io::read_refs(in, x);
        io::read_refs(in, again);
        ASSERT_TRUE(x);
        EXPECT_EQ(x->id, 5);
        EXPECT_EQ(x->next.get(), x.get());
        EXPECT_EQ(again.get(), x.get());
        EXPECT_EQ(x.use_count(), 3);
        EXPECT_EQ(x.refs()->m_weak_count, 3);
        x->next.release();
    }
    EXPECT_EQ(Counted::alive, alive);
}

TEST(RefsGraphStream, AChildsWeakPointerBackToItsSharedParentComesBack)
{
    io::MemBuf buffer;
    const int alive = Counted::alive;
    {
        auto parent = boost::shared_ptr<Parent>(new Parent);
        parent->id = 7;
        parent->child.reset(new Child);
        parent->child->id = 8;
        parent->child->parent = parent;
        io::OStream out(&buffer);
        io::write_shared(out, parent);
        io::write_shared(out, parent->child);
        EXPECT_TRUE(out.good());
    }
    ASSERT_EQ(Counted::alive, alive);
    boost::shared_ptr<Parent> parent;
    boost::shared_ptr<Child> child;
    {
        io::IStream in(&buffer);
        io::read_shared(in, parent);
        io::read_shared(in, child);
        EXPECT_TRUE(in.good());
    }
    ASSERT_TRUE(parent && parent->child);
    EXPECT_EQ(parent->id, 7);
    EXPECT_EQ(child, parent->child);
    EXPECT_EQ(child->id, 8);
    EXPECT_EQ(child->parent.lock(), parent);
    EXPECT_EQ(parent.use_count(), 1) << "the child's pointer is weak";
    EXPECT_EQ(child.use_count(), 2);
    child.reset();
    parent.reset();
    EXPECT_EQ(Counted::alive, alive);
}

// Damaged streams whose count blocks would make one object owned twice are refused, and nothing
// is deleted twice.
TEST(RefsGraphStream, CountBlocksThatWouldOwnAnObjectTwiceAreRefused)
{
    // A parent whose child's pointer back made its count block, then a second new block for it
    // where the stream names the first.
    std::string parent_with_two_blocks;
    {
        io::MemBuf buffer;
        auto parent = boost::shared_ptr<Parent>(new Parent);
        parent->child.reset(new Child);
        parent->child->parent = parent;
        io::OStream out(&buffer);
        io::write_shared(out, parent);
        parent->child.reset();
        parent_with_two_blocks
            = std::string(buffer.data(), buffer.size() - 4) + Bytes().i32(99).i32(3).i32(4).i32(0).data;
    }
    struct Case {
        const char* label;
        std::string bytes;
        bool plain_first; // an item first read by a plain object reference
    };
    const Case cases[] = {
        {"second block for a parent", parent_with_two_blocks, false},
        {"block for a plainly held object",
            Bytes().i32(2).i32(0).text(kItemName).i32(4).i32(7).i32(2).i32(3).i32(0).text("long").i32(4).i32(0).data,
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        io::MemBuf buffer;
        io::OStream out(&buffer);
        out.write(c.bytes.data(), c.bytes.size());
        const int alive = Counted::alive;
        {
            io::IStream in(&buffer);
            io::Object* plain = nullptr;
            boost::shared_ptr<Parent> parent;
            Refs<Item> item;
            std::string failure;
            try {
                if (c.plain_first) {
                    plain = in.read_object();
                    io::read_refs(in, item);
                } else {
                    io::read_shared(in, parent);
                }
            } catch (const io::Failure& e) {
                failure = e.what();
            }
            EXPECT_NE(failure.find("Counted reference does not match its object."), std::string::npos) << failure;
            EXPECT_FALSE(parent);
            EXPECT_FALSE(item);
            delete plain;
        }
        EXPECT_EQ(Counted::alive, alive);
    }
}

// A repeated key would replace the only reference to the first value while the stream still
// knows its identity; a later back-reference would answer the released object.
TEST(RefsGraphStream, ARepeatedMapKeyFailsTheStreamNamingTheFile)
{
    tovak::test::TestFolder folder;
    const std::string path = folder / "results.dat";
    tovak::test::write_file(path,
        Bytes()
            .header()
            .i32(2)
            .i32(1)
            .i32(2)
            .i32(0)
            .text(kItemName)
            .i32(4)
            .i32(10)
            .i32(3)
            .i32(0)
            .text("long")
            .i32(4)
            .i32(0)
            .i32(1)
            .i32(4)
            .i32(1)
            .i32(4)
            .i32(11)
            .i32(5)
            .i32(2)
            .i32(4)
            .i32(0)
            .i32(2)
            .i32(3)
            .data);
    const int alive = Counted::alive;
    {
        io::IFStream in(path.c_str());
        std::map<int32_t, Refs<Item>> results;
        Refs<Item> later;
        std::string failure;
        try {
            in >> results;
            io::read_refs(in, later);
        } catch (const io::Failure& e) {
            failure = e.what();
        }
        EXPECT_NE(failure.find("Repeated key in a map."), std::string::npos) << failure;
        EXPECT_NE(failure.find(path), std::string::npos) << failure;
        EXPECT_FALSE(later);
    }
    EXPECT_EQ(Counted::alive, alive);
}

// An object whose reader fails with an error of its own is destroyed with what it owns; the
// identities read inside it go too, so a program that reads on never reaches them.
TEST(RefsGraphStream, AnObjectDestroyedWhileReadTakesTheIdentitiesOfItsBodyAlong)
{
    io::MemBuf buffer;
    {
        Faulty faulty;
        faulty.item.reset(new Item(3));
        io::OStream out(&buffer);
        out.write_object(&faulty);
        io::write_refs(out, faulty.item);
    }
    const int alive = Counted::alive;
    {
        io::IStream in(&buffer);
        EXPECT_THROW(in.read_object(), std::runtime_error);
        EXPECT_EQ(Counted::alive, alive) << "the record and its item are gone";
        Refs<Item> later;
        EXPECT_THROW(io::read_refs(in, later), io::Failure);
        EXPECT_FALSE(later);
    }
    EXPECT_EQ(Counted::alive, alive);
}

// Streams cut anywhere inside such graphs fail cleanly: an object that references inside its own
// body already share goes once, and a parent owned by shared pointers goes with the stream.
TEST(RefsGraphStream, GraphsCutShortFailAndReleaseEveryObjectOnce)
{
    io::MemBuf cycle;
    io::MemBuf family;
    {
        Refs<Ring> x(new Ring);
        Refs<Ring> y(new Ring);
        x->next = y;
        y->next = x;
        io::OStream out(&cycle);
        io::write_refs(out, x);
        x->next.release();
        auto parent = boost::shared_ptr<Parent>(new Parent);
        parent->child.reset(new Child);
        parent->child->parent = parent;
        io::OStream family_out(&family);
        io::write_shared(family_out, parent);
        parent->child.reset();
    }
    const int alive = Counted::alive;
    for (const io::MemBuf* whole : {&cycle, &family}) {
        for (size_t cut = 4; cut < whole->size(); cut += 4) {
            SCOPED_TRACE(cut);
            io::MemBuf truncated;
            truncated.sputn(whole->data(), static_cast<std::streamsize>(cut));
            {
                io::IStream in(&truncated);
                Refs<Ring> x;
                boost::shared_ptr<Parent> parent;
                if (whole == &cycle) {
                    EXPECT_THROW(io::read_refs(in, x), io::Failure);
                } else {
                    EXPECT_THROW(io::read_shared(in, parent), io::Failure);
                }
                EXPECT_FALSE(x);
                EXPECT_FALSE(parent);
            }
            EXPECT_EQ(Counted::alive, alive);
        }
    }
}

} // namespace
