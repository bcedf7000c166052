/*
 * Implements a stream buffer over a single heap block that is both written and read. Writing past
 * the end grows the block, and reading follows the put position as it advances. Since growth may
 * move the block, positions are carried over as offsets and both areas are rebuilt from them, the
 * put area first because the get area's end depends on it.
 */
#include "library/MemBuf.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace tovak::io {

MemBuf::~MemBuf() { std::free(m_block); }

void MemBuf::set_put(size_t offset)
{
    setp(m_block, m_block + m_capacity);
    // pbump takes an int: move in steps so large blocks stay correct.
    while (offset > static_cast<size_t>(INT_MAX)) {
        // An offset of 3000000000 takes one step of 2147483647 here and leaves 852516353 for the
        // call below.
        pbump(INT_MAX);
        offset -= INT_MAX;
    }
    pbump(static_cast<int>(offset));
}

// The get area ends at the put position, or at the get position if that lies further on. With put
// at 10 and get at 4, six bytes are readable; with put at 4 and get at 10, none are.
void MemBuf::set_get(size_t offset)
{
    char* get = m_block + offset;
    char* end = pptr() > get ? pptr() : get;
    setg(m_block, get, end);
}

bool MemBuf::reserve(size_t bytes)
{
    if (bytes <= m_capacity)
        return true;
    const size_t put = m_block ? static_cast<size_t>(pptr() - m_block) : 0;
    const size_t get = m_block ? static_cast<size_t>(gptr() - m_block) : 0;
    char* block = static_cast<char*>(std::realloc(m_block, bytes));
    // A failed realloc leaves the old block alone, so content and positions stay as they were.
    if (!block)
        return false;
    std::memset(block + m_capacity, 0, bytes - m_capacity);
    m_block = block;
    m_capacity = bytes;
    set_put(put);
    set_get(get);
    return true;
}

MemBuf::int_type MemBuf::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::eof();
    size_t put = m_block ? static_cast<size_t>(pptr() - m_block) : 0;
    size_t get = m_block ? static_cast<size_t>(gptr() - m_block) : 0;
    if (!m_block || pptr() == epptr()) {
        // Capacity doubles but never grows to less than 4096: an empty buffer goes to 4096, then
        // 8192, and one reserved at 5000 goes to 10000.
        size_t grown = m_capacity * 2;
        if (grown < 4096)
            grown = 4096;
        char* block = static_cast<char*>(std::realloc(m_block, grown));
        if (!block) {
            setp(nullptr, nullptr);
            setg(nullptr, nullptr, nullptr);
            return traits_type::eof();
        }
        // New room is zeroed, so no position inside the block ever reads uninitialised memory.
        std::memset(block + m_capacity, 0, grown - m_capacity);
        m_block = block;
        m_capacity = grown;
    }
    set_put(put);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    // Comes after pbump(), so the byte just stored is readable.
    set_get(get);
    return c;
}

MemBuf::int_type MemBuf::underflow()
{
    if (!m_block || gptr() >= pptr())
        return traits_type::eof();
    // Characters stored directly in the put area do not move the end of the get area; it catches
    // up here, once the reader has reached the old end.
    setg(eback(), gptr(), pptr());
    return traits_type::to_int_type(*gptr());
}

MemBuf::pos_type MemBuf::seekpos(pos_type position, std::ios_base::openmode which)
{
    off_type offset = off_type(position);
    // The limit is the capacity, not the amount written: after a single byte, position 4096 is
    // accepted and 4097 is refused.
    if (offset < 0 || static_cast<size_t>(offset) > m_capacity)
        return pos_type(off_type(-1));
    if (!(which & (std::ios_base::in | std::ios_base::out)))
        return pos_type(off_type(-1));
    if (!m_block)
        return pos_type(off_type(0)); // nothing written: position 0 is the only one
    size_t at = static_cast<size_t>(offset);
    // The put position moves first because set_get() measures against it. When only out is asked
    // for, the read position stays but its end is worked out again.
    if (which & std::ios_base::out)
        set_put(at);
    if (which & std::ios_base::in)
        set_get(at);
    else
        set_get(static_cast<size_t>(gptr() - m_block));
    return pos_type(offset);
}

MemBuf::pos_type MemBuf::seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which)
{
    off_type base;
    if (direction == std::ios_base::beg) {
        base = 0;
    } else if (direction == std::ios_base::cur) {
        if (which & std::ios_base::in) {
            base = m_block ? gptr() - m_block : 0;
        } else if (which & std::ios_base::out) {
            base = m_block ? pptr() - m_block : 0;
        } else {
            return pos_type(off_type(-1));
        }
    } else if (direction == std::ios_base::end) {
        // Offsets from the end count from the end of the block, zeroed spare room included.
        base = static_cast<off_type>(m_capacity);
    } else {
        return pos_type(off_type(-1));
    }
    return seekpos(pos_type(base + offset), which);
}

} // namespace tovak::io
