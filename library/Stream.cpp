/*
 * Keeps what object streams have in common: the buffer, the state bits, the registry and the
 * tables of shared objects. A constructed stream is bad until init() gives it a buffer.
 * setstate(), clear() and exceptions() all end in the check against the mask, and a covered bit
 * leads to throw_failure_(), which names the source and throws. The registry is borrowed or owned,
 * as m_owns_registry tells, and the tables are made on first use and dropped before the registry
 * is deleted or replaced.
 */
#include "library/Stream.h"

#include "library/BoostRegistry.h"
#include "library/Failure.h"
#include "library/Registry.h"
#include "library/ThrowPoint.h"
#include "library/TypeName.h"

#include <cstdio>
#include <cstring>

namespace tovak::io {
namespace {

const char* format_text(int code)
{
    switch (code) {
    case 1:
        return "reading rw1 header failed";
    case 2:
        return "rw1 streams packed with xpack are not supported";
    case 3:
        return "Encrypted rw1 streams are not supported";
    case 4:
        return "Unknown rw1 stream packer type";
    case 5:
        return "z_uncompress() failed while opening rw1 stream";
    default:
        return nullptr;
    }
}

} // namespace

size_t Stream::Error::text(char* out, size_t size) const
{
    if (!out || size == 0)
        return 0;
    out[0] = 0;
    size_t written = 0;
    if (const char* own = format_text(m_code)) {
        // snprintf answers the length it wanted, not what fitted: a text of 25 characters in a
        // buffer of 10 gives 25, and `written` becomes 9, the place of the terminator.
        int n = std::snprintf(out, size, " %s", own);
        written = n < 0 ? 0 : (static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1);
    }
    // The file's text is added only if at least one character fits besides the terminator.
    if (m_stream && m_stream->file_buffer() && written + 1 < size) {
        if (const ErrorInfo* file = m_stream->file_buffer()->error_info()) {
            written += file->text(out + written, size - written);
        }
    }
    return append_base_text(out, size, written);
}

Stream::Stream() = default;

Stream::~Stream()
{
    // Left to the members' own destructors, the tables would outlive an owned registry, since
    // those run after this body.
    drop_tables();
    if (m_owns_registry)
        delete m_registry;
}

void Stream::init(std::streambuf* buffer, Registry* registry)
{
    drop_tables();
    if (m_owns_registry)
        delete m_registry;
    m_buffer = buffer;
    // Null for a plain stream buffer; failures then carry no file error text.
    m_file_buffer = dynamic_cast<StreamBufEx*>(buffer);
    m_exceptions = state_bad | state_fail | state_object_lost;
    // Assigned directly, so a missing buffer marks the stream bad without raising, although the
    // mask just set covers that bit.
    m_state = buffer ? 0 : state_bad;
    m_flags = flag_object_lengths;
    m_registry = registry;
    m_owns_registry = false;
}

// Looks at the pointer instead of calling boost_registry(), which would create the table just to
// answer a question.
bool Stream::shares(const void* object) const { return m_boost_registry && m_boost_registry->knows(object); }

void Stream::drop_tables()
{
    m_boost_registry.reset();
    m_keep_alive.reset();
}

std::streambuf* Stream::rdbuf(std::streambuf* buffer)
{
    std::streambuf* old = m_buffer;
    // The state bits stay as they were, so a stream that was bad for want of a buffer needs
    // clear() afterwards.
    m_buffer = buffer;
    m_file_buffer = dynamic_cast<StreamBufEx*>(buffer);
    return old;
}

void Stream::set_registry(Registry* registry)
{
    // Going on with the same pointer would delete an owned registry and then keep its address.
    if (registry == m_registry)
        return;
    drop_tables();
    if (m_owns_registry)
        delete m_registry;
    m_registry = registry;
    m_owns_registry = false;
}

Registry& Stream::ensure_registry()
{
    if (!m_registry) {
        m_registry = new Registry2;
        m_owns_registry = true;
    }
    return *m_registry;
}

stream::BoostRegistry& Stream::boost_registry()
{
    if (!m_boost_registry)
        m_boost_registry = std::make_unique<stream::BoostRegistry>();
    return *m_boost_registry;
}

Stream::KeepAliveSet& Stream::keep_alive_set()
{
    if (!m_keep_alive)
        m_keep_alive = std::make_unique<KeepAliveSet>();
    return *m_keep_alive;
}

void Stream::setstate(int bits, const ErrorInfo* cause)
{
    // The bits are stored before raising, so a handler finds them in rdstate().
    m_state |= bits;
    raise_if_covered(cause);
}

void Stream::clear(int state, const ErrorInfo* cause)
{
    m_state = state | (m_buffer ? 0 : state_bad);
    raise_if_covered(cause);
}

void Stream::exceptions(int mask)
{
    m_exceptions = mask;
    // Bits set earlier count too: adding state_eof to the mask of a stream already at its end
    // raises here.
    raise_if_covered(nullptr);
}

std::string Stream::failure_context() const
{
    if (m_file_buffer)
        return m_file_buffer->name();
    // A stream over memory named after the file it holds says which file is damaged.
    if (!m_name.empty() || !m_buffer)
        return m_name;
    return type_name(typeid(*m_buffer));
}

void Stream::throw_failure_(const ErrorInfo* cause)
{
    TextualErrorInfo fallback("i/o error");
    const ErrorInfo* chain = cause ? cause : &fallback;
    std::string context = failure_context();
    ErrorInfo named(context.c_str(), chain);
    // A cause that brings its own context is used as it stands; otherwise `named` puts the
    // stream's context in front of it. Both `named` and `fallback` are locals, so Failure is built
    // from them before this function is left.
    const ErrorInfo* top = chain->context() && *chain->context() ? chain : &named;
    throw_traced(ThrowPoint{"stream", 75, "tovak::io::Stream::throw_failure_"}, Failure(*top));
}

} // namespace tovak::io
