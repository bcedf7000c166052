#pragma once
// The mapped triangle as the game draws it: the same arithmetic as the reference drawing, with
// the work that cannot change a bit left out. A pixel square far outside a polygon (beyond one of
// its sides, or beyond one side of the square) gets nothing; one far inside gets the area the
// clipping of a whole square always yields; a polygon far inside one square is its own clipping.
// Every other square is clipped as the reference clips it, in arrays on the stack, leaving out the
// steps whose line lies beyond the polygon's box and sharing a column's first cut (in the AVX2
// build, in the lanes of two wide registers instead, measured as soon as it is cut). A source
// pixel that adds nothing is not read, and each corner of a column's pixels is mapped once. A
// pixel whose preimage touches transparent black source pixels alone keeps what it holds, as the
// reference leaves it, without its preimage being clipped; in any other preimage of quiet
// coordinates, a transparent black square is not clipped either.
//
// Everything here lies in an unnamed namespace: each file that includes it (the plain build and
// the AVX2 build) gets its own copy, made with its own flags, and shares none with the other.
#include "engine/graphics/MemoryImage.h"
#include "library/ui/MappedTriangle.h"
#include "library/ui/MappedTriangleParts.h"

#include <cmath>
#include <cstdint>
#include <emmintrin.h>
#include <limits>

namespace tovak {
namespace ui {

namespace {

// How far (in pixels) a square must lie from a polygon's side for the shortcuts: far beyond the
// rounding of any coordinate the drawing meets.
constexpr float kClearance = 1.0f / 16.0f;

using mapped::NearDuplicate;
using mapped::Side;

// One side of the square, as the reference's ClipEdge with its fields fixed: 0 left, 1 top,
// 2 right, 3 bottom.
template <int E>
struct SquareSide {
    float x, y; // the edge's point
    static constexpr bool horizontal = E == 1 || E == 3;
};

// The reference's capacity of a polygon.
constexpr int kCapacity = static_cast<int>(Polygon::Capacity);

// Coordinates below this size keep the rounding of the clipping's crossing points far below the
// clearance, so that a polygon's box tells which lines cannot cut it; beyond it every square is
// clipped in full.
constexpr float kQuietCoordinate = 4096.0f;

// One clipping step of the reference, from `in` (n points, at most 8) into `out`: each point kept
// when inside, followed by the crossing point of its edge when the edge changes side, then the
// points that coincide with their successor dropped. Each point is dropped or kept as soon as its
// successor comes. Gives the count left, 0 when fewer than three came (the reference stops
// there); `distinct` tells whether none was dropped, when no two neighbours left are near. The
// points are finite, so that the reference's inside test, (p - edge) · normal >= 0, is the sign of
// the point's side: not below the left and top lines, not beyond the right and bottom ones.
template <int E>
int clip(const Point2* in, int n, Point2* out, const SquareSide<E>& side, float near_duplicate, bool& distinct)
{
    constexpr bool horizontal = SquareSide<E>::horizontal;
    const float e = horizontal ? side.y : side.x;
    // The points' coordinates are handled one by one (a pair held as one 64-bit word would have
    // to be taken apart for every comparison).
    auto near = [near_duplicate](float px, float py, float qx, float qy) {
        const float dx = px - qx, dy = py - qy;
        return dx * dx + dy * dy < near_duplicate;
    };
    // Two points kept one after the other were neighbours before: apart when no two neighbours
    // were near.
    const bool apart = distinct;
    int count = 0, left = 0;
    float first_x = 0.0f, first_y = 0.0f, pending_x = 0.0f, pending_y = 0.0f;
    bool first_kept = false, pending_kept = false; // the polygon's own point, kept
    auto push = [&](float x, float y, bool kept) {
        if (count == 0) {
            first_x = x;
            first_y = y;
            first_kept = kept;
        } else if ((kept && pending_kept && apart) || !near(pending_x, pending_y, x, y)) {
            out[left].x = pending_x;
            out[left].y = pending_y;
            ++left;
        }
        pending_x = x;
        pending_y = y;
        pending_kept = kept;
        ++count;
    };
    auto side_of = [&](int i) { return Side((horizontal ? in[i].y : in[i].x) - e); };
    const int first_side = side_of(0);
    auto edge = [&](int i, int j, int side_p, int side_q) {
        const float x = in[i].x, y = in[i].y;
        if (E < 2 ? side_p >= 0 : side_p <= 0)
            push(x, y, true);
        if (side_p != side_q) {
            // The reference's crossing point, the same operations in the same order.
            if (horizontal)
                push(x + (e - y) * (in[j].x - x) / (in[j].y - y), e, false);
            else
                push(e, y + (e - x) * (in[j].y - y) / (in[j].x - x), false);
        }
    };
    int side_p = first_side;
    for (int i = 0; i + 1 < n; ++i) {
        const int side_q = side_of(i + 1);
        edge(i, i + 1, side_p, side_q);
        side_p = side_q;
    }
    edge(n - 1, 0, side_p, first_side);
    if (count < 3)
        return 0;
    // When the first point and the last are both the polygon's own, they are its first and last
    // (a point kept is followed by a point put in where the polygon leaves the inside), which
    // were neighbours before.
    const bool wrap_apart = apart && first_kept && pending_kept;
    if (wrap_apart || !near(pending_x, pending_y, first_x, first_y)) {
        out[left].x = pending_x;
        out[left].y = pending_y;
        ++left;
    }
    distinct = left == count;
    return left;
}

// std::fmin and std::fmax without the library call: a value that is not a number gives way to
// the other.
inline float smaller(float a, float b) { return b < a || a != a ? b : a; }
inline float larger(float a, float b) { return b > a || a != a ? b : a; }

float distance(const Point2& a, const Point2& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// polygon_area of the points, one triangle after another. Triangle k of the fan ends with the side
// from its last point back to the first, which is the next triangle's first side: measured once (a
// difference and its negation square alike), and each triangle's area finished as triangle_area
// finishes it.
float fan_area_in_turn(const Point2* p, int n)
{
    float area = 0.0f;
    float d1 = distance(p[0], p[1]);
    for (int i = 1; i + 1 < n; ++i) {
        const float d2 = distance(p[i], p[i + 1]), d3 = distance(p[i + 1], p[0]);
        const float s = (d3 + d2 + d1) * 0.5f;
        const float product = (s - d3) * (s - d2) * (s - d1) * s;
        area += product > 0.0f ? std::sqrt(product) : 0.0f;
        d1 = d3;
    }
    return area;
}

// The sum of the four lanes in order, the first one first.
inline float SumInOrder(__m128 a)
{
    __m128 area = _mm_add_ss(a, _mm_shuffle_ps(a, a, _MM_SHUFFLE(1, 1, 1, 1)));
    area = _mm_add_ss(area, _mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 2, 2, 2)));
    area = _mm_add_ss(area, _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 3, 3, 3)));
    return _mm_cvtss_f32(area);
}

