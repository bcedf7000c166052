/*
 * Builds the stream exceptions' messages and puts zlib's text for a result code into an error
 * chain.
 */
#include "library/Failure.h"

#include <cstdio>
#include <zlib.h>

namespace tovak::io {

Failure::Failure(const char* text) : Exception(text && *text ? text : "i/o error") { }

Failure::Failure(const ErrorInfo& info) : Exception(info) { }

size_t ZipError::text(char* out, size_t size) const
{
    if (!out || size == 0)
        return 0;
    const char* message = zError(m_code);
    int n = std::snprintf(out, size, ": %s", message ? message : "");
    // snprintf answers the untruncated length: 20 characters into a size of 8 count as 7.
    size_t written = n < 0 ? 0 : (static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1);
    return append_base_text(out, size, written);
}

} // namespace tovak::io
