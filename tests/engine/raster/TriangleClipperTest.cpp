/*
 * Checks how Engine::ClipTriangleToRect cuts a triangle to a rectangle. Each test passes its
 * vertices through Clip, which runs the clipper and keeps the resulting polygon together with the
 * pool that holds newly made vertices. The polygon is a list of pointers, some to the test's own
 * vertices and some into the pool, so both must outlive the checks.
 */
#include "engine/raster/TriangleClipper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Engine::TexturedVertex;

namespace {

// polygon may point into pool of the same object, so a copied Clipped would still refer to the
// vertices of its source.
struct Clipped {
    int count;
    std::vector<const TexturedVertex*> polygon;
    Engine::TriangleClipPool pool;
};

void Clip(const TexturedVertex& a, const TexturedVertex& b, const TexturedVertex& c, Clipped& out, float left = 0,
    float right = 9, float top = 0, float bottom = 9)
{
    const TexturedVertex* triangle[3] = {&a, &b, &c};
    const TexturedVertex* list[Engine::kClipListSize];
    out.pool.mCount = 99; // reset by every call
    out.count = Engine::ClipTriangleToRect(triangle, list, left, right, top, bottom, out.pool);
    out.polygon.assign(list, list + out.count);
    // The list ends with a null pointer after the last vertex, so kClipListSize must leave room
    // for one entry beyond the polygon.
    EXPECT_EQ(list[out.count], nullptr);
}

// Only the first mCount vertices of the pool count, so a pointer to an unused slot fails as well.
bool InPool(const Clipped& c, const TexturedVertex* v)
{
    return v >= c.pool.mVertices && v < c.pool.mVertices + c.pool.mCount;
}

} // namespace

TEST(TriangleClipper, InsideTriangleComesBackAsItIs)
{
    const TexturedVertex a{1, 1, 0, 0, 0}, b{9, 1, 1, 0, 0}, c{1, 9, 0, 1, 0};
    Clipped out;
    Clip(a, b, c, out);
    ASSERT_EQ(out.count, 3);
    EXPECT_EQ(out.polygon, (std::vector<const TexturedVertex*>{&a, &b, &c}));
    EXPECT_EQ(out.pool.mCount, 0);
}