// The areas of the triangles of a fan of n (3 to 6) points, one to a lane: lane k is the
// triangle of point 0 (x0, y0), point k + 1 (x1, y1) and point k + 2 (x2, y2), each measured by
// its sides' lengths; the lanes past the fan hold zeros.
inline __m128 fan_lanes_areas(__m128 x0, __m128 y0, __m128 x1, __m128 y1, __m128 x2, __m128 y2, int n)
{
    auto length = [](__m128 dx, __m128 dy) { return _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy))); };
    const __m128 d1 = length(_mm_sub_ps(x0, x1), _mm_sub_ps(y0, y1));
    const __m128 d2 = length(_mm_sub_ps(x1, x2), _mm_sub_ps(y1, y2));
    // Side 3 of triangle k runs from point k + 2 to point 0, side 1 of triangle k + 1 back again:
    // up to five points, every such side is in d1 already (the last lane only in a triangle past
    // the fan), and its length the same (a difference and its negation square alike).
    const __m128 d3 = n < 6 ? _mm_castsi128_ps(_mm_srli_si128(_mm_castps_si128(d1), 4))
                            : length(_mm_sub_ps(x2, x0), _mm_sub_ps(y2, y0));
    const __m128 s = _mm_mul_ps(_mm_add_ps(_mm_add_ps(d3, d2), d1), _mm_set1_ps(0.5f));
    const __m128 product
        = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_sub_ps(s, d3), _mm_sub_ps(s, d2)), _mm_sub_ps(s, d1)), s);
    // The root where the product is above zero, else zero (also where it is not a number).
    const __m128 in_fan = _mm_castsi128_ps(_mm_cmplt_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(n - 2)));
    return _mm_and_ps(_mm_sqrt_ps(_mm_max_ps(product, _mm_setzero_ps())), in_fan);
}

// Their sum, the fan's area.
inline float fan_lanes_area(__m128 x0, __m128 y0, __m128 x1, __m128 y1, __m128 x2, __m128 y2, int n)
{
    return SumInOrder(fan_lanes_areas(x0, y0, x1, y1, x2, y2, n));
}

// polygon_area of the points. Up to six points the fan's four triangles are measured in the lanes
// of one register, each lane with the operations triangle_area does, and the areas added in the
// fan's order; a lane past the fan adds a zero, which leaves the sum as it was.
float fan_area(const Point2* p, int n)
{
    if (n < 3)
        return 0.0f;
    if (n > 6)
        return fan_area_in_turn(p, n);
    // Lane k is the triangle of the points 0, k + 1 and k + 2; a point past the last is the first.
    auto point = [p, n](int i) -> const Point2& { return p[i < n ? i : 0]; };
    const Point2 &q3 = point(3), &q4 = point(4), &q5 = point(5);
    const __m128 x1 = _mm_setr_ps(p[1].x, p[2].x, q3.x, q4.x), y1 = _mm_setr_ps(p[1].y, p[2].y, q3.y, q4.y);
    const __m128 x2 = _mm_setr_ps(p[2].x, q3.x, q4.x, q5.x), y2 = _mm_setr_ps(p[2].y, q3.y, q4.y, q5.y);
    return fan_lanes_area(_mm_set1_ps(p[0].x), _mm_set1_ps(p[0].y), x1, y1, x2, y2, n);
}

// fan_area of the points, read from memory that holds at least six of them: two points to a load
// in place of a load for each coordinate. The lanes that read past the polygon's own points are
// left out of the sum, as fan_area leaves out a lane past its fan.
float fan_area_padded(const Point2* p, int n)
{
    if (n < 3)
        return 0.0f;
    if (n > 6)
        return fan_area_in_turn(p, n);
    const float* f = &p[0].x;
    const __m128 v12 = _mm_loadu_ps(f + 2), v34 = _mm_loadu_ps(f + 6);
    const __m128 v23 = _mm_loadu_ps(f + 4), v45 = _mm_loadu_ps(f + 8);
    const __m128 x1 = _mm_shuffle_ps(v12, v34, _MM_SHUFFLE(2, 0, 2, 0)),
                 y1 = _mm_shuffle_ps(v12, v34, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 x2 = _mm_shuffle_ps(v23, v45, _MM_SHUFFLE(2, 0, 2, 0)),
                 y2 = _mm_shuffle_ps(v23, v45, _MM_SHUFFLE(3, 1, 3, 1));
    return fan_lanes_area(_mm_set1_ps(p[0].x), _mm_set1_ps(p[0].y), x1, y1, x2, y2, n);
}

#if !defined(BRAKKEN_MAPPED_AVX2)
// The fan areas of two polygons of three to six points each, read from memory that holds at
// least six points of each (the plain build measures a small box's squares two at a time).
void fan_area_pair(const Point2* p, int n, const Point2* q, int m, float& area_p, float& area_q)
{
    area_p = fan_area_padded(p, n);
    area_q = fan_area_padded(q, m);
}
#endif

// The sides of a polygon of three or four points, four lanes at once: side i runs from (ax, ay)
// to (bx, by); a triangle's fourth lane repeats its first side.
struct Corners {
    __m128 ax, ay, bx, by;

    Corners(const Point2* points, int count)
    {
        // Built from the points' own values (not through a buffer, which a wide load could only
        // read after the narrow writes that made it had gone to memory).
        const Point2& p0 = points[0];
        const Point2& p1 = points[1];
        const Point2& p2 = points[2];
        const Point2& p3 = points[count == 3 ? 0 : 3];
        const Point2& after = points[count == 3 ? 1 : 0];
        ax = _mm_setr_ps(p0.x, p1.x, p2.x, p3.x);
        ay = _mm_setr_ps(p0.y, p1.y, p2.y, p3.y);
        bx = _mm_setr_ps(p1.x, p2.x, p3.x, after.x);
        by = _mm_setr_ps(p1.y, p2.y, p3.y, after.y);
    }
};

inline __m128 Magnitude(__m128 v) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), v); }

// What clipping leaves of a polygon in one square: its points, when their area is still to be
// measured, or else the area itself.
struct Cut {
    const Point2* points = nullptr;
    int count = 0;
    float area = 0.0f;

    float measured() const { return points ? fan_area_padded(points, count) : area; }
};

#if defined(BRAKKEN_MAPPED_AVX2)
// A polygon of up to eight points in the lanes of two wide registers, one for each coordinate, so
// that a clipping step handles all its points at once and keeps them out of memory; the lanes past
// its count hold anything.
struct Lanes {
    __m256 x, y;
    int n;
    bool distinct; // no two neighbours are near duplicates
};

