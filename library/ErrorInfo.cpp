/*
 * Renders a chain of error records into a caller's fixed buffer, cutting the text where space runs
 * out. Each kind writes its own message first and then calls append_base_text, which asks the next
 * record for its text and adds the context. The lengths passed along leave out the terminating
 * zero. The chain must not loop back on itself, since the recursion ends only at a null link or a
 * full buffer.
 */
#include "library/ErrorInfo.h"

#include "platform/FileSystem.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace tovak {
namespace {

// Copies `text` after `written` characters, cut to the space left; answers the new length.
size_t append_cut(char* out, size_t size, size_t written, const char* text, size_t length)
{
    // One place is kept for the zero. With a size of 10 and 6 characters written, 3 more fit:
    // "abcde" is cut to "abc" and the zero goes to index 9.
    if (written + 1 >= size)
        return written;
    size_t room = size - 1 - written;
    size_t n = length < room ? length : room;
    std::memcpy(out + written, text, n);
    out[written + n] = 0;
    return written + n;
}

} // namespace

size_t ErrorInfo::text(char* out, size_t size) const
{
    if (!out || size == 0)
        return 0;
    out[0] = 0;
    return append_base_text(out, size, 0);
}

size_t ErrorInfo::append_base_text(char* out, size_t size, size_t written) const
{
    if (!out || size == 0 || written + 1 >= size)
        return written;
    if (m_next) {
        // The cause treats the remaining space as a buffer of its own. A message "no file" with
        // context "read", under a record with context "load", gives "no file ('read') ('load')".
        written += m_next->text(out + written, size - written);
    }
    if (m_context && *m_context) {
        std::string part = " ('";
        part += m_context;
        part += "')";
        written = append_cut(out, size, written, part.data(), part.size());
    }
    return written;
}

size_t TextualErrorInfo::text(char* out, size_t size) const
{
    if (!out || size == 0)
        return 0;
    out[0] = 0;
    size_t written = 0;
    if (m_message)
        written = append_cut(out, size, 0, m_message, std::strlen(m_message));
    return append_base_text(out, size, written);
}

SystemErrorInfo::SystemErrorInfo(int code, const char* context, const ErrorInfo* next)
    : ErrorInfo(context, next), m_code(0)
{
    set_code(code);
}

// The last system error is read at this moment, so a code of 0 has to be set before another call
// can change that error.
void SystemErrorInfo::set_code(int code) { m_code = code != 0 ? code : platform::LastSystemError(); }

size_t SystemErrorInfo::text(char* out, size_t size) const
{
    if (!out || size == 0)
        return 0;
    out[0] = 0;
    std::string message = platform::SystemErrorText(m_code);
    size_t written = append_cut(out, size, 0, message.data(), message.size());
    return append_base_text(out, size, written);
}

std::ostream& operator<<(std::ostream& stream, const SystemErrorInfo& info)
{
    // The cast selects the overload for the base class; without it this operator would call itself
    // endlessly. text() is virtual, so the system message still appears.
    return stream << static_cast<const ErrorInfo&>(info);
}

std::ostream& operator<<(std::ostream& stream, const ErrorInfo& info)
{
    char buffer[4096];
    size_t n = info.text(buffer, sizeof buffer);
    stream.write(buffer, static_cast<std::streamsize>(n));
    return stream;
}

} // namespace tovak