TEST(TriangleClipper, CutAgainstTheLeftBound)
{
    // Only a lies outside, 2 units left of x = 0. Both of its edges run 6 units in x, so each is
    // cut at t = 2/6: a-b at (0, 0) and c-a at (0, 2).
    const TexturedVertex a{-2, 0, 0, 0, 0xFF000000}, b{4, 0, 1, 0, 0xFFFFFFFF}, c{4, 6, 1, 1, 0xFFFFFFFF};
    Clipped out;
    Clip(a, b, c, out);
    ASSERT_EQ(out.count, 4);
    const float expected[4][2] = {{0, 0}, {4, 0}, {4, 6}, {0, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(out.polygon[i]->mX, expected[i][0], 1e-5) << i;
        EXPECT_NEAR(out.polygon[i]->mY, expected[i][1], 1e-5) << i;
    }
    EXPECT_TRUE(InPool(out, out.polygon[0]));
    EXPECT_EQ(out.polygon[1], &b);
    EXPECT_EQ(out.polygon[2], &c);
    EXPECT_TRUE(InPool(out, out.polygon[3]));
    // t = 1/3 from the outside vertex: u and colour a third of the way.
    EXPECT_FLOAT_EQ(out.polygon[0]->mU, 1.0f / 3);
    // A third of 255 is 85, or 0x55; alpha is 0xFF at both ends and stays so.
    EXPECT_EQ(out.polygon[0]->mColor, 0xFF555555u);
    EXPECT_FLOAT_EQ(out.polygon[3]->mV, 1.0f / 3);
}

TEST(TriangleClipper, ColourChannelsTruncate)
{
    // Crossing at t = 0.5 from black toward white.
    const TexturedVertex a{-4, 2, 0, 0, 0xFF000000}, b{4, 2, 0, 0, 0xFFFFFFFF}, c{4, 6, 0, 0, 0xFFFFFFFF};
    Clipped out;
    Clip(a, b, c, out);
    ASSERT_EQ(out.count, 4);
    // Half of 255 is 127.5, which truncates to 0x7F; rounding up would give 0x80.
    EXPECT_EQ(out.polygon[0]->mColor, 0xFF7F7F7Fu);
}

TEST(TriangleClipper, BoundsAreInclusiveAndOutsideGivesNothing)
{
    struct Case {
        TexturedVertex a, b, c;
        int count;
    };
    const Case cases[] = {
        {{9, 0, 0, 0, 0}, {9, 9, 0, 0, 0}, {0, 9, 0, 0, 0}, 3}, // on right and bottom
        {{-5, 0, 0, 0, 0}, {-1, 3, 0, 0, 0}, {-0.5f, 9, 0, 0, 0}, 0}, // left of the rectangle
        {{0, 10, 0, 0, 0}, {5, 12, 0, 0, 0}, {9, 9.5f, 0, 0, 0}, 0}, // below
        {{0, 0, 0, 0, 0}, {9.5f, 0, 0, 0, 0}, {0, 9, 0, 0, 0}, 4}, // cut along x = 9
    };
    for (const Case& c : cases) {
        Clipped out;
        Clip(c.a, c.b, c.c, out);
        EXPECT_EQ(out.count, c.count) << c.a.mX << "," << c.a.mY;
        for (const TexturedVertex* v : out.polygon) {
            EXPECT_LE(v->mX, 9.0f);
            EXPECT_LE(v->mY, 9.0f);
        }
    }
}

TEST(TriangleClipper, EnclosingTriangleBecomesTheRectangle)
{
    // The long side lies on x + y = 200, far beyond (9, 9), so the rectangle is wholly inside and
    // no input vertex survives. u and v grow by 1 over 400 units from -100, which gives the
    // formulas below.
    const TexturedVertex a{-100, -100, 0, 0, 0xFFFFFFFF}, b{300, -100, 1, 0, 0xFFFFFFFF},
        c{-100, 300, 0, 1, 0x00000000};
    Clipped out;
    Clip(a, b, c, out);
    ASSERT_EQ(out.count, 4);
    int corners = 0;
    for (const TexturedVertex* v : out.polygon) {
        EXPECT_TRUE(InPool(out, v));
        EXPECT_TRUE(std::abs(v->mX) < 1e-4 || std::abs(v->mX - 9) < 1e-4) << v->mX;
        EXPECT_TRUE(std::abs(v->mY) < 1e-4 || std::abs(v->mY - 9) < 1e-4) << v->mY;
        EXPECT_NEAR(v->mU, (v->mX + 100) / 400, 1e-6);
        EXPECT_NEAR(v->mV, (v->mY + 100) / 400, 1e-6);
        ++corners;
    }
    EXPECT_EQ(corners, 4);
}

// The two triangles pass the edge p-q in opposite directions. The comparisons are exact because
// even a tiny difference would open a crack or an overlap between neighbours.
TEST(TriangleClipper, SharedEdgeIsCutAtTheSamePointInBothWindings)
{
    const TexturedVertex p{-3.3f, 1.7f, 0.1f, 0.2f, 0xFF102030}, q{7.1f, 8.3f, 0.9f, 0.7f, 0x80FFEEDD};
    const TexturedVertex r{5, -1, 0, 0, 0}, s{-1, 12, 0, 0, 0};
    Clipped first, second;
    Clip(p, q, r, first);
    Clip(q, p, s, second);
    // The y range tells this crossing from the other cut at x = 0, near y = 0.6 in the first
    // triangle. If none is found, the zero vertex returned fails the checks below.
    auto onLeft = [](const Clipped& c) {
        // The crossing of the edge p-q with x = 0 lies near y = 3.8.
        for (const TexturedVertex* v : c.polygon)
            if (std::abs(v->mX) < 1e-4f && v->mY > 2 && v->mY < 5)
                return *v;
        return TexturedVertex{};
    };
    const TexturedVertex x = onLeft(first), y = onLeft(second);
    EXPECT_NEAR(x.mY, 3.79f, 0.01f);
    EXPECT_EQ(x.mX, y.mX);
    EXPECT_EQ(x.mY, y.mY);
    EXPECT_EQ(x.mU, y.mU);
    EXPECT_EQ(x.mV, y.mV);
    EXPECT_EQ(x.mColor, y.mColor);
}
