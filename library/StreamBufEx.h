#pragma once
// A stream buffer that can describe its last failure and name its source (a file name), for the
// error messages of the object streams.
#include "library/ErrorInfo.h"

#include <streambuf>

namespace tovak::io {

class StreamBufEx : public std::streambuf {
public:
    // What went wrong last with the underlying file, or none.
    virtual const ErrorInfo* error_info() const = 0;
    // The text naming the source ("" when none was given).
    virtual const char* name() const = 0;
    // An upper bound of the bytes that can still be read, or -1 when unknown.
    virtual std::streamsize remaining() { return -1; }
};

} // namespace tovak::io
