// Zones: boxes and their union, the area-weighted draw and the stream form.
#include "engine/toolbox/RuntimeRandom.h"
#include "library/IStream.h"
#include "library/MemBuf.h"
#include "library/OStream.h"
#include "library/RefsIo.h"
#include "puzzle/ZoneBox.h"
#include "puzzle/ZoneCompound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using tovak::math::Point2f;
using tovak::puzzle::Zone;
using tovak::puzzle::ZoneBox;
using tovak::puzzle::ZoneCompound;

// Hands the box out as a shared pointer because ZoneCompound::add() takes its members that way,
// and a picked member can then be recognised by comparing pointers.
boost::shared_ptr<ZoneBox> box(float left, float top, float right, float bottom)
{
    auto zone = boost::make_shared<ZoneBox>();
    zone->set_rect(left, top, right, bottom);
    return zone;
}

TEST(ZoneBox, HoldsItsLeftAndTopEdgesButNotItsRightAndBottomOnes)
{
    // The cases probe both sides of the edges: x = 799.5 is inside and x = 800 is not, y = 49.9 is
    // inside and y = 50 is not, while the corner (0, 0) belongs to the box.
    const auto band = box(0, 0, 800, 50);
    struct Case {
        float x, y;
        bool inside;
    } const cases[] = {
        {0, 0, true}, {799.5f, 49.9f, true}, {800, 10, false}, {10, 50, false}, {-0.1f, 10, false}, {10, -0.1f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(band->contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
    EXPECT_FLOAT_EQ(band->area(), 40000.0f);
    EXPECT_EQ(band->centre(), (Point2f{400, 25}));
    // The radius is the distance from the centre to a corner, here from (400, 25) to (0, 0).
    EXPECT_FLOAT_EQ(band->radius(), std::sqrt(400.0f * 400.0f + 25.0f * 25.0f));
}

TEST(ZoneBox, RandomPointsStayInTheClosedRange)
{
    // A fixed seed makes the draws repeatable, so the spread checks below cannot fail now and then
    // by chance.
    Engine::SeedRuntimeRand(7);
    const auto band = box(0, 0, 800, 50);
    // The extremes start far outside the box on the wrong side, so the first point replaces all
    // four.
    float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const Point2f p = band->random_point();
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    EXPECT_GE(min_x, 0.0f);
    // The far edges are allowed here although contains() refuses them, so a random point need not
    // pass contains().
    EXPECT_LE(max_x, 800.0f);
    EXPECT_GE(min_y, 0.0f);
    EXPECT_LE(max_y, 50.0f);
    // The draws spread over the box.
    EXPECT_LT(min_x, 10.0f);
    EXPECT_GT(max_x, 790.0f);
}

TEST(ZoneCompound, PicksMembersInProportionToTheirAreas)
{
    Engine::SeedRuntimeRand(3);
    ZoneCompound zones;
    const auto band = box(0, 0, 800, 50);
    const auto column = box(0, 50, 100, 550);
    zones.add(band);
    zones.add(column);
    // 800 x 50 = 40000 and 100 x 500 = 50000; the boxes only touch at y = 50.
    EXPECT_FLOAT_EQ(zones.area(), 90000.0f);
    // The centre is the plain mean of the members' centres, not weighted by area: (400, 25) and
    // (50, 300) give (225, 162.5).
    EXPECT_EQ(zones.centre(), (Point2f{225, 162.5f}));
    int first = 0, second = 0;
    // With as many draws as there are units of area, the expected counts equal the areas. One
    // standard deviation is about 149 picks, so 600 allows about four.
    for (int i = 0; i < 90000; ++i) {
        const boost::shared_ptr<Zone> picked = zones.pick_member();
        first += picked == band;
        second += picked == column;
    }
    // Holds only if no pick was null or some other zone.
    EXPECT_EQ(first + second, 90000);
    EXPECT_NEAR(first, 40000, 600);
    EXPECT_NEAR(second, 50000, 600);
}

TEST(ZoneCompound, WithoutMembersItAnswersItsCentre)
{
    ZoneCompound zones;
    EXPECT_FALSE(zones.pick_member());
    EXPECT_EQ(zones.random_point(), (Point2f{0, 0}));
    // The centre it answers is still not inside it, since there is no member to contain the point.
    EXPECT_FALSE(zones.contains(0, 0));
}

TEST(ZoneCompound, AMemberWithoutAreaIsPickedOnlyByADrawOfZeroWhenItComesFirst)
{
    ZoneCompound zones;
    // Zero width makes the area 0. It is added before the square because only the first member can
    // be met by a draw of exactly 0.
    const auto line = box(0, 0, 0, 10);
    const auto square = box(0, 0, 10, 10);
    zones.add(line);
    zones.add(square);
    Engine::SeedRuntimeRand(11);
    int line_picks = 0;
    for (int i = 0; i < 5000; ++i)
        line_picks += zones.pick_member() == line;
    // Only rand() = 0 gives a draw of 0; about one draw in 32768.
    EXPECT_LE(line_picks, 3);
}

TEST(ZoneBox, WritesTwoVersionBytesAndFourFloats)
{
    tovak::io::MemBuf buffer;
    tovak::io::OStream out(&buffer);
    box(1.5f, 2, 800, 50)->write(out);
    // Two version bytes and four floats of 4 bytes. This is an ASSERT because the comparisons
    // below read that many bytes from the buffer.
    ASSERT_EQ(buffer.size(), 18u);
    const float floats[4] = {1.5f, 2, 800, 50};
    // The explicit length is needed: without it the string would end at the first zero byte and be
    // empty.
    EXPECT_EQ(std::string(buffer.data(), 2), std::string("\0\0", 2));
    EXPECT_EQ(std::memcmp(buffer.data() + 2, floats, 16), 0);

    ZoneBox copy;
    tovak::io::IStream in(&buffer);
    copy.read(in);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(copy.left(), 1.5f);
    EXPECT_EQ(copy.bottom(), 50.0f);
}

TEST(ZoneCompound, ComesBackFromItsStreamFormWithItsMembersAndFigures)
{
    ZoneCompound zones;
    zones.add(box(0, 0, 800, 50));
    zones.add(box(0, 50, 100, 550));
    tovak::io::MemBuf buffer;
    {
        tovak::io::OStream out(&buffer);
        zones.write(out);
        // After the two version bytes comes the member count, 2, as four bytes with the lowest
        // first.
        EXPECT_EQ(std::string(buffer.data(), 6), std::string("\0\0\x02\0\0\0", 6)); // versions, count
    }
    ZoneCompound copy;
    tovak::io::IStream in(&buffer);
    copy.read(in);
    EXPECT_TRUE(in.good());
    ASSERT_EQ(copy.members().size(), 2u);
    EXPECT_EQ(copy.area(), zones.area());
    EXPECT_EQ(copy.centre(), zones.centre());
    EXPECT_EQ(copy.radius(), zones.radius());
    // (50, 300) lies in the second box alone and (150, 300) in neither, so this shows that the
    // members' own edges came back, not just the totals.
    EXPECT_TRUE(copy.contains(50, 300));
    EXPECT_FALSE(copy.contains(150, 300));
}

} // namespace