// Orders of lanes, as bytes widened to lane indices when used.
struct LaneTables {
    // The lanes of the bits set in a mask, lowest first.
    uint8_t packed[256][8];
    // For a count n, each lane's successor within the first n lanes.
    uint8_t next[9][8];
    // For a count k, lane i takes lane i - k (mod 8).
    uint8_t shifted[9][8];
    // For a four-point polygon whose points all lie off the line, by the set of its points inside:
    // the lanes in the order the step puts them out (point i in lane i, the crossing point on its
    // edge to the next in lane 4 + i), and their count, 0 where no convex polygon gives the set.
    uint8_t quad_order[16][8];
    uint8_t quad_count[16];
};

constexpr LaneTables MakeLaneTables()
{
    LaneTables t{};
    for (int m = 0; m < 256; ++m) {
        int k = 0;
        for (int i = 0; i < 8; ++i) {
            if (m >> i & 1)
                t.packed[m][k++] = static_cast<uint8_t>(i);
        }
    }
    for (int n = 0; n <= 8; ++n) {
        for (int i = 0; i < 8; ++i) {
            t.next[n][i] = static_cast<uint8_t>(i + 1 < n ? i + 1 : 0);
            t.shifted[n][i] = static_cast<uint8_t>((i - n) & 7);
        }
    }
    for (int m = 0; m < 16; ++m) {
        auto in = [m](int i) { return (m >> (i & 3) & 1) != 0; };
        int changes = 0;
        for (int i = 0; i < 4; ++i)
            changes += in(i) != in(i + 1);
        if (changes > 2)
            continue;
        int k = 0;
        for (int i = 0; i < 4; ++i) {
            if (in(i))
                t.quad_order[m][k++] = static_cast<uint8_t>(i);
            if (in(i) != in(i + 1))
                t.quad_order[m][k++] = static_cast<uint8_t>(4 + i);
        }
        t.quad_count[m] = static_cast<uint8_t>(k);
    }
    return t;
}

constexpr LaneTables kLaneTables = MakeLaneTables();

inline __m256i LaneIndices(const uint8_t* bytes)
{
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)));
}

// All bits set in the lanes below n.
inline __m256 FirstLanes(int n)
{
    return _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
}

// The lanes 0 to 3 (or 4 to 7) of a and b taken in turn: a0, b0, a1, b1 and so on.
inline __m256 LowPairs(__m256 a, __m256 b)
{
    return _mm256_permute2f128_ps(_mm256_unpacklo_ps(a, b), _mm256_unpackhi_ps(a, b), 0x20);
}

inline __m256 HighPairs(__m256 a, __m256 b)
{
    return _mm256_permute2f128_ps(_mm256_unpacklo_ps(a, b), _mm256_unpackhi_ps(a, b), 0x31);
}

// The lanes below `count` with their near duplicates (points that coincide with their successor)
// dropped, as the reference drops them.
inline void DropNear(Lanes& p, __m256 x, __m256 y, int count, float near_duplicate)
{
    const __m256i after = LaneIndices(kLaneTables.next[count]);
    const __m256 dx = _mm256_sub_ps(x, _mm256_permutevar8x32_ps(x, after));
    const __m256 dy = _mm256_sub_ps(y, _mm256_permutevar8x32_ps(y, after));
    const int all = (1 << count) - 1;
    const int near = _mm256_movemask_ps(_mm256_cmp_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)),
                         _mm256_set1_ps(near_duplicate), _CMP_LT_OQ))
        & all;
    if (near == 0) {
        p.x = x;
        p.y = y;
        p.n = count;
        p.distinct = true;
        return;
    }
    const __m256i kept = LaneIndices(kLaneTables.packed[all & ~near]);
    p.x = _mm256_permutevar8x32_ps(x, kept);
    p.y = _mm256_permutevar8x32_ps(y, kept);
    p.n = __builtin_popcount(static_cast<unsigned>(all & ~near));
    p.distinct = false;
}

// clip on a polygon in lanes: the same points in the same order, with the same bits. A polygon of
// four distinct points off the line (the usual step) takes its order from a table; any other goes
// through every candidate. Gives false when more than eight points would come out, for the caller
// to clip that square the plain way.
template <int E>
bool clip_lanes(Lanes& p, float e, float near_duplicate)
{
    constexpr bool horizontal = E == 1 || E == 3;
    const int n = p.n;
    if (n == 4 && p.distinct) {
        const __m128 x = _mm256_castps256_ps128(p.x), y = _mm256_castps256_ps128(p.y);
        const __m128 line = _mm_set1_ps(e), zero = _mm_setzero_ps();
        const __m128 d = _mm_sub_ps(horizontal ? y : x, line);
        const int above = _mm_movemask_ps(_mm_cmpgt_ps(d, zero)), below = _mm_movemask_ps(_mm_cmplt_ps(d, zero));
        const int inside = E < 2 ? above : below;
        if ((above | below) == 15 && (kLaneTables.quad_count[inside] || inside == 0)) {
            if (inside == 0) {
                p.n = 0;
                return true;
            }
            if (inside == 15)
                return true; // every point kept, none near another
            // The crossing points of all four edges (the reference's operations in its order);
            // those of edges that do not cross are not used.
            const __m128 nx = _mm_shuffle_ps(x, x, _MM_SHUFFLE(0, 3, 2, 1));
            const __m128 ny = _mm_shuffle_ps(y, y, _MM_SHUFFLE(0, 3, 2, 1));
            __m128 cx = line, cy = line;
            if (horizontal)
                cx = _mm_add_ps(x, _mm_div_ps(_mm_mul_ps(_mm_sub_ps(line, y), _mm_sub_ps(nx, x)), _mm_sub_ps(ny, y)));
            else
                cy = _mm_add_ps(y, _mm_div_ps(_mm_mul_ps(_mm_sub_ps(line, x), _mm_sub_ps(ny, y)), _mm_sub_ps(nx, x)));
            const __m256i order = LaneIndices(kLaneTables.quad_order[inside]);
            DropNear(p, _mm256_permutevar8x32_ps(_mm256_set_m128(cx, x), order),
                _mm256_permutevar8x32_ps(_mm256_set_m128(cy, y), order), kLaneTables.quad_count[inside],
                near_duplicate);
            return true;
        }
    }
    const __m256 zero = _mm256_setzero_ps(), line = _mm256_set1_ps(e);
    const __m256 d = _mm256_sub_ps(horizontal ? p.y : p.x, line);
    const __m256 above = _mm256_cmp_ps(d, zero, _CMP_GT_OQ), not_below = _mm256_cmp_ps(d, zero, _CMP_GE_OQ);
    const __m256i next = LaneIndices(kLaneTables.next[n]);
    const __m256 nx = _mm256_permutevar8x32_ps(p.x, next), ny = _mm256_permutevar8x32_ps(p.y, next);
    const __m256 valid = FirstLanes(n);
    // The side (above, on or below the line) changes where either test differs from the next
    // point's.
    const __m256 crosses = _mm256_and_ps(valid,
        _mm256_or_ps(_mm256_xor_ps(above, _mm256_permutevar8x32_ps(above, next)),
            _mm256_xor_ps(not_below, _mm256_permutevar8x32_ps(not_below, next))));
    const __m256 kept = _mm256_and_ps(valid, E < 2 ? not_below : _mm256_andnot_ps(above, valid));
    // A lane whose edge does not cross divides by one.
    const __m256 one = _mm256_set1_ps(1.0f);
    __m256 cx = line, cy = line;
    if (horizontal) {
        const __m256 across = _mm256_blendv_ps(one, _mm256_sub_ps(ny, p.y), crosses);
        cx = _mm256_add_ps(p.x, _mm256_div_ps(_mm256_mul_ps(_mm256_sub_ps(line, p.y), _mm256_sub_ps(nx, p.x)), across));
    } else {
        const __m256 across = _mm256_blendv_ps(one, _mm256_sub_ps(nx, p.x), crosses);
        cy = _mm256_add_ps(p.y, _mm256_div_ps(_mm256_mul_ps(_mm256_sub_ps(line, p.x), _mm256_sub_ps(ny, p.y)), across));
    }
    // The candidates in order, each point followed by the crossing point on its edge: points 0 to
    // 3 in one register, 4 to 7 in another.
    const int low_mask = _mm256_movemask_ps(LowPairs(kept, crosses));
    const int high_mask = n > 4 ? _mm256_movemask_ps(HighPairs(kept, crosses)) : 0;
    const int low_count = __builtin_popcount(static_cast<unsigned>(low_mask));
    const int count = low_count + __builtin_popcount(static_cast<unsigned>(high_mask));
    if (count < 3) {
        p.n = 0;
        return true;
    }
    if (count > 8)
        return false;
    const __m256i low_order = LaneIndices(kLaneTables.packed[low_mask]);
    __m256 x = _mm256_permutevar8x32_ps(LowPairs(p.x, cx), low_order);
    __m256 y = _mm256_permutevar8x32_ps(LowPairs(p.y, cy), low_order);
    if (high_mask) {
        // The later candidates packed after the earlier ones.
        const __m256i high_order = _mm256_permutevar8x32_epi32(
            LaneIndices(kLaneTables.packed[high_mask]), LaneIndices(kLaneTables.shifted[low_count]));
        const __m256 earlier = FirstLanes(low_count);
        x = _mm256_blendv_ps(_mm256_permutevar8x32_ps(HighPairs(p.x, cx), high_order), x, earlier);
        y = _mm256_blendv_ps(_mm256_permutevar8x32_ps(HighPairs(p.y, cy), high_order), y, earlier);
    }
    DropNear(p, x, y, count, near_duplicate);
    return true;
}

