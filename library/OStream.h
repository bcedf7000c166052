#pragma once
// The output object stream: little-endian values, length-prefixed strings, raw bytes, and
// objects and shared raw blocks that are written once and referred to by identity afterwards.
// Identities are a per-stream counter from 2, so equal data gives equal files.
#include "library/Stream.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

namespace tovak::io {

class Object;

class OStream : public virtual Stream {
public:
    // Over any stream buffer; writes no header. The registry may be none (one is made on first use).
    explicit OStream(std::streambuf* buffer, Registry* registry = nullptr);
    ~OStream() override = default;

    void put8(uint8_t value);
    void put32(uint32_t value);
    void put32(int32_t value) { put32(static_cast<uint32_t>(value)); }
    void put32(float value);
    void put64(uint64_t value);
    void put64(double value);
    void write(const void* bytes, size_t count);
    // int32 length, then the bytes.
    void write_string(const std::string& text);

    // The identity, then for a new object its factory reference, body length and body.
    void write_object(const Object* object, const char* name, bool untracked = false);
    // The same for an object, named by its class's registered factory name.
    void write_object(const Object* object);
    // A shared block of bytes: identity, then for a new block the name, int32 size and the bytes.
    void write_raw_object(const void* block, size_t size, const char* name, bool untracked = false);

    void write_header();
    int32_t header_length() const { return m_header_length; }

    int64_t tellp();
    bool seekp(int64_t position);

protected:
    OStream();
    void reset_identities();

private:
    // The identity of an address in this stream: 0 for none, else a number from 2 on.
    uint32_t identity_of(const void* address);
    void put_bytes(const void* bytes, size_t count);

    int32_t m_header_length = 0;
    int m_depth = 0; // object bodies being written
    std::unordered_map<const void*, uint32_t> m_identities;
    uint32_t m_next_identity = 2;
};

} // namespace tovak::io
