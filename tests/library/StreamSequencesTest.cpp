/*
 * Passes containers and plain values through an OStream into a MemBuf, then either reads the same
 * buffer back with an IStream or compares its raw bytes. The stored form carries counts and values
 * but no type marks, so a reader must ask for the same types in the order they were written. Input
 * that ends too early is tried both ways: with an empty exception mask it shows in the return
 * value and state, with a set mask it is thrown as a Failure.
 */
#include "library/Failure.h"
#include "library/IStream.h"
#include "library/MemBuf.h"
#include "library/StreamValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace io = tovak::io;

TEST(StreamSequences, SequencesOfEveryKindRoundTripAndReplaceTheTarget)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    const std::list<int32_t> numbers{3, -1, 7};
    const std::set<std::string> names{"b", "a", ""};
    // The empty inner list puts a zero count between two filled lists, so a reader that mishandles
    // it would misplace the 5.
    const std::vector<std::list<int32_t>> nested{{1, 2}, {}, {5}};
    const std::vector<bool> bits{true, false, false, true};
    const std::vector<int8_t> small{-5, 127, -128};
    const std::vector<char> letters{'a', '\xE9'};
    const std::vector<int64_t> wide{-3, INT64_MIN};
    out << numbers << names << nested << bits << small << letters << wide;

    io::IStream in(&buffer);
    // Targets start with other contents: a read that appended would leave {9, 9, 3, -1, 7} here.
    std::list<int32_t> numbers2{9, 9};
    std::set<std::string> names2{"stale"};
    std::vector<std::list<int32_t>> nested2{{8}};
    std::vector<bool> bits2{false};
    std::vector<int8_t> small2;
    std::vector<char> letters2;
    std::vector<int64_t> wide2;
    in >> numbers2 >> names2 >> nested2 >> bits2 >> small2 >> letters2 >> wide2;
    EXPECT_TRUE(in.good());
    EXPECT_EQ(numbers2, numbers);
    EXPECT_EQ(names2, names);
    EXPECT_EQ(nested2, nested);
    EXPECT_EQ(bits2, bits);
    EXPECT_EQ(small2, small);
    EXPECT_EQ(letters2, letters);
    EXPECT_EQ(wide2, wide);
}

TEST(StreamSequences, EscapedCountsAndTruncatedSequences)
{
    // The count -2 is followed by the real count; a sequence cut short keeps what was read before the cut.
    io::MemBuf buffer;
    io::OStream out(&buffer);
    out.put32(static_cast<uint32_t>(-2));
    out.put32(2u);
    // Stored out of key order on purpose; the set sorts the names as they are inserted.
    out.write_string("y");
    out.write_string("x");
    // Claims three elements but only two follow, so the third read runs out of bytes.
    out.put32(3u);
    out.put32(10u);
    out.put32(20u);

    io::IStream in(&buffer);
    in.exceptions(0);
    std::set<std::string> names;
    EXPECT_TRUE(io::read_value(in, names));
    EXPECT_EQ(names, (std::set<std::string>{"x", "y"}));
    // The 1 must be gone although the read fails: the result is {10, 20}, not {1, 10, 20}.
    std::vector<int32_t> numbers{1};
    EXPECT_FALSE(io::read_value(in, numbers));
    EXPECT_EQ(numbers, (std::vector<int32_t>{10, 20}));
    EXPECT_FALSE(in.good());
}