// fan_area of a polygon in lanes (three to eight points).
inline float fan_area_lanes(const Lanes& p)
{
    const int n = p.n;
    if (n > 6) {
        alignas(32) float xs[8], ys[8];
        _mm256_store_ps(xs, p.x);
        _mm256_store_ps(ys, p.y);
        Point2 points[8];
        for (int i = 0; i < n; ++i)
            points[i] = Point2{xs[i], ys[i]};
        return fan_area_in_turn(points, n);
    }
    const __m256i one_on = _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 0);
    const __m256i two_on = _mm256_setr_epi32(2, 3, 4, 5, 6, 7, 0, 1);
    const __m128 x0 = _mm_broadcastss_ps(_mm256_castps256_ps128(p.x));
    const __m128 y0 = _mm_broadcastss_ps(_mm256_castps256_ps128(p.y));
    const __m128 x1 = _mm256_castps256_ps128(_mm256_permutevar8x32_ps(p.x, one_on));
    const __m128 y1 = _mm256_castps256_ps128(_mm256_permutevar8x32_ps(p.y, one_on));
    const __m128 x2 = _mm256_castps256_ps128(_mm256_permutevar8x32_ps(p.x, two_on));
    const __m128 y2 = _mm256_castps256_ps128(_mm256_permutevar8x32_ps(p.y, two_on));
    // Up to four points, the lanes past the fan add zeros, which leave the sum as it was: only the
    // fan's own are added.
    const __m128 areas = fan_lanes_areas(x0, y0, x1, y1, x2, y2, n);
    if (n == 3)
        return _mm_cvtss_f32(areas);
    if (n == 4)
        return _mm_cvtss_f32(_mm_add_ss(areas, _mm_shuffle_ps(areas, areas, _MM_SHUFFLE(1, 1, 1, 1))));
    return SumInOrder(areas);
}
#endif

