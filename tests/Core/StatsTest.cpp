/*
 * Pins down the byte form of a statistics record and of a named set of them, and how reading copes
 * with input that ends early. Records are compared by the bytes they write, so a difference shows
 * only if it is written out.
 */
#include "Core/Stats.h"

#include "library/IStream.h"
#include "library/MemBuf.h"
#include "library/OStream.h"
#include "tests/Core/CoreTestSupport.h"

#include <gtest/gtest.h>

namespace core = tovak::brakken::core;
namespace io = tovak::io;
using tovak::brakken::test::Bytes;

namespace {

// The explicit size matters: zero bytes inside the record would otherwise end the string early.
std::string written(const core::Stats& stats)
{
    io::MemBuf buffer;
    io::OStream out(&buffer);
    stats.write(out);
    return std::string(buffer.data(), buffer.size());
}

TEST(Stats, ClearedRecordIsTheDocumentedBytes)
{
    core::Stats stats;
    EXPECT_EQ(written(stats).size(), 266u);
    EXPECT_EQ(written(stats), tovak::brakken::test::cleared_stats());
    io::MemBuf buffer;
    io::OStream out(&buffer);
    // An empty set is still written, as a count of zero.
    core::write_named_stats(out, {});
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), Bytes().i32(0).data);
}

TEST(Stats, PlayTimeCountsFromTheMark)
{
    core::Stats stats;
    stats.set_time_mark(10.0f);
    // The argument is the present time, not a length: 10.5 - 10.0 adds 0.5, and the mark moves to
    // 10.5 so that the next call counts from there.
    stats.add_play_time(10.5f);
    EXPECT_TRUE(stats.active());
    EXPECT_FLOAT_EQ(stats.play_time(), 0.5f);
    EXPECT_FLOAT_EQ(stats.time_mark(), 10.5f);
    stats.clear();
    EXPECT_EQ(written(stats), tovak::brakken::test::cleared_stats());
}

TEST(Stats, RoundTripAndEveryCutKeepsWhatCameBefore)
{
    core::Stats stats;
    stats.set_start_value(7);
    stats.set_time_mark(2.0f);
    stats.add_play_time(5.0f);
    core::NamedStats named{{"a", stats}, {"b", core::Stats()}};
    io::MemBuf buffer;
    io::OStream out(&buffer);
    stats.write(out);
    core::write_named_stats(out, named);
    const std::string bytes(buffer.data(), buffer.size());

    // The upper bound is included, so the last pass reads the uncut bytes.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        io::MemBuf in_buffer;
        in_buffer.sputn(bytes.data(), static_cast<std::streamsize>(cut));
        io::IStream in(&in_buffer);
        // With no exceptions asked for, running out of input shows in good() instead.
        in.exceptions(0);
        core::Stats read;
        core::NamedStats read_named;
        read.read(in);
        // Called even if the record before it was cut short, so it must accept a stream that has
        // already failed.
        core::read_named_stats(in, read_named);
        if (cut == bytes.size()) {
            EXPECT_TRUE(in.good());
            EXPECT_EQ(written(read), written(stats));
            ASSERT_EQ(read_named.size(), 2u);
            EXPECT_EQ(written(read_named["a"]), written(stats));
        } else {
            EXPECT_FALSE(in.good()) << cut;
            // Whole named records before the cut stay.
            EXPECT_LE(read_named.size(), 2u);
            // The lone record takes 266 bytes, the count 4, the name "a" 5 and its record 266:
            // from a cut of 541 on, "a" is complete.
            if (cut >= 266 + 4 + 5 + 266) {
                EXPECT_EQ(read_named.count("a"), 1u) << cut;
            }
        }
    }
}

} // namespace
