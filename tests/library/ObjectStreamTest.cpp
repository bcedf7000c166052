/*
 * Pins down the byte format of the object streams and their behaviour on bad input. Most tests
 * either write objects and compare the bytes with a sequence built by Bytes, or hand such bytes to
 * a reader and check the objects, the stream state and the failure text. File streams start with a
 * header whose flags say whether bodies carry lengths; memory streams have none. The exception
 * mask decides whether trouble is thrown or only kept in the state, and a count of live objects
 * shows that failed reads leave nothing behind.
 */
#include "OwnLog.h"
#include "StreamTestSupport.h"
#include "TestFolder.h"
#include "library/Allocator.h"
#include "library/Failure.h"
#include "library/FileStreams.h"
#include "library/MemBuf.h"
#include "library/Registry.h"
#include "library/StreamValues.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace io = tovak::io;
using tovak::test::Bytes;
using tovak::test::Item;
using tovak::test::kItemName;
using tovak::test::read_file;
using tovak::test::TestFolder;
using tovak::test::write_file;

namespace {

// Includes the lost-object state, so with this mask even an object that could be skipped raises a
// failure. Tests that want to read on past one leave that bit out.
constexpr int kFailMask = io::state_bad | io::state_fail | io::state_object_lost;

std::string global_log() { return TestSupport::OwnLogText(); }

// Reads a hand-made file and answers the failure text, or "" when none was raised.
template <class Reader>
std::string failure_of(const std::string& path, Reader reader, int mask = kFailMask)
{
    try {
        // Opened inside the try, because opening and reading the header can fail too and must be
        // answered the same way.
        io::IFStream stream(path.c_str(), tovak::mode_in, mask);
        reader(stream);
    } catch (const io::Failure& failure) {
        return failure.what();
    }
    return "";
}

TEST(ObjectStream, EmptyFileIsTheHeaderAlone)
{
    TestFolder folder;
    std::string path = folder / "saves/empty.dat";
    io::OFStream stream;
    // The "saves" folder has not been created, so the stream has to make it.
    stream.open_with_folders(path.c_str(), tovak::mode_out | tovak::mode_trunc, kFailMask);
    ASSERT_TRUE(stream.is_open());
    // 17 characters of "tovak::io::Stream" and 4 bytes of flags.
    EXPECT_EQ(stream.header_length(), 21);
    stream.close();
    // The length is given because the flags contain zero bytes, at which a plain literal would
    // end.
    EXPECT_EQ(read_file(path), std::string("tovak::io::Stream\x02\0\0\0", 21));

    io::IFStream in(path.c_str(), tovak::mode_in, kFailMask);
    EXPECT_EQ(in.header_length(), 21);
    EXPECT_EQ(in.flags(), io::flag_object_lengths);
    EXPECT_TRUE(in.good());
}

TEST(ObjectStream, ObjectsOfOneClassNameTheFactoryOnceThenByIndex)
{
    TestFolder folder;
    std::string path = folder / "items.dat";
    Item a(10), b(20), c(30);
    {
        // The inner block destroys the stream, and so finishes the file, before it is read back.
        io::OFStream out(path.c_str(), tovak::mode_out | tovak::mode_trunc, kFailMask);
        out.write_object(&a);
        out.write_object(&b);
        out.write_object(&c);
        // An object already written is stored as its number alone, here 3; null is stored as 0.
        out.write_object(&b);
        out.write_object(nullptr);
    }
    std::string fixture = read_file(std::string(BRAKKEN_TEST_DATA) + "/library/three_items.dat");
    ASSERT_FALSE(fixture.empty());
    // A new object is its number, its factory, the body length and the body. The first has number
    // 2, factory 0 followed by the name, length 4 and value 10. The second has number 3 and
    // factory index 1 in place of the name.
    std::string expected = Bytes()
                               .header()
                               .i32(2)
                               .i32(0)
                               .text(kItemName)
                               .i32(4)
                               .i32(10)
                               .i32(3)
                               .i32(1)
                               .i32(4)
                               .i32(20)
                               .i32(4)
                               .i32(1)
                               .i32(4)
                               .i32(30)
                               .i32(3)
                               .i32(0)
                               .data;
    // Comparing with a stored file as well catches a change made to the writer and to the expected
    // bytes together.
    EXPECT_EQ(fixture, expected) << "the fixture file";
    EXPECT_EQ(read_file(path), expected);

    io::IFStream in(path.c_str(), tovak::mode_in, kFailMask);
    std::vector<io::Object*> read;
    for (int i = 0; i < 5; ++i)
        read.push_back(in.read_object());
    ASSERT_NE(read[0], nullptr);
    EXPECT_EQ(dynamic_cast<Item*>(read[0])->value, 10);
    EXPECT_EQ(dynamic_cast<Item*>(read[1])->value, 20);
    EXPECT_EQ(dynamic_cast<Item*>(read[2])->value, 30);
    EXPECT_EQ(read[3], read[1]) << "a back-reference answers the first object";
    EXPECT_EQ(read[4], nullptr);
    EXPECT_TRUE(in.good());
    // The fourth entry is the same object as the second and the fifth is null, so only the first
    // three are deleted.
    for (int i = 0; i < 3; ++i)
        delete read[i];
}

TEST(ObjectStream, UnknownFactoryIsSkippedByItsBodyLength)
{
    TestFolder folder;
    std::string path = folder / "unknown.dat";
    // Gone (no factory), Item, Item by index 2, Gone again by index 1, a back-reference to the first.
    write_file(path,
        Bytes()
            .header()
            .i32(2)
            .i32(0)
            .text("class tovak::test::Gone")
            .i32(8)
            .i32(1)
            .i32(2)
            .i32(3)
            .i32(0)
            .text(kItemName)
            .i32(4)
            .i32(77)
            .i32(4)
            .i32(2)
            .i32(4)
            .i32(78)
            .i32(5)
            .i32(1)
            .i32(4)
            .i32(0)
            .i32(2)
            .data);
    // The mask of failure_of includes the lost-object state, so the first read throws, and the
    // text names the file.
    EXPECT_NE(failure_of(path, [](io::IFStream& s) { s.read_object(); }).find(path), std::string::npos);

    // Without the lost-object bit the reader jumps over the unknown body and goes on. The length 8
    // takes it past the values 1 and 2 to object number 3.
    io::IFStream in(path.c_str(), tovak::mode_in, io::state_bad | io::state_fail);
    EXPECT_EQ(in.read_object(), nullptr);
    EXPECT_EQ(in.rdstate(), io::state_object_lost);
    std::unique_ptr<io::Object> first(in.read_object());
    std::unique_ptr<io::Object> second(in.read_object());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(dynamic_cast<Item*>(first.get())->value, 77);
    EXPECT_EQ(dynamic_cast<Item*>(second.get())->value, 78);
    // Object 5 names its class by index 1. Had the missing class not been counted, index 2 of
    // object 4 would not have found Item either.
    EXPECT_EQ(in.read_object(), nullptr) << "the unknown class keeps its index";
    EXPECT_EQ(in.read_object(), nullptr) << "a back-reference to a skipped object answers none";
    // The two lost objects must not leave the stream unusable for what follows.
    EXPECT_TRUE(in.good());
    std::string log = global_log();
    EXPECT_NE(log.find("[tovak.io] warning: `class tovak::test::Gone' factory not found.\n"), std::string::npos);
    EXPECT_NE(log.find("[tovak.io] warning: Object skipped.\n"), std::string::npos);
}

TEST(ObjectStream, BodyLengthMismatchAndReadFailuresDestroyTheObject)
{
    struct Case {
        int mode;
        const char* log;
    };
    // Modes 0 and 1 make the body reader take too little or too much and must be logged as such;
    // mode 2 must throw too, but no log line is expected.
    const Case cases[] = {{0, "Object: class tovak::test::Mismatch - loaded less than must"},
        {1, "Object: class tovak::test::Mismatch - loaded more than must"}, {2, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        io::MemBuf buffer;
        tovak::test::Mismatch written;
        io::OStream out(&buffer);
        out.write_object(&written);
        // Spare bytes after the object, so that reading past the body meets data and not at once
        // the end of the buffer.
        out.put32(0);
        out.put32(0);
        tovak::test::Mismatch::mode = c.mode;
        // Counted after the written object was made, so the comparison below concerns only the
        // object made by the reader.
        int alive = tovak::test::Counted::alive;
        io::IStream in(&buffer);
        EXPECT_ANY_THROW(in.read_object());
        EXPECT_EQ(tovak::test::Counted::alive, alive) << "the half-read object is gone";
        if (c.log) {
            EXPECT_NE(global_log().find(c.log), std::string::npos);
        }
    }
    // Without the mask the object is answered, and the stream is bad.
    io::MemBuf buffer;
    tovak::test::Mismatch written;
    io::OStream out(&buffer);
    out.write_object(&written);
    // The mode is static and still holds 2 from the last case, so it must be set again.
    tovak::test::Mismatch::mode = 0;
    io::IStream in(&buffer);
    in.exceptions(0);
    io::Object* object = in.read_object();
    EXPECT_NE(object, nullptr);
    EXPECT_EQ(in.rdstate() & (io::state_bad | io::state_fail), io::state_bad | io::state_fail);
    // With exceptions off the half-read object is handed out in spite of the errors, and the
    // caller owns it.
    delete object;
}

TEST(ObjectStream, ObjectsReferringToThemselvesResolve)
{
    io::MemBuf buffer;
    tovak::test::Node node;
    node.id = 5;
    // The body refers to the object being read. It resolves only if the reader records the new
    // object under its number before reading the body.
    node.self = &node;
    io::OStream out(&buffer);
    out.write_object(&node);
    io::IStream in(&buffer);
    io::Object* read = in.read_object();
    auto* copy = dynamic_cast<tovak::test::Node*>(read);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->id, 5);
    EXPECT_EQ(copy->self, copy);
    delete copy;
}

TEST(ObjectStream, HeaderDecidesLegacyStreamsAndBodyLengths)
{
    TestFolder folder;
    struct Case {
        std::string bytes;
        bool legacy;
        int flags;
    };
    // Flags 3 must come out as the object-length flag alone, so the unknown bit is dropped.
    // "tovak:" begins like a header but is not one, and "abc" is shorter than any header; both
    // count as legacy, with no header and no flags.
    const Case cases[] = {
        {Bytes().header(2).i32(7).data, false, io::flag_object_lengths},
        {Bytes().header(3).i32(7).data, false, io::flag_object_lengths},
        {Bytes().header(0).i32(7).data, false, 0},
        {Bytes().raw("tovak:").i32(7).data, true, 0},
        {std::string("abc"), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::string path = folder / "header.dat";
        write_file(path, c.bytes);
        io::IFStream in(path.c_str(), tovak::mode_in, kFailMask);
        EXPECT_EQ(in.rdstate(), 0) << "the probe leaves no state";
        EXPECT_EQ(in.flags(), c.flags);
        EXPECT_EQ(in.header_length(), c.legacy ? 0 : 21);
        // "abc" is too short for a 32-bit value, so there is nothing to compare.
        if (c.bytes.size() >= 4) {
            uint32_t first = 0;
            EXPECT_TRUE(in.get32(first));
            uint32_t expected = 0;
            // In a legacy file the probed bytes must be given back, so the first value is "tova";
            // otherwise reading starts right after the 21 bytes of the header.
            std::memcpy(&expected, c.legacy ? c.bytes.data() : c.bytes.data() + 21, 4);
            EXPECT_EQ(first, expected);
        }
    }
}

TEST(ObjectStream, LegacyStreamsUseTheOldFactoryCodingAndCannotSkip)
{
    TestFolder folder;
    std::string path = folder / "legacy.dat";
    write_file(path,
        Bytes()
            .i32(2)
            .text(kItemName)
            .i32(41)
            .i32(3)
            .i32(0)
            .i32(1)
            .i32(42)
            .i32(4)
            .text("class tovak::test::Gone")
            .i32(0)
            .data);
    // In the old coding the name follows the object number directly. A known class is written as
    // an empty name, the 0, and then its index, 1. Without a header there are no body lengths, so
    // 41 and 42 follow at once.
    io::IFStream in(path.c_str(), tovak::mode_in, kFailMask);
    io::Object* a = in.read_object();
    io::Object* b = in.read_object();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(dynamic_cast<Item*>(a)->value, 41);
    EXPECT_EQ(dynamic_cast<Item*>(b)->value, 42);
    delete a;
    delete b;
    try {
        // The class is unknown and no length tells where its body ends, so the reader cannot find
        // the next object and has to fail.
        in.read_object();
        ADD_FAILURE() << "no failure";
    } catch (const io::Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find("Failed to skip object."), std::string::npos);
    }
    // Writing in the legacy coding.
    io::MemBuf buffer;
    // The registry selects the old factory coding only; body lengths are still written to memory,
    // hence the 4 before each value.
    io::Registry1 registry;
    io::OStream out(&buffer, &registry);
    Item x(1), y(2);
    out.write_object(&x);
    out.write_object(&y);
    EXPECT_EQ(std::string(buffer.data(), buffer.size()),
        Bytes().i32(2).text(kItemName).i32(4).i32(1).i32(3).i32(0).i32(1).i32(4).i32(2).data);
}

TEST(ObjectStream, DamagedFilesFailNamingTheFile)
{
    TestFolder folder;
    struct Case {
        const char* label;
        std::string bytes;
        int kind; // 0 string, 1 counted reference, 2 object
    };
    // Each entry breaks one rule. The name of 4097 bytes is complete, so the length itself must be
    // refused and not the end of the file reached. In the raw block case the Item has already been
    // read when the block after it fails, so it must be destroyed. The last entry has one of the
    // four flag bytes and fails while the file is being opened.
    const Case cases[] = {
        {"string length 0x7FFFFFF0", Bytes().header().i32(0x7FFFFFF0).raw("abc").data, 0},
        {"negative string length", Bytes().header().i32(-7).raw("abc").data, 0},
        {"raw block size 8",
            Bytes()
                .header()
                .i32(2)
                .i32(0)
                .text(kItemName)
                .i32(4)
                .i32(1)
                .i32(3)
                .i32(0)
                .text("long")
                .i32(8)
                .i32(0)
                .i32(0)
                .data,
            1},
        {"name length 4097", Bytes().header().i32(2).i32(0).i32(4097).raw(std::string(4097, 'x')).i32(0).data, 2},
        {"name length 0", Bytes().header().i32(2).i32(0).i32(0).data, 2},
        {"body length -5", Bytes().header().i32(2).i32(0).text(kItemName).i32(-5).i32(1).data, 2},
        {"unknown body length -5", Bytes().header().i32(2).i32(0).text("class Gone").i32(-5).i32(1).data, 2},
        {"body length past the end", Bytes().header().i32(2).i32(0).text("class Gone").i32(1000).i32(1).data, 2},
        {"invalid factory index", Bytes().header().i32(2).i32(5).i32(4).i32(1).data, 2},
        {"truncated", Bytes().header().i32(2).i32(0).text(kItemName).i32(4).raw("\x01\x02").data, 2},
        {"truncated header flags", Bytes().raw("tovak::io::Stream").raw("\x02").data, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string path = folder / "damaged.dat";
        write_file(path, c.bytes);
        // Taken anew for each entry, so an object left alive is reported with the entry that
        // caused it.
        int alive = tovak::test::Counted::alive;
        std::string text = failure_of(path, [&](io::IFStream& s) {
            if (c.kind == 0) {
                std::string value;
                s.read_string(value);
            } else if (c.kind == 1) {
                tovak::Refs<Item> refs;
                io::read_refs(s, refs);
            } else {
                delete s.read_object();
            }
        });
        // When nothing was thrown the text is empty and cannot contain the path, so a missing
        // failure is caught here as well.
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_EQ(tovak::test::Counted::alive, alive);
    }
}

TEST(ObjectStream, StringsContainersAndValuesRoundTrip)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    std::vector<int32_t> numbers{1, -2, 3};
    std::map<std::string, float> table{{"a", 1.5f}, {"b", -2.0f}};
    std::vector<bool> bits{true, false, true};
    std::list<std::string> names{"x", "", "zz"};
    // The values carry no type marks, so the reads below must follow exactly this order.
    out << std::string() << numbers << table << bits << true << uint8_t(7) << 2.5 << int64_t(-3);
    io::write_string_list(out, names);
    io::write_vector2(out, tovak::math::Vector2<float>{1.25f, -4});
    io::write_raw12(out, "0123456789AB");
    io::write_pair8(out, std::pair<int32_t, float>(9, 0.5f));
    EXPECT_EQ(std::string(buffer.data(), 4), std::string(4, '\0')) << "an empty string is four zero bytes";

    io::IStream in(&buffer);
    // Filled beforehand, so reading an empty string must clear it and not merely leave it alone.
    std::string empty = "x";
    std::vector<int32_t> numbers2;
    std::map<std::string, float> table2;
    std::vector<bool> bits2;
    bool flag = false;
    uint8_t byte = 0;
    double real = 0;
    int64_t wide = 0;
    // Written from a list and read into a vector: the stored form does not depend on the
    // container.
    std::vector<std::string> names2;
    tovak::math::Vector2<float> vector;
    char raw[12];
    std::pair<int32_t, float> pair;
    in >> empty >> numbers2 >> table2 >> bits2 >> flag >> byte >> real >> wide;
    EXPECT_TRUE(io::read_string_list(in, names2));
    EXPECT_TRUE(io::read_vector2(in, vector));
    EXPECT_TRUE(io::read_raw12(in, raw));
    EXPECT_TRUE(io::read_pair8(in, pair));
    EXPECT_TRUE(in.good());
    EXPECT_EQ(empty, "");
    EXPECT_EQ(numbers2, numbers);
    EXPECT_EQ(table2, table);
    EXPECT_EQ(bits2, bits);
    EXPECT_TRUE(flag);
    EXPECT_EQ(byte, 7);
    EXPECT_EQ(real, 2.5);
    EXPECT_EQ(wide, -3);
    EXPECT_EQ(names2, (std::vector<std::string>{"x", "", "zz"}));
    EXPECT_EQ(vector, (tovak::math::Vector2<float>{1.25f, -4}));
    // The 12 bytes have no closing zero, so the length must be given.
    EXPECT_EQ(std::string(raw, 12), "0123456789AB");
    EXPECT_EQ(pair, (std::pair<int32_t, float>(9, 0.5f)));
    int32_t end;
    // Also proves that the reads used up exactly what was written; a leftover of four bytes would
    // let this one succeed.
    EXPECT_THROW(io::read_int32(in, end), io::Failure) << "reading past the end fails";

    // Escapes: a string length of -1 is empty, a count of -2 is followed by the real count.
    io::MemBuf escapes;
    io::OStream raw_out(&escapes);
    // Six values of 4 bytes make 24: -1 for the string, then -2, the real count 3 and the elements
    // 1, 2, 3.
    raw_out.write(Bytes().i32(-1).i32(-2).i32(3).i32(1).i32(2).i32(3).data.data(), 24);
    io::IStream raw_in(&escapes);
    std::string text = "unchanged";
    std::vector<int32_t> three;
    raw_in >> text >> three;
    EXPECT_EQ(text, "");
    EXPECT_EQ(three, (std::vector<int32_t>{1, 2, 3}));
}

// A buffer that cannot tell positions.
class NoSeekBuf : public std::stringbuf {
protected:
    // Position -1 is how a stream buffer reports that it cannot seek.
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override
    {
        return pos_type(off_type(-1));
    }
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(off_type(-1)); }
};