TEST(StreamSequences, EveryElementHasItsStoredBytes)
{
    // Files of earlier runs are read back: each form is little-endian, field by field.
    struct Case {
        const char* label;
        void (*write)(io::OStream&);
        // The s suffix keeps embedded zero bytes, where a plain literal would end at the first
        // one. "\xFE" and "A" are separate literals because A would otherwise count as a further
        // hex digit.
        std::string bytes;
    };
    using namespace std::string_literals;
    // Floating-point rows are IEEE 754 bit patterns, lowest byte first: 1.5f is 0x3FC00000, stored
    // as 00 00 C0 3F.
    const Case cases[] = {
        {"bool", [](io::OStream& s) { s << true << false; }, "\x01\x00"s},
        {"byte and char", [](io::OStream& s) { s << uint8_t(0xFE) << 'A' << int8_t(-1); },
            "\xFE"
            "A\xFF"s},
        {"int32", [](io::OStream& s) { s << int32_t(-2) << uint32_t(0x01020304); },
            "\xFE\xFF\xFF\xFF\x04\x03\x02\x01"s},
        {"float", [](io::OStream& s) { s << 1.5f; }, "\x00\x00\xC0\x3F"s},
        {"double", [](io::OStream& s) { s << 2.5; }, "\x00\x00\x00\x00\x00\x00\x04\x40"s},
        {"int64", [](io::OStream& s) { s << int64_t(-3); }, "\xFD\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s},
        {"string", [](io::OStream& s) { s << std::string("ab") << ""; },
            "\x02\x00\x00\x00"
            "ab"
            "\x00\x00\x00\x00"s},
        {"vector",
            [](io::OStream& s) {
                s << std::vector<int32_t>{7, -1};
            },
            "\x02\x00\x00\x00\x07\x00\x00\x00\xFF\xFF\xFF\xFF"s},
        {"set in key order",
            [](io::OStream& s) {
                s << std::set<int32_t>{3, 1};
            },
            "\x02\x00\x00\x00\x01\x00\x00\x00\x03\x00\x00\x00"s},
        {"map: key then value, in key order",
            [](io::OStream& s) {
                s << std::map<std::string, uint8_t>{{"b", 1}, {"a", 2}};
            },
            "\x02\x00\x00\x00"
            "\x01\x00\x00\x00"
            "a\x02"
            "\x01\x00\x00\x00"
            "b\x01"s},
        {"bit vector",
            [](io::OStream& s) {
                // Each bit takes a whole byte after the count, so three bits give 4 + 3 = 7 bytes.
                s << std::vector<bool>{true, false, true};
            },
            "\x03\x00\x00\x00\x01\x00\x01"s},
        {"string list",
            [](io::OStream& s) {
                io::write_string_list(s, std::list<std::string>{"x", ""});
            },
            "\x02\x00\x00\x00"
            "\x01\x00\x00\x00"
            "x"
            "\x00\x00\x00\x00"s},
        {"vector2",
            [](io::OStream& s) {
                // No count goes in front of a fixed-size value: two floats, eight bytes.
                io::write_vector2(s, tovak::math::Vector2<float>{1.5f, -2.0f});
            },
            "\x00\x00\xC0\x3F\x00\x00\x00\xC0"s},
        {"pair", [](io::OStream& s) { io::write_pair8(s, std::pair<int32_t, float>(1, 1.5f)); },
            "\x01\x00\x00\x00\x00\x00\xC0\x3F"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        io::MemBuf buffer;
        io::OStream out(&buffer);
        c.write(out);
        EXPECT_TRUE(out.good());
        EXPECT_EQ(std::string(buffer.data(), buffer.size()), c.bytes);
    }
}

TEST(StreamSequences, AFailureOverMemoryNamesTheFileTheStreamWasNamedAfter)
{
    // One byte where get32 needs four, so the read must fail.
    std::stringbuf buffer(std::string("\x01", 1), std::ios::in);
    io::IStream in(&buffer);
    in.set_name("levels/one.places");
    in.exceptions(io::state_bad | io::state_fail | io::state_object_lost);
    uint32_t value = 0;
    try {
        in.get32(value);
        // Reached only if get32 returns; without it a missing exception would let the test pass.
        ADD_FAILURE() << "no failure";
    } catch (const io::Failure& failure) {
        const std::string text = failure.what();
        EXPECT_NE(text.find("levels/one.places"), std::string::npos) << text;
        EXPECT_EQ(text.find("basic_stringbuf"), std::string::npos) << text;
    }
}
