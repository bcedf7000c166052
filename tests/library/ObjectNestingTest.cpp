/*
 * Checks that chains of nested objects are stopped at a fixed depth on reading and on writing.
 * Link holds a plain pointer and is read from bytes that chain builds by hand, so any depth can be
 * made without the writer's consent. Chained holds counted references and goes through real files,
 * which shows that a refused save leaves the previous one in place.
 */
#include "StreamTestSupport.h"
#include "TestFolder.h"
#include "library/Failure.h"
#include "library/FileStreams.h"
#include "library/MemBuf.h"
#include "library/RefsIo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace io = tovak::io;
using tovak::Refs;
using tovak::test::Bytes;

namespace {

// An object whose body is one object reference: a chain of them nests one inside the other.
struct Link : io::Object {
    io::Object* next = nullptr;
    // Deletes the whole chain by recursion, which is fine only because the chains read here are no
    // deeper than the limit.
    ~Link() override { delete next; }
    void write(io::OStream& s) const override { s.write_object(next); }
    void read(io::IStream& s) override { next = s.read_object(); }
};
tovak::Factory<Link> g_link_factory("class tovak::test::Link");

// `depth` links, each inside the body of the one before.
std::string chain(int depth)
{
    const std::string name = "class tovak::test::Link";
    std::vector<int32_t> lengths(depth);
    int64_t body = 4; // the innermost null reference
    // Each body contains all the deeper ones, so the lengths are worked out from the inside. For
    // three links the innermost body is 4 bytes; adding object number, factory index and length
    // makes 16 for the next, and the same again makes 28 for the outermost.
    for (int k = depth - 1; k >= 0; --k) {
        lengths[k] = static_cast<int32_t>(body);
        body = 4 + (k == 0 ? 8 + static_cast<int64_t>(name.size()) : 4) + 4 + body;
    }
    Bytes bytes;
    for (int k = 0; k < depth; ++k) {
        // Object numbers start at 2, since 0 stands for a null reference.
        bytes.i32(k + 2);
        if (k == 0) {
            // Index 0 announces a new class name; the later links refer to that name as index 1.
            bytes.i32(0).text(name);
        } else {
            bytes.i32(1);
        }
        bytes.i32(lengths[k]);
    }
    bytes.i32(0);
    return bytes.data;
}

TEST(ObjectNesting, DeepNestingFailsTheStreamInsteadOfTheStack)
{
    const int limit = io::IStream::kMaxObjectNesting;
    struct Case {
        int depth;
        bool fails;
    };
    // The last accepted depth and the first refused one fix the boundary; 100000 would exhaust the
    // stack if the limit were checked too late.
    const Case cases[] = {{limit, false}, {limit + 1, true}, {100000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        std::string bytes = chain(c.depth);
        io::MemBuf buffer;
        io::OStream out(&buffer);
        // The bytes go in raw because write_object would refuse the deep chains itself.
        out.write(bytes.data(), bytes.size());
        io::IStream in(&buffer);
        std::string failure;
        io::Object* read = nullptr;
        try {
            read = in.read_object();
        } catch (const io::Failure& e) {
            failure = e.what();
        }
        if (c.fails) {
            EXPECT_NE(
                failure.find("Objects nested deeper than " + std::to_string(limit) + " levels."), std::string::npos)
                << failure;
            EXPECT_EQ(read, nullptr);
        } else {
            EXPECT_EQ(failure, "");
            int depth = 0;
            for (auto* link = dynamic_cast<Link*>(read); link; link = dynamic_cast<Link*>(link->next))
                ++depth;
            EXPECT_EQ(depth, c.depth);
        }
        delete read;
    }
}

// A chain of counted references, each held inside the body of the one before.
struct Chained : io::Object {
    Refs<Chained> next;
    ~Chained() override
    {
        // Let go of the chain from the front, so that a long one is not destroyed recursively.
        Refs<Chained> rest = std::move(next);
        // A count above one means someone else still holds the link, so the walk stops there and
        // leaves the rest to that holder.
        while (rest && rest.use_count() == 1) {
            // The next reference is taken out before the link is let go, so its destructor finds
            // an empty chain and does not recurse.
            Refs<Chained> after = std::move(rest->next);
            rest = std::move(after);
        }
    }
    void write(io::OStream& s) const override { io::write_refs(s, next); }
    void read(io::IStream& s) override { io::read_refs(s, next); }
};
tovak::Factory<Chained> g_chained_factory("class tovak::test::Chained");

Refs<Chained> chained(int depth)
{
    Refs<Chained> head;
    for (int k = 0; k < depth; ++k) {
        Refs<Chained> link(new Chained);
        link->next = head;
        head = link;
    }
    return head;
}

// The writer refuses what the reader would refuse, before the old file is replaced; what it
// accepts loads.
TEST(ObjectNesting, SavesNestedDeeperThanTheReaderAcceptsFailAndKeepTheOldFile)
{
    const int limit = io::Stream::kMaxObjectNesting;
    tovak::test::TestFolder folder;
    const std::string path = folder / "chain.dat";
    const std::string old = "the previous save";
    tovak::test::write_file(path, old);
    std::string failure;
    try {
        io::OFStream out(path.c_str());
        io::write_refs(out, chained(1500));
        out.close();
    } catch (const io::Failure& e) {
        failure = e.what();
    }
    EXPECT_NE(failure.find("Objects nested deeper than " + std::to_string(limit) + " levels."), std::string::npos)
        << failure;
    EXPECT_EQ(tovak::test::read_file(path), old);
    // One entry in the folder means that the failed save left no half-written file beside the old
    // one.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()), 1);

    {
        io::OFStream out(path.c_str());
        // A chain of exactly the limit must be accepted by the writer and then by the reader.
        io::write_refs(out, chained(limit));
        out.close();
        EXPECT_TRUE(out.good());
    }
    io::IFStream in(path.c_str());
    Refs<Chained> head;
    io::read_refs(in, head);
    int depth = 0;
    for (const Chained* link = head.get(); link; link = link->next.get())
        ++depth;
    EXPECT_EQ(depth, limit);
}

} // namespace
