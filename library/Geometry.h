/*
 * Supplies small value types whose operators keep positions and displacements apart: subtracting
 * two points gives a vector, and only a vector can be added to a point. Components start at zero,
 * and nothing is checked for overflow or range. Free functions convert between int and float
 * pairs, normalize vectors and combine boxes. Line2 joins a point and a direction as the input of
 * intersect_lines.
 */
#pragma once
// Two- and three-component geometry values over int and float: points, vectors, sizes, boxes,
// and the intersection of two lines. Float results are computed in 32-bit float.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tovak::math {

template <class T>
struct Vector2 {
    T x{}, y{};
    constexpr Vector2() = default;
    constexpr Vector2(T x_, T y_) : x(x_), y(y_) { }
    // Explicit, because going from float to int drops the fraction and should be visible where it
    // happens.
    template <class U>
    constexpr explicit Vector2(const Vector2<U>& other) : x(static_cast<T>(other.x)), y(static_cast<T>(other.y))
    {
    }
    Vector2 operator/(T scalar) const { return *this * (T(1) / scalar); }
    Vector2 operator*(T scalar) const { return {x * scalar, y * scalar}; }
    Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(const Vector2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(T s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    friend Vector2 operator*(T scalar, const Vector2& v) { return {scalar * v.x, scalar * v.y}; }
    // Compares components exactly, with no tolerance: float results that differ by rounding are
    // unequal, and a NaN component makes a vector unequal to itself.
    friend bool operator==(const Vector2&, const Vector2&) = default;
};

// A position. There is no sum of two points and no scaling, so such arithmetic has to go through
// Vector2.
template <class T>
struct Point2 {
    T x{}, y{};
    constexpr Point2() = default;
    constexpr Point2(T x_, T y_) : x(x_), y(y_) { }
    template <class U>
    constexpr explicit Point2(const Point2<U>& other) : x(static_cast<T>(other.x)), y(static_cast<T>(other.y))
    {
    }
    Vector2<T> operator-(const Point2& o) const { return {x - o.x, y - o.y}; }
    Point2 operator+(const Vector2<T>& v) const { return {x + v.x, y + v.y}; }
    Point2 operator-(const Vector2<T>& v) const { return {x - v.x, y - v.y}; }
    Point2& operator+=(const Vector2<T>& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    Point2& operator-=(const Vector2<T>& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    friend bool operator==(const Point2&, const Point2&) = default;
};

template <class T>
struct Dimensions2 {
    T width{}, height{};
    constexpr Dimensions2() = default;
    constexpr Dimensions2(T w, T h) : width(w), height(h) { }
    friend bool operator==(const Dimensions2&, const Dimensions2&) = default;
};

template <class T>
struct Vector3 {
    T x{}, y{}, z{};
    constexpr Vector3() = default;
    constexpr Vector3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) { }
    Vector3 operator*(T s) const { return {x * s, y * s, z * s}; }
    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    friend Vector3 operator*(T s, const Vector3& v) { return {s * v.x, s * v.y, s * v.z}; }
    friend bool operator==(const Vector3&, const Vector3&) = default;
};

template <class T>
struct Point3 {
    T x{}, y{}, z{};
    constexpr Point3() = default;
    constexpr Point3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) { }
    Vector3<T> operator-(const Point3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Point3 operator+(const Vector3<T>& v) const { return {x + v.x, y + v.y, z + v.z}; }
    friend bool operator==(const Point3&, const Point3&) = default;
};

// Edges rather than a corner and a size. The default is an empty box at the origin, not a neutral
// start for include_box: growing it by (10, 10, 20, 20) gives (0, 0, 20, 20).
struct Box2 {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Box2&, const Box2&) = default;
};

using Point2i = Point2<int>;
using Point2f = Point2<float>;
using Vector2i = Vector2<int>;
using Vector2f = Vector2<float>;
using Dimensions2i = Dimensions2<int>;
using Dimensions2f = Dimensions2<float>;

// An int pair as a float pair, exactly.
inline Point2<float> to_float(const Point2<int>& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }
inline Vector2<float> to_float(const Vector2<int>& v) { return {static_cast<float>(v.x), static_cast<float>(v.y)}; }

// Each component truncated toward zero.
inline Point2<int> to_point(const Vector2<float>& v) { return {static_cast<int>(v.x), static_cast<int>(v.y)}; }
// (-1.7, 1.7) becomes (-1, 1), not the floor. Each component must fit an int once truncated, as
// the conversion is undefined otherwise.
inline Point2<int> to_point(const Point2<float>& p) { return {static_cast<int>(p.x), static_cast<int>(p.y)}; }

// The vector scaled to length 1; a zero vector gives non-finite components.
inline Vector2<float> normalized(const Vector2<float>& v)
{
    float length = std::sqrt(v.x * v.x + v.y * v.y);
    // (3, 4) has length 5 and becomes about (0.6, 0.8). Callers that may pass a zero vector must
    // test for it first.
    return v * (1.0f / length);
}

// The far edges count as just outside: left 2 and right 10 give width 8. Edges in reverse order
// give negative sizes.
inline Dimensions2<int> box_dimensions(const Box2& box) { return {box.right - box.left, box.bottom - box.top}; }

// Grows the box in place to take in another box given by its edges; returns the box.
inline Box2& include_box(Box2& box, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Each edge moves outward or stays, so a box already inside changes nothing. The given edges
    // are expected in order, left not above right and top not above bottom.
    box.left = std::min(box.left, left);
    box.top = std::min(box.top, top);
    box.right = std::max(box.right, right);
    box.bottom = std::max(box.bottom, bottom);
    return box;
}

// A line through a point along a direction.
struct Line2 {
    Point2<float> point;
    // Need not have length 1, since intersect_lines divides the scale out. A zero direction makes
    // its cross product zero, so the line counts as parallel to every other.
    Vector2<float> direction;
};

// The crossing point of two lines; false (out unchanged) for parallel lines.
bool intersect_lines(const Line2& a, const Line2& b, Point2<float>& out);

} // namespace tovak::math
