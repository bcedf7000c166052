#pragma once
// The input object stream: the reading side of OStream. Every count, length and size read is
// checked against what its field allows and against the bytes left, so a damaged file fails the
// stream (raising Failure when the mask covers it) instead of overrunning or allocating wildly.
#include "library/Stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tovak {
class AbstractFactory;
}

namespace tovak::io {

class Object;
class Registry1;

class IStream : public virtual Stream {
public:
    explicit IStream(std::streambuf* buffer, Registry* registry = nullptr);
    ~IStream() override;

    // Each answers true when the value was read; the target is untouched otherwise.
    bool get8(uint8_t& value);
    bool get32(uint32_t& value);
    bool get32(int32_t& value);
    bool get32(float& value);
    bool get64(uint64_t& value);
    bool get64(double& value);
    bool read(void* bytes, size_t count);
    // int32 length (-1 and 0 read as empty), then the bytes.
    bool read_string(std::string& text);

    // The object at this place of the stream: made by `factory` or the factory named in the stream,
    // or an earlier object for a back-reference; none for null and for skipped objects.
    Object* read_object(AbstractFactory* factory = nullptr);
    // The object of a counted reference, read as read_object reads it; counted references to it
    // inside its own body may give it its count block before the reference that holds it is
    // complete (see hold_count_block).
    Object* read_counted_object();
    // Whether the object of `identity` is being read for a counted reference: references to it
    // inside its own body may make its count block.
    bool counted_object_in_progress(uint32_t identity) const;
    // While the object of `identity` (at `object`, as its counted references hold it) is still
    // being read, the stream holds one strong reference of the count block (the address of its use
    // count) that references inside its own body made for it, so that it cannot go while its reader
    // runs. The complete reference that holds the object gives it back (release_count_block).
    void hold_count_block(uint32_t identity, void* use_count, const void* object);
    bool holds_count_block(const void* use_count) const;
    void release_count_block(uint32_t identity);
    // For an object of `identity` that is not kept because its reading failed: gives back what the
    // stream holds. Only references inside its own body (a cycle through it) hold it then, so it
    // goes at once, through its block, unless shared pointers own it (they let it go with the
    // stream). False when the stream held nothing for it.
    bool discard_held_object(uint32_t identity);
    // Takes the last new object out of the stream's table, with every identity registered since its
    // body began (its body, and its count block), for a caller that destroys it.
    void forget_last_object();
    // Takes the last new raw block out of the stream's table.
    void forget_last_raw_object();

    // A shared raw block: made by `factory`, or allocated with the current Allocator.
    void* read_raw_object(AbstractFactory* factory = nullptr);
    // Whether the last read_object made a new object (not null, not a back-reference), and the
    // identity it read (also of a back-reference).
    bool last_object_new() const { return m_last_object_new; }
    uint32_t last_object_identity() const { return m_last_object_identity; }
    bool last_raw_object_new() const { return m_last_raw_new; }
    uint32_t last_raw_object_identity() const { return m_last_raw_identity; }

    // Reads a container count: -2 is followed by the real count; a negative count or one larger
    // than the bytes left fails the stream. `minimum_element_size` bytes at least per element.
    bool read_count(int32_t& count, size_t minimum_element_size = 1);
    // An upper bound of the bytes left (large when unknown).
    int64_t bytes_left();
    // Fails the stream with a message naming what was wrong.
    void fail(const char* message);

    void read_header();
    int32_t header_length() const { return m_header_length; }

    int64_t tellg();
    bool seekg(int64_t position);

protected:
    IStream();
    void drop_legacy_registry();

private:
    bool get_bytes(void* bytes, size_t count);
    bool skip_body(int32_t length);
    Object* read_object_(AbstractFactory* factory, bool counted);

    // An object whose body is being read.
    struct Reading {
        uint32_t identity;
        bool counted;
    };

    std::unique_ptr<Registry1> m_legacy_registry;
    int32_t m_header_length = 0;
    bool m_last_object_new = false;
    uint32_t m_last_object_identity = 0;
    bool m_last_raw_new = false;
    uint32_t m_last_raw_identity = 0;
    // Where the registrations of the last new object's body begin.
    size_t m_last_body_begin = 0;
    std::vector<Reading> m_reading; // innermost last
    struct Held {
        void* use_count;
        const void* object;
    };
    std::unordered_map<uint32_t, Held> m_held_blocks; // by object identity
};

} // namespace tovak::io
