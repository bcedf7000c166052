#pragma once
// The exception of a failed object-stream operation, carrying the text of its error-information
// chain (which names the file).
#include "library/ErrorInfo.h"
#include "library/Exception.h"

namespace tovak::io {

class Failure : public Exception {
public:
    // An empty or absent text becomes "i/o error".
    explicit Failure(const char* text = nullptr);
    explicit Failure(const ErrorInfo& info);
};

// zlib's text for a result code.
class ZipError : public ErrorInfo {
public:
    explicit ZipError(int code, const char* context = nullptr, const ErrorInfo* next = nullptr)
        : ErrorInfo(context, next), m_code(code)
    {
    }
    size_t text(char* out, size_t size) const override;
    int code() const { return m_code; }

private:
    int m_code;
};

} // namespace tovak::io
