#pragma once
// Persisted test classes and a byte builder for hand-made stream fixtures.
#include "library/Factory.h"
#include "library/IStream.h"
#include "library/OStream.h"
#include "library/Object.h"
#include "library/Refs.h"
#include "library/RefsIo.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tovak::test {

// Little-endian bytes as the streams store them.
struct Bytes {
    std::string data;
    Bytes& i32(int64_t value)
    {
        uint32_t v = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            data += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& raw(const std::string& bytes)
    {
        data += bytes;
        return *this;
    }
    // int32 length, then the text.
    Bytes& text(const std::string& bytes) { return i32(static_cast<int64_t>(bytes.size())).raw(bytes); }
    Bytes& header(int flags = 2) { return raw("tovak::io::Stream").i32(flags); }
};

struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    Counted(const Counted&) { ++alive; }
    ~Counted() { --alive; }
};

// One int32.
struct Item : io::Object, Counted {
    int32_t value = 0;
    Item() = default;
    explicit Item(int32_t v) : value(v) { }
    void write(io::OStream& s) const override { s.put32(value); }
    void read(io::IStream& s) override { s.get32(value); }
};

// Writes two int32 but reads one, or the other way round, or throws while reading.
struct Mismatch : io::Object, Counted {
    static inline int mode = 0; // 0 reads less, 1 reads more, 2 throws
    void write(io::OStream& s) const override
    {
        s.put32(1);
        s.put32(2);
    }
    void read(io::IStream& s) override
    {
        int32_t v;
        s.get32(v);
        if (mode == 1) {
            s.get32(v);
            s.get32(v);
        }
        if (mode == 2)
            throw std::runtime_error("read failed");
    }
};

// A value and a counted reference to another node (or itself through a plain object reference).
struct Node : io::Object, Counted {
    int32_t id = 0;
    Refs<Node> next;
    const io::Object* self = nullptr;
    void write(io::OStream& s) const override
    {
        s.put32(id);
        io::write_refs(s, next);
        s.write_object(self);
    }
    void read(io::IStream& s) override
    {
        s.get32(id);
        io::read_refs(s, next);
        self = s.read_object();
    }
};

inline const char* kItemName = "class tovak::test::Item";
inline const char* kMismatchName = "class tovak::test::Mismatch";
inline const char* kNodeName = "class tovak::test::Node";

} // namespace tovak::test
