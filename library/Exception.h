#pragma once
// The library's exception: a fixed 2048-character message. Without a message, `what` answers the
// exception's class name ("class tovak::Exception").
#include "library/ErrorInfo.h"

#include <exception>

namespace tovak {

class Exception : public std::exception {
public:
    static constexpr size_t kMessageSize = 2048;

    Exception();
    // The text is copied and cut to 2047 characters; a missing or empty text leaves the message
    // empty.
    explicit Exception(const char* message);
    // The chain's text becomes the message.
    explicit Exception(const ErrorInfo& info);
    Exception(const Exception& other);
    Exception& operator=(const Exception& other);
    ~Exception() override = default;

    const char* what() const noexcept override;

protected:
    // Fills the message buffer; the base writes the class name.
    virtual void format_message() const;
    char* message_buffer() const { return m_message; }

private:
    mutable char m_message[kMessageSize];
};

// Throws a tovak::Exception with `text`, without a throw point or log entry.
[[noreturn]] void throw_exception(const char* text);

} // namespace tovak
