/*
 * Serialises numbers, strings and objects into a stream buffer with a fixed little-endian layout.
 * The value writers pass their bytes through put_bytes(), which turns a failing buffer into state
 * bits, after which further writes do nothing. For an object, its address is mapped to a number,
 * the registry writes the id, and the object's own write() follows if the registry asks for a
 * body; nested objects come back through write_object() on the same stream, so the identity map
 * and the depth count are shared by the whole save.
 */
#include "library/OStream.h"

#include "library/Factory.h"
#include "library/IoLog.h"
#include "library/LogStream.h"
#include "library/Logger.h"
#include "library/Object.h"
#include "library/Registry.h"

#include <bit>

namespace tovak::io {
namespace {

// The object trace goes to a logger of its own whose buffer has no file: written nowhere.
Logger& trace_log()
{
    // Without set_file_name() the open mode is 0, so overflow() refuses every character and never
    // allocates an area.
    static LogFileBuf* buffer = new LogFileBuf;
    static LogStream* sink = new LogStream(*buffer);
    static Logger* logger = new Logger(*sink, Logger::info);
    return *logger;
}

// A null name gives an empty string. Angle brackets, as in template type names, are replaced so
// that they don't read as tags in the trace.
std::string escaped_tag(const char* name)
{
    std::string out;
    for (const char* p = name ? name : ""; *p; ++p) {
        if (*p == '<') {
            out += "&lt;";
        } else if (*p == '>') {
            out += "&gt;";
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace

OStream::OStream() = default;

OStream::OStream(std::streambuf* buffer, Registry* registry) { init(buffer, registry); }

void OStream::reset_identities()
{
    m_identities.clear();
    m_next_identity = 2;
}

// Null is 0, the first address gets 2, the next new one 3, and a repeated address gets its earlier
// number. Objects must therefore stay alive until reset_identities(): another object placed at a
// freed address would pass for the old one.
uint32_t OStream::identity_of(const void* address)
{
    if (!address)
        return 0;
    auto it = m_identities.find(address);
    if (it != m_identities.end())
        return it->second;
    uint32_t identity = m_next_identity++;
    if (m_next_identity < 2)
        m_next_identity = 2; // wrapped: 0 and 1 are never identities
    m_identities.emplace(address, identity);
    return identity;
}

void OStream::put_bytes(const void* bytes, size_t count)
{
    if (!good())
        return;
    if (!m_buffer) {
        setstate(state_bad | state_fail);
        return;
    }
    std::streamsize written;
    try {
        written = m_buffer->sputn(static_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    } catch (...) {
        // The bits go straight into m_state, and the buffer's own exception is passed on
        // unchanged.
        m_state |= state_bad | state_fail;
        throw;
    }
    // A short write may have left part of the bytes in the buffer; they are not taken back.
    if (written != static_cast<std::streamsize>(count))
        setstate(state_eof | state_fail);
}

void OStream::put8(uint8_t value) { put_bytes(&value, 1); }

// The lowest byte goes first whatever the machine's own order: 0x12345678 is written as 78 56 34
// 12.
void OStream::put32(uint32_t value)
{
    unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    put_bytes(bytes, 4);
}

void OStream::put32(float value) { put32(std::bit_cast<uint32_t>(value)); }

void OStream::put64(uint64_t value)
{
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    put_bytes(bytes, 8);
}

void OStream::put64(double value) { put64(std::bit_cast<uint64_t>(value)); }

void OStream::write(const void* bytes, size_t count)
{
    // With a count of 0 the pointer may be null and the state is left alone, even without a
    // buffer.
    if (count)
        put_bytes(bytes, count);
}

// The length goes first and no terminator follows: "abc" becomes 03 00 00 00 and three characters.
void OStream::write_string(const std::string& text)
{
    put32(static_cast<uint32_t>(text.size()));
    write(text.data(), text.size());
}

int64_t OStream::tellp()
{
    if (!m_buffer || (m_state & state_fail))
        return -1;
    return static_cast<int64_t>(m_buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::out));
}

bool OStream::seekp(int64_t position)
{
    if (!m_buffer || (m_state & state_fail))
        return false;
    return m_buffer->pubseekpos(position, std::ios_base::out) != std::streampos(std::streamoff(-1));
}

void OStream::write_object(const Object* object)
{
    // typeid looks at the object itself, so a derived object passed through a base pointer is
    // saved under its own type's name. Null is tested first because there is no object to ask.
    write_object(object, object ? factory_name_of(typeid(*object)) : "", false);
}

void OStream::write_object(const Object* object, const char* name, bool untracked)
{
    Registry& registry = ensure_registry();
    if (!object)
        untracked = false;
    // False means that the id is enough and no body follows. For a null object the registry must
    // answer false, since the code below dereferences the pointer.
    if (!registry.write_object_id(*this, identity_of(object), name, untracked)) {
        trace_log() << "<reference/>" << std::endl;
        return;
    }
    // What the reader would refuse is not saved: the save fails before the old file is replaced.
    if (m_depth >= kMaxObjectNesting) {
        const std::string message = "Objects nested deeper than " + std::to_string(kMaxObjectNesting) + " levels.";
        io_error_log() << message << std::endl;
        TextualErrorInfo info(message.c_str());
        setstate(state_fail | (m_buffer ? 0 : state_bad), &info);
        return;
    }
    // The destructor lowers the depth even when the object's write() throws.
    struct Nesting {
        int& depth;
        explicit Nesting(int& d) : depth(d) { ++depth; }
        ~Nesting() { --depth; }
    } nesting(m_depth);
    trace_log() << "<object tag=\"" << escaped_tag(name) << "\">" << std::endl;
    if (m_flags & flag_object_lengths) {
        // The length is known only after the body, so a placeholder is written and patched later.
        // With start at 100 and a body of 20 bytes, end is 124 and 124 - 100 - 4 = 20 goes to
        // position 100; seeking back to 124 lets the next value follow the body.
        int64_t start = tellp();
        put32(0xFFFFFFFFu);
        if (good()) {
            object->write(*this);
            int64_t end = tellp();
            if (start < 0 || end < 0 || !seekp(start)) {
                setstate(state_object_lost);
            } else {
                put32(static_cast<uint32_t>(end - start - 4));
                if (!seekp(end))
                    setstate(state_fail | (m_buffer ? 0 : state_bad));
            }
        }
    } else {
        object->write(*this);
    }
    trace_log() << "</object>" << std::endl;
}

void OStream::write_raw_object(const void* block, size_t size, const char* name, bool untracked)
{
    Registry& registry = ensure_registry();
    if (!block)
        untracked = false;
    if (!registry.write_object_id(*this, identity_of(block), name, untracked))
        return;
    // The size is known beforehand, so it is written whatever flag_object_lengths says and no
    // seeking is needed.
    put32(static_cast<uint32_t>(size));
    write(block, size);
}

void OStream::write_header()
{
    // Patching lengths needs a buffer that can tell its position. If it can't, the flag is cleared
    // before the flags are written, so the header matches how the objects are stored.
    int64_t before = tellp();
    if (before < 0)
        m_flags &= ~flag_object_lengths;
    write(kStreamSignature, kStreamSignatureLength);
    put32(static_cast<uint32_t>(m_flags));
    int64_t after = tellp();
    m_header_length = before >= 0 && after >= 0 ? static_cast<int32_t>(after - before) : 0;
}

} // namespace tovak::io
