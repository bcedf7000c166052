/*
 * Reads primitive values, strings and whole object graphs from a stream buffer, checking stored
 * sizes against the bytes left before using them. All typed reads go through get_bytes, which
 * turns a short read into stream state and, under the exception mask, an exception. Objects and
 * raw blocks get their identities from the registry, so a repeated reference returns what was read
 * before. While an object's body is read it sits on m_reading, and a failure undoes the
 * registrations made inside it. read_header comes before the objects, since it picks the registry
 * and the flags that decide how they are framed.
 */
#include "library/IStream.h"

#include "library/Allocator.h"
#include "library/Factory.h"
#include "library/IoLog.h"
#include "library/Logger.h"
#include "library/MemBuf.h"
#include "library/Object.h"
#include "library/Refs.h"
#include "library/Registry.h"

#include <bit>
#include <climits>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

namespace tovak::io {

IStream::IStream() = default;

IStream::IStream(std::streambuf* buffer, Registry* registry) { init(buffer, registry); }

IStream::~IStream()
{
    // begin() is taken anew each time because release_count_block erases the entry it is given.
    while (!m_held_blocks.empty())
        release_count_block(m_held_blocks.begin()->first);
    // The base class outlives this class's members, so it must not keep pointing at the legacy
    // registry about to be destroyed.
    if (m_legacy_registry && registry() == m_legacy_registry.get())
        set_registry(nullptr);
}

namespace {

// Undoes the conversion in two steps: the address is that of the PtrRefsData part, and static_cast
// then makes whatever adjustment leads to the PtrRefs around it.
PtrRefs* block_of(void* use_count) { return static_cast<PtrRefs*>(reinterpret_cast<PtrRefsData*>(use_count)); }

} // namespace

// False also when the identity is not being read at all, so a false answer alone does not mean an
// uncounted object is in progress.
bool IStream::counted_object_in_progress(uint32_t identity) const
{
    for (const Reading& reading : m_reading) {
        if (reading.identity == identity)
            return reading.counted;
    }
    return false;
}

void IStream::hold_count_block(uint32_t identity, void* use_count, const void* object)
{
    // One reference is taken per identity; a second call for the same identity adds none, which
    // keeps the single release in release_count_block balanced.
    if (!use_count || m_held_blocks.count(identity))
        return;
    block_of(use_count)->add_ref();
    m_held_blocks.emplace(identity, Held{use_count, object});
}

// Looks by block address, not identity, so it has to scan all entries.
bool IStream::holds_count_block(const void* use_count) const
{
    for (const auto& held : m_held_blocks) {
        if (held.second.use_count == use_count)
            return true;
    }
    return false;
}

void IStream::release_count_block(uint32_t identity)
{
    auto it = m_held_blocks.find(identity);
    if (it == m_held_blocks.end())
        return;
    PtrRefs* block = block_of(it->second.use_count);
    // Erased before the release, so whatever the release sets off no longer finds this entry. The
    // block pointer is copied out first because erasing ends the iterator.
    m_held_blocks.erase(it);
    block->release();
}

// True means the held block has dealt with the object, and the caller must not destroy it as well.
// False means no block was held and the object is still the caller's to destroy.
bool IStream::discard_held_object(uint32_t identity)
{
    auto it = m_held_blocks.find(identity);
    if (it == m_held_blocks.end())
        return false;
    PtrRefs* block = block_of(it->second.use_count);
    const bool shared = shares(it->second.object);
    m_held_blocks.erase(it);
    // Disposing clears the block's object, so the references of the cycle that go with it, and
    // any left, release the block without deleting the object again.
    if (!shared)
        block->dispose();
    block->release();
    return true;
}

// Acts only when the last read made a new object. After a back-reference the entry belongs to an
// earlier read and has to stay.
void IStream::forget_last_object()
{
    if (!m_last_object_new || !registry())
        return;
    // Its body, and what was read after it (at most its count block).
    registry()->forget_registered_since(m_last_body_begin);
    registry()->forget_read_object(m_last_object_identity);
}

void IStream::forget_last_raw_object()
{
    if (m_last_raw_new && registry())
        registry()->forget_read_object(m_last_raw_identity);
}

void IStream::drop_legacy_registry()
{
    // Detached before the reset, so the stream never points at a destroyed registry.
    if (m_legacy_registry && registry() == m_legacy_registry.get())
        set_registry(nullptr);
    m_legacy_registry.reset();
}

// Delivers all `count` bytes or fails. After a short read the bytes obtained are already consumed
// and may lie in the destination, so callers read into locals and assign only on success.
bool IStream::get_bytes(void* bytes, size_t count)
{
    if (!good()) {
        setstate(state_fail | (m_buffer ? 0 : state_bad));
        return false;
    }
    if (!m_buffer) {
        setstate(state_bad | state_fail);
        return false;
    }
    std::streamsize got;
    try {
        got = m_buffer->sgetn(static_cast<char*>(bytes), static_cast<std::streamsize>(count));
    } catch (...) {
        // Set directly, not through setstate, so that the buffer's own exception travels on
        // instead of one raised for the state.
        m_state |= state_bad | state_fail;
        throw;
    }
    if (got != static_cast<std::streamsize>(count)) {
        setstate(state_eof | state_fail);
        return false;
    }
    return true;
}

bool IStream::get8(uint8_t& value) { return get_bytes(&value, 1); }

bool IStream::get32(uint32_t& value)
{
    unsigned char bytes[4];
    if (!get_bytes(bytes, 4))
        return false;
    // Least significant byte first whatever the machine's order: 2C 01 00 00 gives 0x12C, which is
    // 300.
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8
        | static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

bool IStream::get32(int32_t& value)
{
    uint32_t raw;
    if (!get32(raw))
        return false;
    value = static_cast<int32_t>(raw);
    return true;
}

bool IStream::get32(float& value)
{
    uint32_t raw;
    if (!get32(raw))
        return false;
    // The bits are kept and no number is converted: 0x3F800000 gives 1.0f.
    value = std::bit_cast<float>(raw);
    return true;
}

bool IStream::get64(uint64_t& value)
{
    unsigned char bytes[8];
    if (!get_bytes(bytes, 8))
        return false;
    uint64_t v = 0;
    // Runs from the last byte down, so bytes[0] ends up lowest, the same order as in get32.
    for (int i = 7; i >= 0; --i)
        v = v << 8 | bytes[i];
    value = v;
    return true;
}

bool IStream::get64(double& value)
{
    uint64_t raw;
    if (!get64(raw))
        return false;
    value = std::bit_cast<double>(raw);
    return true;
}

// A count of zero leaves the buffer alone and only reports whether the stream is still good.
bool IStream::read(void* bytes, size_t count) { return count == 0 ? good() : get_bytes(bytes, count); }

// Logs before setting the state, since setstate may throw; the message is thus recorded whatever
// the exception mask.
void IStream::fail(const char* message)
{
    io_error_log() << message << std::endl;
    TextualErrorInfo info(message);
    setstate(state_fail | (m_buffer ? 0 : state_bad), &info);
}

// The limit for sizes found in the data. When the end cannot be determined it answers INT64_MAX,
// so those checks let the size pass and a later short read has to catch it.
int64_t IStream::bytes_left()
{
    if (!m_buffer)
        return 0;
    if (auto* memory = dynamic_cast<MemBuf*>(m_buffer))
        return static_cast<int64_t>(memory->readable());
    if (m_file_buffer) {
        std::streamsize remaining = m_file_buffer->remaining();
        if (remaining >= 0)
            return remaining;
    }
    const std::streampos bad(std::streamoff(-1));
    std::streampos here = m_buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (here == bad)
        return INT64_MAX;
    std::streampos end = m_buffer->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    // Goes back before the end is judged, so the read position is restored even when the end is
    // unknown.
    m_buffer->pubseekpos(here, std::ios_base::in);
    if (end == bad || end < here)
        return INT64_MAX;
    return static_cast<int64_t>(end - here);
}

bool IStream::read_count(int32_t& count, size_t minimum_element_size)
{
    int32_t value = 0;
    if (!get32(value))
        return false;
    // A first value of -2 means the count itself follows in another int32.
    if (value == -2 && !get32(value))
        return false;
    // Multiplied in 64 bits, so a large count cannot wrap round. A count of 1000 with elements of
    // at least 4 bytes needs 4000 bytes and is refused when 100 are left, before the caller
    // allocates for it.
    if (value < 0 || static_cast<int64_t>(value) * static_cast<int64_t>(minimum_element_size) > bytes_left()) {
        fail(("Invalid element count (" + std::to_string(value) + ").").c_str());
        return false;
    }
    count = value;
    return true;
}

bool IStream::read_string(std::string& text)
{
    int32_t length = 0;
    if (!get32(length))
        return false;
    // Both 0 and -1 stand for empty text, and no bytes follow them.
    if (length == 0 || length == -1) {
        text.clear();
        return true;
    }
    if (length < 0 || length > bytes_left()) {
        fail(("Invalid string length (" + std::to_string(length) + ").").c_str());
        return false;
    }
    // Read into a local, so `text` keeps its old value when the read fails.
    std::string value(static_cast<size_t>(length), '\0');
    if (!get_bytes(value.data(), value.size()))
        return false;
    text = std::move(value);
    return true;
}

int64_t IStream::tellg()
{
    if (!m_buffer || (m_state & state_fail))
        return -1;
    return static_cast<int64_t>(m_buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in));
}

bool IStream::seekg(int64_t position)
{
    if (!m_buffer || (m_state & state_fail) || position < 0)
        return false;
    return m_buffer->pubseekpos(position, std::ios_base::in) != std::streampos(std::streamoff(-1));
}

bool IStream::skip_body(int32_t length)
{
    const char* problem = nullptr;
    if (!(m_flags & flag_object_lengths)) {
        problem = "Failed to skip object.";
    } else if (length < 0) {
        // -1 was never patched; any other negative length is just as unusable.
        problem = "Data length is not available for skipping.";
    } else {
        int64_t here = tellg();
        // The length is compared with the bytes left before seeking, so a damaged length does not
        // move the position past a known end.
        if (here < 0 || length > bytes_left() || !seekg(here + length))
            problem = "Seek failed while skipping data.";
    }
    if (!problem)
        return true;
    fail(problem);
    return false;
}

Object* IStream::read_object(AbstractFactory* factory) { return read_object_(factory, false); }

Object* IStream::read_counted_object() { return read_object_(nullptr, true); }

// Either returns what a reference names or reads a new object. When read_object_id answers false
// there is no body, and the result, possibly null, is final. Otherwise the body follows, preceded
// by its length when flag_object_lengths is set; it is read by the factory's object, or skipped
// when there is no factory.
Object* IStream::read_object_(AbstractFactory* factory, bool counted)
{
    Registry& registry = ensure_registry();
    m_last_object_new = false;
    m_last_object_identity = 0;
    ReadResult result;
    result.factory = factory;
    uint32_t identity = 0;
    if (!registry.read_object_id(*this, result, identity)) {
        m_last_object_identity = identity;
        // A raw block is not an Object, so the cast below would be wrong for it.
        if (result.object && registry.raw_block_maker(identity)) {
            fail("Object reference names a shared block.");
            return nullptr;
        }
        return static_cast<Object*>(result.object);
    }
    m_last_object_identity = identity;
    if (!good())
        return nullptr;

    if (!result.factory) {
        int32_t length = -1;
        if ((m_flags & flag_object_lengths) && !get32(length))
            return nullptr;
        if (!skip_body(length))
            return nullptr;
        // The identity is registered as null so that later references to the skipped object
        // resolve to null. This comes before setstate, which may throw under the mask.
        registry.register_read_object(nullptr, identity);
        io_warning_log() << "Object skipped." << std::endl;
        setstate(state_object_lost);
        return nullptr;
    }

    int32_t length = -1;
    int64_t start = 0;
    bool framed = (m_flags & flag_object_lengths) != 0;
    if (framed) {
        if (!get32(length))
            return nullptr;
        if (length < -1 || length > bytes_left()) {
            fail(("Invalid object body length (" + std::to_string(length) + ").").c_str());
            return nullptr;
        }
        // Taken after the length field, because the length counts the body alone.
        start = tellg();
    }
    // Each object read inside another's body takes stack: a damaged file must not nest them
    // deeply enough to overflow it.
    if (m_reading.size() >= static_cast<size_t>(kMaxObjectNesting)) {
        fail(("Objects nested deeper than " + std::to_string(kMaxObjectNesting) + " levels.").c_str());
        return nullptr;
    }
    const std::string& name = result.factory->name();
    Object* object = static_cast<Object*>(result.factory->create());
    // Registered before its body is read, so references to it inside the body resolve.
    registry.register_read_object(object, identity);
    // Marked after the object's own registration, so undoing back to here drops only what its body
    // registered; the object's entry is removed separately.
    const size_t body = registry.registrations();
    m_reading.push_back({identity, counted});
    try {
        object->read(*this);
        if (framed) {
            // A length of 12 with 8 bytes consumed is logged as "loaded less than must" and fails
            // the stream. If an earlier read failed, tellg gives -1 and the lengths differ too.
            // Under a mask covering the state, setstate throws into the handler below; otherwise
            // the object is still returned, with the stream failed.
            int64_t consumed = tellg() - start;
            if (consumed != length) {
                error_log << "Object: " << name << " - "
                          << (consumed < length ? "loaded less than must" : "loaded more than must") << std::endl;
                setstate(state_bad | state_fail);
            }
        }
    } catch (...) {
        m_reading.pop_back();
        // Nothing read while its body was read stays reachable: the object takes what it owns with it.
        registry.forget_registered_since(body);
        registry.forget_read_object(identity);
        // Exactly one of the two disposes of the object: the held count block if there is one,
        // else the factory. Doing both would delete it twice.
        if (!discard_held_object(identity))
            result.factory->destroy(object);
        throw;
    }
    m_reading.pop_back();
    // Set only now, because objects read inside the body have overwritten these members with their
    // own values.
    m_last_object_new = true;
    m_last_object_identity = identity;
    m_last_body_begin = body;
    return object;
}

void* IStream::read_raw_object(AbstractFactory* factory)
{
    Registry& registry = ensure_registry();
    m_last_raw_new = false;
    m_last_raw_identity = 0;
    ReadResult result;
    result.factory = factory;
    uint32_t identity = 0;
    const bool body_follows = registry.read_object_id(*this, result, identity);
    m_last_raw_identity = identity;
    if (!body_follows) {
        // A back-reference must name a block made the way this one would be made: an object or a
        // block of another maker used as this block would be read or released as the wrong thing.
        if (result.object) {
            const std::type_info* maker = registry.raw_block_maker(identity);
            // typeid(void) marks blocks read without a factory, matching how they are registered
            // at the end of this method.
            if (!maker || *maker != (factory ? typeid(*factory) : typeid(void))) {
                fail("Shared block reference names another kind of block.");
                return nullptr;
            }
        }
        return result.object;
    }
    if (!good())
        return nullptr;
    int32_t size = 0;
    if (!get32(size))
        return nullptr;
    if (factory) {
        // The block the factory makes has a size of its own; a different stored size is refused.
        if (static_cast<int64_t>(size) != static_cast<int64_t>(factory->block_size())) {
            fail(("Raw block size (" + std::to_string(size) + ") differs from its factory's ("
                + std::to_string(factory->block_size()) + ").")
                     .c_str());
            return nullptr;
        }
        std::vector<char> bytes(static_cast<size_t>(size));
        if (!read(bytes.data(), bytes.size()))
            return nullptr;
        // Made only after all bytes have arrived, so a failed read leaves no block to dispose of.
        void* block = factory->create();
        factory->fill_block(block, bytes.data(), bytes.size());
        registry.register_read_raw_object(block, identity, typeid(*factory));
        m_last_raw_new = true;
        return block;
    }
    if (size < 0 || size > bytes_left()) {
        fail(("Invalid raw block size (" + std::to_string(size) + ").").c_str());
        return nullptr;
    }
    // An empty block still asks for one byte; the read of zero bytes that follows then only checks
    // the state.
    void* block = Allocator::allocate_block(size > 0 ? static_cast<size_t>(size) : 1);
    bool ok;
    try {
        // Until it is registered nothing else knows the block, so it is freed both when the read
        // throws and when it merely fails.
        ok = read(block, static_cast<size_t>(size));
    } catch (...) {
        Allocator::free_block(block);
        throw;
    }
    if (!ok) {
        Allocator::free_block(block);
        return nullptr;
    }
    registry.register_read_raw_object(block, identity, typeid(void));
    m_last_raw_new = true;
    return block;
}

void IStream::read_header()
{
    int64_t start = tellg();
    if (start < 0)
        m_flags &= ~flag_object_lengths;
    // Identities of an earlier stream must not carry over, so any registry is detached before the
    // new content is read.
    drop_legacy_registry();
    set_registry(nullptr);

    // Probe the first four bytes without raising for anything but a missing buffer.
    int saved_state = m_state;
    int saved_mask = m_exceptions;
    // A stream shorter than four bytes sets eof and fail, which this mask does not cover, so it
    // can go on to the legacy branch instead of raising.
    m_exceptions = state_bad;
    char probe[4];
    bool probed;
    try {
        probed = get_bytes(probe, 4);
    } catch (...) {
        m_exceptions = saved_mask;
        throw;
    }
    m_state = saved_state | (m_buffer ? 0 : state_bad);
    m_exceptions = saved_mask;
    raise_if_covered(nullptr);

    if (probed && std::memcmp(probe, kStreamSignature, 4) == 0) {
        char rest[13];
        // Asks the buffer directly, so a short or different signature leaves the state alone and
        // falls through to the legacy branch.
        std::streamsize got = m_buffer->sgetn(rest, 13);
        if (got == 13 && std::memcmp(rest, kStreamSignature + 4, 13) == 0) {
            uint32_t word = 0;
            if (get32(word) && good()) {
                word &= ~1u;
                // Cleared first, so the stored word alone decides whether object bodies carry
                // lengths; the other flags are only added to.
                m_flags &= ~flag_object_lengths;
                m_flags |= static_cast<int>(word);
                int64_t end = tellg();
                // 4 probe bytes, 13 more of signature and a 4-byte word make the 21 used when
                // positions are not available.
                m_header_length = start >= 0 && end >= 0 ? static_cast<int32_t>(end - start) : 21;
            }
            return;
        }
    }
    // A legacy stream: read from its first byte with the old coding of factories.
    clear(0);
    m_legacy_registry = std::make_unique<Registry1>();
    set_registry(m_legacy_registry.get());
    m_flags &= ~flag_object_lengths;
    // Goes back over the probed bytes, as in a legacy stream they are already data.
    if (!seekg(start < 0 ? 0 : start)) {
        TextualErrorInfo info("Failed to open legacy stream.");
        setstate(state_fail | (m_buffer ? 0 : state_bad), &info);
    }
}

} // namespace tovak::io
