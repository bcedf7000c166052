#include "Core/ResultsGuardedValue.h"

#include "library/IStream.h"
#include "library/OStream.h"

#include <atomic>

namespace tovak::brakken::core {
namespace {

std::atomic<bool> g_tamper_mark{false};
// Selectors step through all 256 values in a scattered order (167 is odd), so the blocks of one
// value, and of values set one after another, use different keys. A separate counter, not the
// program's random generator, so that saving results never changes a seeded sequence.
std::atomic<uint32_t> g_selector_count{0};

uint8_t next_selector() { return static_cast<uint8_t>(g_selector_count.fetch_add(1) * 167u + 61u); }

// A bijective mix of (block, selector): distinct selectors of one block give distinct keys, so a
// changed selector byte never decodes to the same value.
uint32_t key_of(int block, uint8_t selector)
{
    uint32_t x = static_cast<uint32_t>(block) * 256u + selector + 0x9E3779B9u;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

} // namespace

int32_t GuardedValue::decode(int block) const
{
    const uint8_t* b = &m_bytes[static_cast<size_t>(block * kBlockSize)];
    uint32_t mixed = static_cast<uint32_t>(b[1]) | static_cast<uint32_t>(b[2]) << 8 | static_cast<uint32_t>(b[3]) << 16
        | static_cast<uint32_t>(b[4]) << 24;
    return static_cast<int32_t>(mixed ^ key_of(block, b[0]));
}

void GuardedValue::set(int32_t value)
{
    for (int block = 0; block < kBlocks; ++block) {
        uint8_t* b = &m_bytes[static_cast<size_t>(block * kBlockSize)];
        b[0] = next_selector();
        uint32_t mixed = static_cast<uint32_t>(value) ^ key_of(block, b[0]);
        for (int i = 0; i < 4; ++i)
            b[1 + i] = static_cast<uint8_t>(mixed >> (8 * i));
    }
}

bool GuardedValue::intact() const
{
    int32_t first = decode(0);
    return decode(1) == first && decode(2) == first;
}

int32_t GuardedValue::get() const
{
    if (!intact())
        g_tamper_mark = true;
    return decode(0);
}

void GuardedValue::write(io::OStream& stream) const { stream.write(m_bytes.data(), m_bytes.size()); }

bool GuardedValue::read(io::IStream& stream)
{
    std::array<uint8_t, kSize> bytes;
    if (!stream.read(bytes.data(), bytes.size()))
        return false;
    m_bytes = bytes;
    return true;
}

bool GuardedValue::tamper_mark() { return g_tamper_mark; }

void GuardedValue::raise_tamper_mark() { g_tamper_mark = true; }

void GuardedValue::clear_tamper_mark() { g_tamper_mark = false; }

} // namespace tovak::brakken::core
