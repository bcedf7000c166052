#pragma once
// Values, strings and containers in object streams. A container is an int32 count followed by
// its elements (a map: each key, then its value, in key order); readers accept the count -2 as
// an escape followed by the real count, empty the target first and stop at the first element that
// fails. A bit vector is an int32 number of bits and one byte per bit.
#include "library/Geometry.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "library/Refs.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tovak::io {

// Plain values.
inline void write_value(OStream& s, bool v) { s.put8(v ? 1 : 0); }
inline void write_value(OStream& s, uint8_t v) { s.put8(v); }
inline void write_value(OStream& s, int8_t v) { s.put8(static_cast<uint8_t>(v)); }
inline void write_value(OStream& s, char v) { s.put8(static_cast<uint8_t>(v)); }
inline void write_value(OStream& s, int32_t v) { s.put32(v); }
inline void write_value(OStream& s, uint32_t v) { s.put32(v); }
inline void write_value(OStream& s, float v) { s.put32(v); }
inline void write_value(OStream& s, double v) { s.put64(v); }
inline void write_value(OStream& s, int64_t v) { s.put64(static_cast<uint64_t>(v)); }
inline void write_value(OStream& s, uint64_t v) { s.put64(v); }
inline void write_value(OStream& s, const std::string& v) { s.write_string(v); }

inline bool read_value(IStream& s, uint8_t& v) { return s.get8(v); }
inline bool read_value(IStream& s, int32_t& v) { return s.get32(v); }
inline bool read_value(IStream& s, uint32_t& v) { return s.get32(v); }
inline bool read_value(IStream& s, float& v) { return s.get32(v); }
inline bool read_value(IStream& s, double& v) { return s.get64(v); }
inline bool read_value(IStream& s, uint64_t& v) { return s.get64(v); }
inline bool read_value(IStream& s, std::string& v) { return s.read_string(v); }

// A value stored in another form of its size: reads that form and converts it; v is kept on failure.
template <class Stored, class T>
bool read_converted(IStream& s, T& v)
{
    Stored stored;
    if (!read_value(s, stored))
        return false;
    v = static_cast<T>(stored);
    return true;
}
inline bool read_value(IStream& s, bool& v) { return read_converted<uint8_t>(s, v); }
inline bool read_value(IStream& s, int8_t& v) { return read_converted<uint8_t>(s, v); }
inline bool read_value(IStream& s, char& v) { return read_converted<uint8_t>(s, v); }
inline bool read_value(IStream& s, int64_t& v) { return read_converted<uint64_t>(s, v); }

// A C string is a string, never a bool.
inline void write_value(OStream& s, const char* v) { s.write_string(v ? std::string(v) : std::string()); }

// Every composite form is declared before any is defined, so they nest in any order. Counted
// references and shared pointers (RefsIo.h) are declared here for the same reason.
template <class A, class B>
void write_value(OStream& s, const std::pair<A, B>& v);
template <class A, class B>
bool read_value(IStream& s, std::pair<A, B>& v);
template <class T>
void write_value(OStream& s, const Refs<T>& refs);
template <class T>
bool read_value(IStream& s, Refs<T>& refs);
template <class T>
void write_value(OStream& s, const boost::shared_ptr<T>& shared);
template <class T>
bool read_value(IStream& s, boost::shared_ptr<T>& shared);
template <class T>
void write_value(OStream& s, const boost::weak_ptr<T>& weak);
template <class T>
bool read_value(IStream& s, boost::weak_ptr<T>& weak);

// Sequences: vector, list, set.
template <class T>
void write_value(OStream& s, const std::vector<T>& c);
template <class T>
void write_value(OStream& s, const std::list<T>& c);
template <class T, class C>
void write_value(OStream& s, const std::set<T, C>& c);
template <class K, class V, class C>
void write_value(OStream& s, const std::map<K, V, C>& c);
void write_value(OStream& s, const std::vector<bool>& bits);

template <class A, class B>
void write_value(OStream& s, const std::pair<A, B>& v)
{
    write_value(s, v.first);
    write_value(s, v.second);
}
template <class A, class B>
bool read_value(IStream& s, std::pair<A, B>& v)
{
    return read_value(s, v.first) && read_value(s, v.second);
}

template <class Container>
void write_sequence(OStream& s, const Container& c)
{
    s.put32(static_cast<uint32_t>(c.size()));
    for (const auto& element : c) {
        if (!s.good())
            break;
        write_value(s, element);
    }
}

template <class T>
void write_value(OStream& s, const std::vector<T>& c)
{
    write_sequence(s, c);
}
template <class T>
void write_value(OStream& s, const std::list<T>& c)
{
    write_sequence(s, c);
}
template <class T, class C>
void write_value(OStream& s, const std::set<T, C>& c)
{
    write_sequence(s, c);
}
template <class K, class V, class C>
void write_value(OStream& s, const std::map<K, V, C>& c)
{
    s.put32(static_cast<uint32_t>(c.size()));
    for (const auto& entry : c) {
        if (!s.good())
            break;
        write_value(s, entry.first);
        write_value(s, entry.second);
    }
}
inline void write_value(OStream& s, const std::vector<bool>& bits)
{
    s.put32(static_cast<uint32_t>(bits.size()));
    for (bool bit : bits)
        s.put8(bit ? 1 : 0);
}