// pixel_coverage of a convex polygon of three or four points, bit for bit, square after square.
// A step whose line lies beyond the polygon's box by the clearance keeps every point, and so
// keeps the polygon when no two neighbours are near: it is left out. The cut at a square's left
// side depends on the column alone (the row enters it multiplied by zero), so that the squares
// of one column, asked one after the other, share it. Polygons of other sizes or far-out
// coordinates are clipped the plain way.
class SquareClipper {
public:
    SquareClipper(const Corners& corners, const Point2* points, int count, float near_duplicate)
        : m_count(count), m_near_duplicate(near_duplicate)
    {
        const __m128 limit = _mm_set1_ps(kQuietCoordinate);
        m_quiet = _mm_movemask_ps(_mm_and_ps(
                      _mm_cmplt_ps(Magnitude(corners.ax), limit), _mm_cmplt_ps(Magnitude(corners.ay), limit)))
            == 0xF;
        const __m128 dx = _mm_sub_ps(corners.ax, corners.bx), dy = _mm_sub_ps(corners.ay, corners.by);
        m_distinct = _mm_movemask_ps(
                         _mm_cmplt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_set1_ps(near_duplicate)))
            == 0;
        for (int i = 0; i < count; ++i)
            m_points[i] = points[i];
#if defined(BRAKKEN_MAPPED_AVX2)
        if (count >= 3) {
            const Point2& last = points[count - 1];
            m_lanes.x = _mm256_setr_ps(points[0].x, points[1].x, points[2].x, last.x, 0.0f, 0.0f, 0.0f, 0.0f);
            m_lanes.y = _mm256_setr_ps(points[0].y, points[1].y, points[2].y, last.y, 0.0f, 0.0f, 0.0f, 0.0f);
        }
        m_lanes.n = count;
        m_lanes.distinct = m_distinct;
#endif
        if (m_quiet) {
            // Finite points: the lanes' smallest and largest, in any order.
            auto fold = [](__m128 v, auto pick) {
                v = pick(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
                return _mm_cvtss_f32(pick(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1))));
            };
            auto least = [](__m128 a, __m128 b) { return _mm_min_ps(a, b); };
            auto most = [](__m128 a, __m128 b) { return _mm_max_ps(a, b); };
            m_min_x = fold(corners.ax, least);
            m_max_x = fold(corners.ax, most);
            m_min_y = fold(corners.ay, least);
            m_max_y = fold(corners.ay, most);
            return;
        }
        m_min_x = m_max_x = points[0].x;
        m_min_y = m_max_y = points[0].y;
        for (int i = 1; i < count; ++i) {
            m_min_x = smaller(m_min_x, points[i].x);
            m_max_x = larger(m_max_x, points[i].x);
            m_min_y = smaller(m_min_y, points[i].y);
            m_max_y = larger(m_max_y, points[i].y);
        }
    }

    SquareClipper(const Point2* points, int count, float near_duplicate)
        : SquareClipper(Corners(points, count), points, count, near_duplicate)
    {
    }

    // Whether the points may lie inside some unit square by the clearance, asked once for a
    // polygon instead of within for each square: not when their box is wider or taller than one
    // (within asks for less than one between the square's sides, and the rounded difference of two
    // values less than one apart is at most one). Decided only for boxes that end below the quiet
    // size, where the squares' sides come out exact; any other box may.
    bool may_be_within() const
    {
        return !(m_max_x < kQuietCoordinate && m_max_y < kQuietCoordinate)
            || (m_max_x - m_min_x <= 1.0f && m_max_y - m_min_y <= 1.0f);
    }

    // The points lie inside the unit square at (px, py) by the clearance (never when one is not a
    // number).
    bool within(float px, float py) const
    {
        return m_min_x > px + kClearance && m_max_x < px + 1.0f - kClearance && m_min_y > py + kClearance
            && m_max_y < py + 1.0f - kClearance;
    }

    // The points' box, and whether no two neighbours are near duplicates.
    float min_x() const { return m_min_x; }
    float max_x() const { return m_max_x; }
    float min_y() const { return m_min_y; }
    float max_y() const { return m_max_y; }
    bool distinct() const { return m_distinct; }
    // Whether every point lies below the quiet size, where each square's area comes out finite.
    bool quiet() const { return m_quiet; }

    float area(float px, float py)
    {
        Point2 a[2 * kCapacity], b[2 * kCapacity];
        return cut(px, py, a, b).measured();
    }

    // The clipping of the square at (px, py), in the buffers a and b (each of twice the
    // reference's capacity) or in the clipper's own.
    Cut cut(float px, float py, Point2* a, Point2* b)
    {
        if (m_count < 3)
            return {};
        if (!m_quiet)
            return {nullptr, 0, plain(px, py)};
#if defined(BRAKKEN_MAPPED_AVX2)
        // Measured here: no points to hand back in the buffers.
        static_cast<void>(a);
        static_cast<void>(b);
        return {nullptr, 0, lanes_area(px, py)};
#else
        const Point2* polygon = m_points;
        int n = m_count;
        bool distinct = m_distinct;
        // False when the polygon has grown beyond what the steps here take.
        auto step = [&](auto side, bool cuts) {
            if (!cuts && distinct)
                return true;
            if (n > 8)
                return false;
            Point2* out = polygon == a ? b : a;
            n = clip(polygon, n, out, side, m_near_duplicate, distinct);
            polygon = out;
            return true;
        };
        if (px != m_column) {
            m_column = px;
            m_left_polygon = m_points;
            m_left_count = m_count;
            m_left_distinct = m_distinct;
            if (m_min_x <= px + kClearance || !m_distinct) {
                m_left_count
                    = clip(m_points, m_count, m_left, SquareSide<0>{px, py}, m_near_duplicate, m_left_distinct);
                m_left_polygon = m_left;
            }
        }
        polygon = m_left_polygon;
        n = m_left_count;
        distinct = m_left_distinct;
        if (n < 3)
            return {};
        if (!step(SquareSide<1>{px, py}, !(m_min_y > py + kClearance)))
            return {nullptr, 0, plain(px, py)};
        if (n < 3)
            return {};
        if (!step(SquareSide<2>{px + 1.0f, py + 1.0f}, !(m_max_x < px + 1.0f - kClearance)))
            return {nullptr, 0, plain(px, py)};
        if (n < 3)
            return {};
        if (!step(SquareSide<3>{px + 1.0f, py + 1.0f}, !(m_max_y < py + 1.0f - kClearance)))
            return {nullptr, 0, plain(px, py)};
        if (n < 3)
            return {};
        return {polygon, n, 0.0f};
#endif
    }

private:
#if defined(BRAKKEN_MAPPED_AVX2)
    // cut in lanes, measured at once: the same steps left out, the same cut at a column's left
    // side shared.
    float lanes_area(float px, float py)
    {
        if (px != m_column) {
            m_column = px;
            // Copied a register at a time: a copy of the whole in narrower pieces could be read
            // back a register at a time (here, or by the next square) only once the pieces had
            // reached memory.
            m_left_lanes.x = m_lanes.x;
            m_left_lanes.y = m_lanes.y;
            m_left_lanes.n = m_lanes.n;
            m_left_lanes.distinct = m_lanes.distinct;
            m_left_plain = false;
            if (m_min_x <= px + kClearance || !m_distinct)
                m_left_plain = !clip_lanes<0>(m_left_lanes, px, m_near_duplicate);
        }
        if (m_left_plain)
            return plain(px, py);
        Lanes p = m_left_lanes;
        if (p.n < 3)
            return 0.0f;
        if (!lanes_step<1>(p, py, !(m_min_y > py + kClearance)))
            return plain(px, py);
        if (p.n < 3)
            return 0.0f;
        if (!lanes_step<2>(p, px + 1.0f, !(m_max_x < px + 1.0f - kClearance)))
            return plain(px, py);
        if (p.n < 3)
            return 0.0f;
        if (!lanes_step<3>(p, py + 1.0f, !(m_max_y < py + 1.0f - kClearance)))
            return plain(px, py);
        if (p.n < 3)
            return 0.0f;
        return fan_area_lanes(p);
    }

    // A step left out when its line lies beyond the box and no two neighbours are near; false
    // when the polygon grows beyond the lanes.
    template <int E>
    bool lanes_step(Lanes& p, float line, bool cuts) const
    {
        return (!cuts && p.distinct) || clip_lanes<E>(p, line, m_near_duplicate);
    }

    // Set before they are read (m_lanes for three points or more, m_left_lanes at a new column),
    // and left unset until then: a clipper is made for every pixel's preimage.
    Lanes m_lanes, m_left_lanes;
    bool m_left_plain = false;
