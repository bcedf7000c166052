#pragma once
// Byte builders for the saved formats of the game data, and a fresh folder per test.
#include "tests/library/TestFolder.h"

#include <cstdint>
#include <string>

namespace tovak::brakken::test {

using tovak::test::read_file;
using tovak::test::TestFolder;
using tovak::test::write_file;

// Little-endian bytes as the object streams store them.
struct Bytes {
    std::string data;
    Bytes& u8(int value)
    {
        data += static_cast<char>(value & 0xFF);
        return *this;
    }
    Bytes& i32(int64_t value)
    {
        uint32_t v = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            data += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& f32(float value)
    {
        uint32_t v;
        static_assert(sizeof v == sizeof value);
        __builtin_memcpy(&v, &value, sizeof v);
        return i32(v);
    }
    Bytes& raw(const std::string& bytes)
    {
        data += bytes;
        return *this;
    }
    Bytes& zeros(size_t count)
    {
        data.append(count, '\0');
        return *this;
    }
    Bytes& text(const std::string& bytes) { return i32(static_cast<int64_t>(bytes.size())).raw(bytes); }
    Bytes& header() { return raw("tovak::io::Stream").i32(2); }
    // A first appearance of an object: identity, a new factory name, the body's length.
    Bytes& new_object(int identity, const std::string& factory, const std::string& body)
    {
        return i32(identity).i32(0).text(factory).i32(static_cast<int64_t>(body.size())).raw(body);
    }
    // A count block of a counted reference: its identity, the "long" name (new, or by its index),
    // then the stored 0.
    Bytes& count_block(int identity, int long_index = 0)
    {
        i32(identity);
        if (long_index == 0)
            i32(0).text("long");
        else
            i32(long_index);
        return i32(4).i32(0);
    }
};

// While it lives, files of the process cannot grow beyond `bytes` (writes beyond fail), so that a
// save fails part-way whatever the rights of the user running the tests.
class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    uint64_t m_soft = 0;
};

// A cleared statistics record.
inline std::string cleared_stats()
{
    Bytes b;
    b.u8(0).u8(0);
    for (int i = 0; i < 12; ++i)
        b.u8(0).i32(0).zeros(12).text("");
    b.i32(0).i32(0).f32(0.0f);
    return b.data;
}

// A new player's progress body (version 3) with the item "torch" x 1, cut to the fields of
// `version`, with `identifier`.
std::string new_progress_body(int version = 3, const std::string& identifier = "");

// The user data folder of the test program, with "saves" below it emptied.
std::string user_data_folder();

} // namespace tovak::brakken::test