template <class T>
bool read_value(IStream& s, std::vector<T>& c);
template <class T>
bool read_value(IStream& s, std::list<T>& c);
template <class T, class C>
bool read_value(IStream& s, std::set<T, C>& c);
template <class K, class V, class C>
bool read_value(IStream& s, std::map<K, V, C>& c);
bool read_value(IStream& s, std::vector<bool>& bits);

// Reads a counted sequence into c (emptied first), adding each element at the end; stops at the
// first element that fails.
template <class Element, class Container>
bool read_sequence(IStream& s, Container& c, size_t minimum_element_size = 1)
{
    c.clear();
    int32_t count;
    if (!s.read_count(count, minimum_element_size))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        Element element{};
        if (!read_value(s, element))
            return false;
        c.insert(c.end(), std::move(element));
    }
    return true;
}

template <class T>
bool read_value(IStream& s, std::vector<T>& c)
{
    return read_sequence<T>(s, c);
}
template <class T>
bool read_value(IStream& s, std::list<T>& c)
{
    return read_sequence<T>(s, c);
}
// A key met twice is a damaged file: keeping either element would let go of what the other holds
// while the stream still knows it, so the stream fails.
template <class T, class C>
bool read_value(IStream& s, std::set<T, C>& c)
{
    c.clear();
    int32_t count;
    if (!s.read_count(count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        T element{};
        if (!read_value(s, element))
            return false;
        if (c.count(element)) {
            s.fail("Repeated element in a set.");
            return false;
        }
        c.insert(std::move(element));
    }
    return true;
}
template <class K, class V, class C>
bool read_value(IStream& s, std::map<K, V, C>& c)
{
    c.clear();
    int32_t count;
    if (!s.read_count(count, 2))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        K key{};
        if (!read_value(s, key))
            return false;
        if (c.count(key)) {
            s.fail("Repeated key in a map.");
            return false;
        }
        V value{};
        if (!read_value(s, value))
            return false;
        c.emplace(std::move(key), std::move(value));
    }
    return true;
}
inline bool read_value(IStream& s, std::vector<bool>& bits) { return read_sequence<bool>(s, bits); }

// The stream operators the game's records use.
template <class T>
OStream& operator<<(OStream& s, const T& value)
{
    write_value(s, value);
    return s;
}
template <class T>
IStream& operator>>(IStream& s, T& value)
{
    read_value(s, value);
    return s;
}

// Named helpers.
inline bool read_int32(IStream& s, int32_t& value) { return s.get32(value); }
// Twelve raw bytes (a colour record, a level identifier).
inline void write_raw12(OStream& s, const void* bytes) { s.write(bytes, 12); }
inline bool read_raw12(IStream& s, void* bytes) { return s.read(bytes, 12); }
// Eight raw bytes: two 32-bit values as they lie in memory.
inline void write_raw8(OStream& s, const void* bytes) { s.write(bytes, 8); }
inline bool read_raw8(IStream& s, void* bytes) { return s.read(bytes, 8); }
// A pair of 4-byte values, as the 8-byte transfer stores it.
template <class A, class B>
void write_pair8(OStream& s, const std::pair<A, B>& pair)
{
    static_assert(sizeof(A) == 4 && sizeof(B) == 4, "two 32-bit values");
    write_value(s, pair.first);
    write_value(s, pair.second);
}
template <class A, class B>
bool read_pair8(IStream& s, std::pair<A, B>& pair)
{
    static_assert(sizeof(A) == 4 && sizeof(B) == 4, "two 32-bit values");
    std::pair<A, B> value;
    if (!read_value(s, value.first) || !read_value(s, value.second))
        return false;
    pair = value;
    return true;
}
// A pair of floats: x, then y.
inline void write_vector2(OStream& s, const math::Vector2<float>& v)
{
    s.put32(v.x);
    s.put32(v.y);
}
inline bool read_vector2(IStream& s, math::Vector2<float>& v)
{
    float x, y;
    if (!s.get32(x) || !s.get32(y))
        return false;
    v = {x, y};
    return true;
}
inline void write_vector2(OStream& s, const math::Point2<float>& p)
{
    write_vector2(s, math::Vector2<float>{p.x, p.y});
}
inline bool read_vector2(IStream& s, math::Point2<float>& p)
{
    math::Vector2<float> v;
    if (!read_vector2(s, v))
        return false;
    p = {v.x, v.y};
    return true;
}

// A list of narrow strings: int32 count, then each string; stops at the first failure.
template <class Container>
void write_string_list(OStream& s, const Container& strings)
{
    s.put32(static_cast<uint32_t>(strings.size()));
    for (const std::string& text : strings) {
        if (!s.good())
            break;
        s.write_string(text);
    }
}
template <class Container>
bool read_string_list(IStream& s, Container& strings)
{
    return read_sequence<std::string>(s, strings, 4);
}

} // namespace tovak::io