#endif

    // The clipping the plain way, for far-out coordinates or a polygon grown beyond what the
    // steps here take.
    float plain(float px, float py) const
    {
        Polygon polygon;
        for (int i = 0; i < m_count; ++i)
            polygon.push_back(m_points[i]);
        return pixel_coverage(Point2{px, py}, polygon);
    }

    Point2 m_points[8]; // the first m_count set
    int m_count;
    float m_near_duplicate;
    bool m_quiet;
    bool m_distinct = false;
    float m_min_x = 0.0f, m_max_x = 0.0f, m_min_y = 0.0f, m_max_y = 0.0f;
    // The last column's cut at its left side.
    float m_column = std::numeric_limits<float>::quiet_NaN();
    Point2 m_left[2 * kCapacity];
    const Point2* m_left_polygon = m_left;
    int m_left_count = 0;
    bool m_left_distinct = false;
};

// A convex polygon given by its corners, with the lines of its sides, so that a square can be
// placed against it quickly.
class ConvexShape {
public:
    ConvexShape(const Point2* points, int count, float near_duplicate)
        : ConvexShape(Corners(points, count), points, count, near_duplicate)
    {
    }

    ConvexShape(const Corners& corners, const Point2* points, int count, float near_duplicate)
        : m_clipper(corners, points, count, near_duplicate)
    {
        // The four sides at once (a triangle's fourth repeats its first: it changes nothing). The
        // inward normal depends on the winding: fixed once the area's sign is known.
        const __m128 zero = _mm_setzero_ps(), negative = _mm_set1_ps(-0.0f);
        const __m128 nx = _mm_sub_ps(corners.ay, corners.by), ny = _mm_sub_ps(corners.bx, corners.ax);
        const __m128 c = _mm_xor_ps(_mm_add_ps(_mm_mul_ps(nx, corners.ax), _mm_mul_ps(ny, corners.ay)), negative);
        // At least the normal's length: the clearance measured with it is at least as wide.
        const __m128 length = _mm_add_ps(Magnitude(nx), Magnitude(ny));
        auto finite = [zero](__m128 v) { return _mm_cmpeq_ps(_mm_sub_ps(v, v), zero); };
        const __m128 usable = _mm_and_ps(_mm_cmpgt_ps(length, zero), _mm_and_ps(finite(length), finite(c)));
        alignas(16) float crossed[4];
        _mm_store_ps(crossed, _mm_sub_ps(_mm_mul_ps(corners.ax, corners.by), _mm_mul_ps(corners.bx, corners.ay)));
        float twice_area = 0.0f;
        for (int i = 0; i < count; ++i)
            twice_area += crossed[i];
        m_usable = _mm_movemask_ps(usable) == 0xF && std::isfinite(twice_area) && twice_area != 0.0f;
        if (!m_usable)
            return;
        const __m128 sign = twice_area > 0.0f ? zero : negative;
        const __m128 sx = _mm_xor_ps(nx, sign), sy = _mm_xor_ps(ny, sign);
        _mm_store_ps(m_nx, sx);
        _mm_store_ps(m_ny, sy);
        _mm_store_ps(m_c, _mm_xor_ps(c, sign));
        _mm_store_ps(m_margin, _mm_mul_ps(_mm_set1_ps(kClearance), length));
        // The offsets of the square's corners farthest inside and farthest outside each side.
        _mm_store_ps(m_lowest, _mm_add_ps(_mm_min_ps(sx, zero), _mm_min_ps(sy, zero)));
        _mm_store_ps(m_highest, _mm_add_ps(_mm_max_ps(sx, zero), _mm_max_ps(sy, zero)));
        m_min_x = m_clipper.min_x();
        m_max_x = m_clipper.max_x();
        m_min_y = m_clipper.min_y();
        m_max_y = m_clipper.max_y();
    }

    // No two neighbouring corners are near duplicates.
    bool distinct() const { return m_clipper.distinct(); }

    const SquareClipper& clipper() const { return m_clipper; }

    enum Place { outside, inside, across };

    // Where the unit square at (px, py) lies: outside or inside the shape by the clearance at
    // least, or across its border.
    Place place(float px, float py) const
    {
        if (!m_usable)
            return across;
        if (m_max_x < px - kClearance || m_min_x > px + 1.0f + kClearance || m_max_y < py - kClearance
            || m_min_y > py + 1.0f + kClearance)
            return outside;
        // The four sides at once.
        const __m128 at = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(_mm_load_ps(m_nx), _mm_set1_ps(px)), _mm_mul_ps(_mm_load_ps(m_ny), _mm_set1_ps(py))),
            _mm_load_ps(m_c));
        const __m128 margin = _mm_load_ps(m_margin);
        if (_mm_movemask_ps(_mm_cmplt_ps(_mm_add_ps(at, _mm_load_ps(m_highest)), _mm_sub_ps(_mm_setzero_ps(), margin))))
            return outside;
        return _mm_movemask_ps(_mm_cmplt_ps(_mm_add_ps(at, _mm_load_ps(m_lowest)), margin)) ? across : inside;
    }

    // The part of the unit square at (px, py) the shape covers, as the reference's clipping finds
    // it; `whole` is what a square far inside gets.
    float square_area(float px, float py, float whole)
    {
        Point2 a[2 * kCapacity], b[2 * kCapacity];
        return square_cut(px, py, whole, a, b).measured();
    }

    Cut square_cut(float px, float py, float whole, Point2* a, Point2* b)
    {
        switch (place(px, py)) {
        case outside:
            return {};
        case inside:
            return {nullptr, 0, whole};
        default:
            return m_clipper.cut(px, py, a, b);
        }
    }

    // The shape lies inside the unit square at (px, py) by the clearance.
    bool within(float px, float py) const { return m_clipper.within(px, py); }

private:
    alignas(16) float m_nx[4], m_ny[4], m_c[4], m_lowest[4], m_highest[4], m_margin[4];
    bool m_usable = true;
    float m_min_x = 0.0f, m_max_x = 0.0f, m_min_y = 0.0f, m_max_y = 0.0f;
    SquareClipper m_clipper;
};

// A square lies inside a polygon by the clearance only when the polygon's area is at least that
// of the square widened by the clearance on each side, (1 + 2 / 16)^2 = 1.27.
constexpr float kNoSquareInside = 1.25f;

// The area from which the squares of a quad's box are placed against it before any is clipped.
// In lanes, clipping a square costs less than placing every square of the box, up to the area of
// four squares, where few lie wholly inside or outside the quad.
#if defined(BRAKKEN_MAPPED_AVX2)
constexpr float kPlaceSquaresFrom = 4.0f;
#else
constexpr float kPlaceSquaresFrom = kNoSquareInside;
#endif

// The area the reference's clipping gives a whole square: its corners come out exact, in some
// order around it, and any fan of them is two triangles of sides 1, 1 and the diagonal.
float whole_square_area()
{
    static const float area = [] {
        const Point2 around[3] = {{-8.0f, -8.0f}, {24.0f, -8.0f}, {-8.0f, 24.0f}};
        return SquareClipper(around, 3, NearDuplicate()).area(2.0f, 3.0f);
    }();
    return area;
}