TEST(ObjectStream, BufferWithoutPositionsGetsNoBodyLengths)
{
    NoSeekBuf buffer;
    io::OStream out(&buffer);
    out.write_header();
    Item item(3);
    out.write_object(&item);
    // The header's flags are 0 and the value 3 follows the class name directly. Body lengths need
    // positions, so the stream has to do without them and say so in the header.
    EXPECT_EQ(buffer.str(), Bytes().header(0).i32(2).i32(0).text(kItemName).i32(3).data);

    // A memory stream has no header, uses body lengths and the current coding.
    io::MemBuf memory;
    io::OStream mem_out(&memory);
    mem_out.write_object(&item);
    EXPECT_EQ(std::string(memory.data(), memory.size()), Bytes().i32(2).i32(0).text(kItemName).i32(4).i32(3).data);
}

TEST(ObjectStream, OpeningAMissingFileFailsWithTheSystemError)
{
    TestFolder folder;
    std::string path = folder / "missing.dat";
    // The reader does nothing, so the failure must come from opening the file.
    std::string text = failure_of(path, [](io::IFStream&) {});
    EXPECT_EQ(text, "No such file or directory ('" + path + "')");
    // With an empty mask nothing is thrown; the caller has to look at is_open or the state.
    io::IFStream quiet(path.c_str(), tovak::mode_in, 0);
    EXPECT_FALSE(quiet.is_open());
    EXPECT_EQ(quiet.rdstate(), io::state_fail);
    io::IArcStream arc;
    // Set before opening, so that the failure of open is kept in the state and not thrown.
    arc.exceptions(0);
    arc.open(path.c_str(), 0, 0);
    EXPECT_FALSE(arc.is_open());
    EXPECT_FALSE(arc.good());
}

TEST(ObjectStream, RawBlocksAreStoredOnceWithTheirSize)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    const char record[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    out.write_raw_object(record, sizeof record, "struct Record");
    // The same address again gives a back-reference, the number 2 without size or bytes. The null
    // pointer after it becomes 0, and its size of 4 is not stored.
    out.write_raw_object(record, sizeof record, "struct Record");
    out.write_raw_object(nullptr, 4, "struct Record");
    EXPECT_EQ(std::string(buffer.data(), buffer.size()),
        Bytes().i32(2).i32(0).text("struct Record").i32(6).raw("abcdef").i32(2).i32(0).data);
    io::IStream in(&buffer);
    void* first = in.read_raw_object();
    void* again = in.read_raw_object();
    void* none = in.read_raw_object();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(first), 6), "abcdef");
    EXPECT_EQ(again, first);
    EXPECT_EQ(none, nullptr);
    // Both pointers name one block, so it is freed once, and through the allocator, not with
    // delete.
    tovak::Allocator::free_block(first);
}

} // namespace
