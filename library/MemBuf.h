#pragma once
// A growable in-memory stream buffer: what has been written can be read back. One block holds
// both areas: the get area runs from the block's start to the put position, the put area from the
// put position to the end of the block. Positions outside the block are refused.
#include <cstddef>
#include <streambuf>

namespace tovak::io {

class MemBuf : public std::streambuf {
public:
    MemBuf() = default;
    ~MemBuf() override;
    MemBuf(const MemBuf&) = delete;
    MemBuf& operator=(const MemBuf&) = delete;

    size_t capacity() const { return m_capacity; }
    // Grows the block to hold at least that many bytes at once (a writer that knows its size
    // spares the steps of growth); false when the memory is not there.
    bool reserve(size_t bytes);
    const char* data() const { return m_block; }
    // Bytes before the put position.
    size_t size() const { return m_block ? static_cast<size_t>(pptr() - m_block) : 0; }
    // Bytes between the get position and the put position.
    size_t readable() const { return m_block && pptr() > gptr() ? static_cast<size_t>(pptr() - gptr()) : 0; }

protected:
    int_type overflow(int_type c) override;
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    void set_put(size_t offset);
    void set_get(size_t offset);

    char* m_block = nullptr;
    size_t m_capacity = 0;
};

} // namespace tovak::io