// average_color, bit for bit: the source's area-weighted average over the quad. A square the
// quad does not reach adds nothing (its weight is zero), so it is passed over.
bool average(Engine::MemoryImage& source, const Point2 quad[4], float near_duplicate, float whole, ColorSum& out)
{
    const float total = fan_area(quad, 4);
    if (!(total > 0.0f) || !std::isfinite(total))
        return false;
    const uint32_t* bits = source.GetBits();
    const size_t width = static_cast<size_t>(source.GetWidth());
    // The channels' sums in the lanes of one register, in the pixel's byte order (blue, green,
    // red, alpha): each lane adds its channel times the area, as the plain sum does.
    __m128 sum = _mm_setzero_ps();
    auto add = [&](int x, int y, float area) {
        if (area == 0.0f)
            return;
        const uint32_t t = bits[width * static_cast<size_t>(y) + static_cast<size_t>(x)];
        const __m128i zero = _mm_setzero_si128();
        const __m128i channels
            = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t)), zero), zero);
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_cvtepi32_ps(channels), _mm_set1_ps(area)));
    };
    // Over the source pixels the box of the quad touches, column by column. In the plain build, a
    // box of up to 16 squares is clipped whole before any square is measured, so that the
    // measuring (a chain of square roots) runs beside the clipping, and the areas are measured two
    // at a time; a larger box goes column by column, a short column clipped before it is measured.
#if defined(BRAKKEN_MAPPED_AVX2)
    // The lanes hand no points back: one pair of buffers, never written, keeps the frame small.
    Point2 buffers[1][2][2 * kCapacity];
#else
    constexpr int kRows = 4, kBatch = 16;
    Point2 buffers[kBatch][2][2 * kCapacity];
#endif
    auto add_up = [&](const SquareClipper& box, auto cut_square) {
        // A transparent black square adds zero times its area, which leaves the sums as they were
        // when the area is finite, as it is for quiet points: such a square is not clipped.
        const bool pass_clear = box.quiet();
        auto cut_at = [&](int x, int y, float px, float py, Point2* a, Point2* b) {
            return pass_clear && bits[width * static_cast<size_t>(y) + static_cast<size_t>(x)] == 0
                ? Cut{}
                : cut_square(px, py, a, b);
        };
        int x0, x1, y0, y1;
        mapped::PixelRange(box.min_x(), box.max_x(), source.GetWidth(), x0, x1);
        mapped::PixelRange(box.min_y(), box.max_y(), source.GetHeight(), y0, y1);
        const int rows = y1 - y0;
#if defined(BRAKKEN_MAPPED_AVX2)
        // Each square measured as soon as it is cut: nothing to gather.
        static_cast<void>(rows);
        float column = static_cast<float>(x0);
        for (int x = x0; x < x1; ++x, column += 1.0f) {
            float row = static_cast<float>(y0);
            for (int y = y0; y < y1; ++y, row += 1.0f)
                add(x, y, cut_at(x, y, column, row, buffers[0][0], buffers[0][1]).measured());
        }
#else
        if (rows * (x1 - x0) <= kBatch) {
            // The areas are added in the reference's order once all are known. A cut left in the
            // clipper's own points (which the next column's left cut replaces) is copied out.
            const Point2* points[kBatch];
            int counts[kBatch];
            float areas[kBatch];
            int k = 0;
            float px = static_cast<float>(x0);
            for (int x = x0; x < x1; ++x, px += 1.0f) {
                float py = static_cast<float>(y0);
                for (int y = y0; y < y1; ++y, py += 1.0f, ++k) {
                    const Cut c = cut_at(x, y, px, py, buffers[k][0], buffers[k][1]);
                    points[k] = c.points;
                    counts[k] = c.count;
                    areas[k] = c.area;
                    if (c.points && c.points != buffers[k][0] && c.points != buffers[k][1]) {
                        for (int i = 0; i < c.count; ++i)
                            buffers[k][0][i] = c.points[i];
                        points[k] = buffers[k][0];
                    }
                }
            }
            int waiting = -1;
            for (int i = 0; i < k; ++i) {
                if (!points[i])
                    continue;
                if (counts[i] < 3 || counts[i] > 6) {
                    areas[i] = fan_area_padded(points[i], counts[i]);
                } else if (waiting < 0) {
                    waiting = i;
                } else {
                    fan_area_pair(points[waiting], counts[waiting], points[i], counts[i], areas[waiting], areas[i]);
                    waiting = -1;
                }
            }
            if (waiting >= 0)
                areas[waiting] = fan_area_padded(points[waiting], counts[waiting]);
            k = 0;
            for (int x = x0; x < x1; ++x)
                for (int y = y0; y < y1; ++y, ++k)
                    add(x, y, areas[k]);
            return;
        }
        float px = static_cast<float>(x0);
        for (int x = x0; x < x1; ++x, px += 1.0f) {
            if (rows > kRows) {
                float py = static_cast<float>(y0);
                for (int y = y0; y < y1; ++y, py += 1.0f)
                    add(x, y, cut_at(x, y, px, py, buffers[0][0], buffers[0][1]).measured());
                continue;
            }
            Cut cuts[kRows];
            float py = static_cast<float>(y0);
            for (int r = 0; r < rows; ++r, py += 1.0f)
                cuts[r] = cut_at(x, y0 + r, px, py, buffers[r][0], buffers[r][1]);
            for (int r = 0; r < rows; ++r)
                add(x, y0 + r, cuts[r].measured());
        }
#endif
    };
    // A quad within a square is its own clipping, unless consecutive near-duplicate corners lose
    // points in it.
    if (total < kPlaceSquaresFrom) {
        // Each square is clipped (one inside the quad comes out whole).
        SquareClipper clipper(quad, 4, near_duplicate);
        const bool may_be_own = clipper.distinct() && clipper.may_be_within();
        add_up(clipper, [&](float px, float py, Point2* a, Point2* b) {
            return may_be_own && clipper.within(px, py) ? Cut{nullptr, 0, total} : clipper.cut(px, py, a, b);
        });
    } else {
        ConvexShape shape(quad, 4, near_duplicate);
        const bool may_be_own = shape.distinct() && shape.clipper().may_be_within();
        add_up(shape.clipper(), [&](float px, float py, Point2* a, Point2* b) {
            return may_be_own && shape.within(px, py) ? Cut{nullptr, 0, total} : shape.square_cut(px, py, whole, a, b);
        });
    }
    const float scale = 1.0f / total;
    alignas(16) float sums[4];
    _mm_store_ps(sums, sum);
    out.r = sums[2] * scale;
    out.g = sums[1] * scale;
    out.b = sums[0] * scale;
    out.a = sums[3] * scale;
    return std::isfinite(out.r) && std::isfinite(out.g) && std::isfinite(out.b) && std::isfinite(out.a);
}

