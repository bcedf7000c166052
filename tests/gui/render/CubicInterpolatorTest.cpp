// The flights' curve: Hermite segments between keys sorted by time, fixed zero end tangents by
// default, exact end points outside the span, and its stream form.
#include "gui/render/CubicInterpolator.h"

#include "library/IStream.h"
#include "library/OStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

using tovak::g::CubicInterpolator;
using V = tovak::math::Vector2<float>;

TEST(CubicInterpolatorTest, ZeroEndTangentsEaseInAndOut)
{
    CubicInterpolator path;
    path.add_key({0, 0}, 0);
    path.add_key({10, 0}, 10);
    EXPECT_EQ(path.value_at(5), (V{5, 0}));
    // A quarter of the way, the curve has covered 3 * 0.25^2 - 2 * 0.25^3 = 0.15625 of the
    // distance of 10.
    EXPECT_FLOAT_EQ(path.value_at(2.5f).x, 1.5625f);
    EXPECT_EQ(path.value_at(2.5f).y, 0.0f);
}

TEST(CubicInterpolatorTest, OutsideTheSpanTheEndKeysExactly)
{
    CubicInterpolator path;
    path.add_key({1.25f, 2.5f}, 3);
    path.add_key({7.75f, -4}, 8);
    path.add_key({3, 3}, 12);
    for (float s : {-100.0f, 2.999f})
        EXPECT_EQ(path.value_at(s), (V{1.25f, 2.5f})) << s;
    // 12 is the last key's own time and already counts as past the end, since no segment starts
    // there.
    for (float s : {12.0f, 1000.0f})
        EXPECT_EQ(path.value_at(s), (V{3, 3})) << s;
    // A key's own time falls into the segment after it, at that segment's start.
    EXPECT_EQ(path.value_at(8), (V{7.75f, -4}));
}

TEST(CubicInterpolatorTest, KeysInAnyOrderAndKeysAddedLater)
{
    CubicInterpolator ordered;
    ordered.add_key({0, 0}, 0);
    ordered.add_key({4, 8}, 4);
    ordered.add_key({10, 0}, 10);
    CubicInterpolator shuffled;
    shuffled.add_key({10, 0}, 10);
    shuffled.add_key({0, 0}, 0);
    shuffled.add_key({4, 8}, 4);
    // Exact equality holds only if the keys are sorted before the tangents are worked out, so that
    // both paths do the same arithmetic.
    for (float s : {0.5f, 3.0f, 4.0f, 7.5f})
        EXPECT_EQ(ordered.value_at(s), shuffled.value_at(s)) << s;

    CubicInterpolator growing;
    growing.add_key({0, 0}, 0);
    growing.add_key({10, 0}, 10);
    // Reading between two additions matters: tangents worked out here must not survive the next
    // key.
    EXPECT_EQ(growing.value_at(12), (V{10, 0}));
    growing.add_key({20, 20}, 20);
    EXPECT_NE(growing.value_at(12), (V{10, 0}));
    EXPECT_EQ(growing.value_at(20), (V{20, 20}));
    EXPECT_NE(growing.value_at(5), (V{5, 0})); // the middle key now has a tangent of its own
}

TEST(CubicInterpolatorTest, NoKeysAndOneKeyReadNothingBeyond)
{
    CubicInterpolator path;
    // With no key to hold, the result is a value-initialised vector.
    EXPECT_EQ(path.value_at(1), (V{}));
    CubicInterpolator free_ends(0, 0, 0, false, false);
    free_ends.add_key({3, 4}, 1);
    EXPECT_EQ(free_ends.value_at(0), (V{3, 4}));
    EXPECT_EQ(free_ends.value_at(5), (V{3, 4}));
    // A free end takes its tangent from a neighbour; a lone key has none, so the tangent stays at
    // its default.
    EXPECT_EQ(free_ends.keys()[0].tangent_out, (V{}));
}

TEST(CubicInterpolatorTest, FreeEndsFollowTheirNeighbours)
{
    CubicInterpolator path(0, 0, 0, false, false);
    path.add_key({0, 0}, 0);
    path.add_key({10, 0}, 10);
    // Called for its side effect: reading a value works out the tangents that the keys show below.
    path.value_at(1);
    // The tangent is the plain difference of the two values, not divided by the time between them,
    // which would give 1.
    EXPECT_EQ(path.keys()[0].tangent_out, (V{10, 0}));
    EXPECT_EQ(path.keys()[1].tangent_in, (V{10, 0}));
    EXPECT_FLOAT_EQ(path.value_at(2.5f).x, 2.5f); // a straight, even segment
}

std::string written(const CubicInterpolator& path)
{
    std::stringbuf buffer;
    tovak::io::OStream out(&buffer);
    path.write(out);
    // The bytes are taken while the stream still exists, so they must already have reached the
    // buffer.
    return buffer.str();
}

TEST(CubicInterpolatorTest, StreamFormRoundTripsByteForByte)
{
    // Every setting differs from its neighbours or from the default, so a field dropped or swapped
    // on the way shows up.
    CubicInterpolator path(0.25f, -0.5f, 0.125f, true, false);
    path.set_start_tangent({1, 2});
    path.add_key({0, 0}, 0);
    path.add_key({10, 5}, 10);
    path.value_at(3); // tangents computed and kept
    const std::string bytes = written(path);
    // 39 bytes for everything but the keys, then 28 for each key, the room of seven four-byte
    // numbers.
    ASSERT_EQ(bytes.size(), 39u + 28u * 2u);
    EXPECT_EQ(bytes.size(), 95u);
    int32_t version = 0;
    std::memcpy(&version, bytes.data(), 4);
    EXPECT_EQ(version, 1);

    std::stringbuf in_buffer(bytes);
    tovak::io::IStream in(&in_buffer);
    // Starts from the defaults, so the settings can only come from the stream.
    CubicInterpolator back;
    back.read(in);
    EXPECT_EQ(written(back), bytes);
    // Covers both sides of the span and two points within it.
    for (float s : {-1.0f, 2.0f, 7.0f, 11.0f})
        EXPECT_EQ(back.value_at(s), path.value_at(s)) << s;
}

TEST(CubicInterpolatorTest, ACountOfMinusTwoIsFollowedByTheRealCount)
{
    CubicInterpolator path;
    path.add_key({0, 0}, 0);
    path.add_key({10, 0}, 10);
    std::string bytes = written(path);
    const int32_t escape = -2;
    // The key count starts at byte 16, so the escape goes right before it and the stream grows by
    // four bytes.
    std::string escaped = bytes.substr(0, 16);
    escaped.append(reinterpret_cast<const char*>(&escape), 4);
    escaped += bytes.substr(16);
    std::stringbuf in_buffer(escaped);
    tovak::io::IStream in(&in_buffer);
    CubicInterpolator back;
    back.read(in);
    // Writing gives the plain form again: the escape is understood on reading but not kept.
    EXPECT_EQ(written(back), bytes);
}

} // namespace