// The sum of a pixel's value and a part of an average, saturated at 255 and truncated.
uint32_t add(float average_value, float coverage, uint32_t current)
{
    float value = average_value * coverage + static_cast<float>(current);
    if (value > 255.0f)
        value = 255.0f;
    return static_cast<uint32_t>(value);
}

// Whether every source pixel the quad's box touches is transparent black (the pixels the average
// walks, and perhaps a row or a column more). Each channel's sum over such a preimage is zero
// (or, with an area that is not a number, not a number itself): the pixel's average then adds
// nothing, or is not taken, and the pixel keeps what it holds either way. A quad with a corner
// that is not finite is never called clear.
bool clear_preimage(const uint32_t* bits, int width, int height, const Point2 quad[4])
{
    // The pixel under the first corner first: the preimages inside an object's picture end there.
    const float first_x = quad[0].x, first_y = quad[0].y;
    if (first_x >= 0.0f && first_y >= 0.0f && first_x < static_cast<float>(width)
        && first_y < static_cast<float>(height)
        && bits[static_cast<size_t>(width) * static_cast<size_t>(first_y) + static_cast<size_t>(first_x)] != 0)
        return false;
    static_assert(sizeof(Point2) == 2 * sizeof(float));
    // Corners 0 and 1, then 2 and 3, as x, y, x, y.
    const __m128 first = _mm_loadu_ps(&quad[0].x), second = _mm_loadu_ps(&quad[2].x);
    const __m128 zero = _mm_setzero_ps();
    if (_mm_movemask_ps(
            _mm_and_ps(_mm_cmpeq_ps(_mm_sub_ps(first, first), zero), _mm_cmpeq_ps(_mm_sub_ps(second, second), zero)))
        != 0xF)
        return false;
    __m128 low = _mm_min_ps(first, second), high = _mm_max_ps(first, second);
    low = _mm_min_ps(low, _mm_shuffle_ps(low, low, _MM_SHUFFLE(1, 0, 3, 2)));
    high = _mm_max_ps(high, _mm_shuffle_ps(high, high, _MM_SHUFFLE(1, 0, 3, 2)));
    // Held to the picture, then truncated: the first pixel is the floor of the smallest value,
    // and one past the truncated largest is at least its ceiling.
    const __m128 size = _mm_cvtepi32_ps(_mm_setr_epi32(width, height, width, height));
    alignas(16) int from[4], to[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(from), _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(low, zero), size)));
    _mm_store_si128(reinterpret_cast<__m128i*>(to), _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(high, zero), size)));
    const int x0 = from[0], y0 = from[1];
    const int x1 = to[0] < width ? to[0] + 1 : width, y1 = to[1] < height ? to[1] + 1 : height;
    for (int y = y0; y < y1; ++y) {
        const uint32_t* row = bits + static_cast<size_t>(width) * static_cast<size_t>(y);
        uint32_t any = 0;
        for (int x = x0; x < x1; ++x)
            any |= row[x];
        if (any != 0)
            return false;
    }
    return true;
}

// The reference's walk over the triangle's pixels, column by column; a pixel's lower corners are
// the next pixel's upper ones, so each is mapped once.
void draw_here(Engine::MemoryImage& destination, Engine::MemoryImage& source, const MappedVertex& a,
    const MappedVertex& b, const MappedVertex& c)
{
    const TriangleTexMap texMap(a, b, c);
    if (!texMap.valid())
        return; // no area: nothing to add
    const float min_x = smaller(a.x, smaller(b.x, c.x)), max_x = larger(a.x, larger(b.x, c.x));
    const float min_y = smaller(a.y, smaller(b.y, c.y)), max_y = larger(a.y, larger(b.y, c.y));
    int x0, x1, y0, y1;
    mapped::PixelRange(min_x, max_x, destination.GetWidth(), x0, x1);
    mapped::PixelRange(min_y, max_y, destination.GetHeight(), y0, y1);
    if (x0 >= x1 || y0 >= y1)
        return;

    const Point2 triangle[3] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
    const float near_duplicate = NearDuplicate();
    ConvexShape shape(triangle, 3, near_duplicate);
    const float whole = whole_square_area();
    uint32_t* dest = destination.GetBits();
    const uint32_t* texels = source.GetBits();
    const size_t width = static_cast<size_t>(destination.GetWidth());
    const float source_w = static_cast<float>(source.GetWidth()), source_h = static_cast<float>(source.GetHeight());
    // TriangleTexMap::map, inline.
    const TriangleTexMap::Terms terms = texMap.terms();
    auto map = [&](float x, float y) {
        const float dx = x - terms.origin.x, dy = y - terms.origin.y;
        const float gamma = (dx * terms.perp_ab.x + dy * terms.perp_ab.y) / terms.dist_c;
        const float beta = (dx * terms.perp_ac.x + dy * terms.perp_ac.y) / terms.dist_b;
        const float u = beta * terms.duv_b.x + (gamma * terms.duv_c.x + terms.origin.u);
        const float v = beta * terms.duv_b.y + (gamma * terms.duv_c.y + terms.origin.v);
        return Point2{u * source_w, v * source_h};
    };
    float px = static_cast<float>(x0);
    for (int x = x0; x < x1; ++x, px += 1.0f) {
        Point2 quad[4];
        bool upper_mapped = false; // quad[0] and quad[1] hold this pixel's upper corners
        float py = static_cast<float>(y0);
        for (int y = y0; y < y1; ++y, py += 1.0f) {
            const float coverage = shape.square_area(px, py, whole);
            if (!(coverage > 0.0f)) {
                upper_mapped = false;
                continue;
            }
            if (!upper_mapped) {
                quad[0] = map(px, py);
                quad[1] = map(px + 1.0f, py);
            }
            quad[2] = map(px + 1.0f, py + 1.0f);
            quad[3] = map(px, py + 1.0f);
            ColorSum avg;
            // A clear preimage (the transparent margins of most objects' pictures) is not clipped.
            const bool averaged = !clear_preimage(texels, source.GetWidth(), source.GetHeight(), quad)
                && average(source, quad, near_duplicate, whole, avg);
            quad[0] = quad[3];
            quad[1] = quad[2];
            upper_mapped = true;
            if (!averaged)
                continue; // a preimage without area keeps what the pixel holds
            uint32_t& d = dest[width * static_cast<size_t>(y) + static_cast<size_t>(x)];
            const uint32_t alpha = add(avg.a, coverage, d >> 24), red = add(avg.r, coverage, (d >> 16) & 0xFF);
            const uint32_t green = add(avg.g, coverage, (d >> 8) & 0xFF), blue = add(avg.b, coverage, d & 0xFF);
            d = (alpha << 24) | (red << 16) | (green << 8) | blue;
        }
    }
}

} // namespace

} // namespace ui
} // namespace tovak
