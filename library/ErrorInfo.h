#pragma once
// Error information: a chain of records that describe a failure and its causes. Each record
// renders the text of its cause first and then its own context, so the chain reads from the
// deepest cause outwards. Records are plain values built on the stack at the failure site and
// linked by pointer; none owns its successor.
#include <cstddef>
#include <ostream>

namespace tovak {

class ErrorInfo {
public:
    explicit ErrorInfo(const char* context = nullptr, const ErrorInfo* next = nullptr)
        : m_context(context), m_next(next)
    {
    }
    virtual ~ErrorInfo() = default;

    // Writes the chain's text into `out` (at most `size` characters with the terminating zero) and
    // answers the number of characters written. The base writes the cause's text, then
    // " ('" context "')" when there is a context.
    virtual size_t text(char* out, size_t size) const;

    const char* context() const { return m_context; }
    void set_context(const char* context) { m_context = context; }
    const ErrorInfo* next() const { return m_next; }
    void set_next(const ErrorInfo* next) { m_next = next; }

    // Appends the base text (the cause, then the context) after `written` characters already in
    // `out`; what every kind writes after its own text.
    size_t append_base_text(char* out, size_t size, size_t written) const;

private:
    const char* m_context;
    const ErrorInfo* m_next;
};

class TextualErrorInfo : public ErrorInfo {
public:
    explicit TextualErrorInfo(const char* message, const char* context = nullptr, const ErrorInfo* next = nullptr)
        : ErrorInfo(context, next), m_message(message)
    {
    }
    size_t text(char* out, size_t size) const override;
    const char* message() const { return m_message; }

private:
    const char* m_message;
};

// A system error code (errno values on this system). A code of 0 takes the thread's last system
// error.
class SystemErrorInfo : public ErrorInfo {
public:
    explicit SystemErrorInfo(int code = 0, const char* context = nullptr, const ErrorInfo* next = nullptr);
    void set_code(int code);
    int code() const { return m_code; }
    size_t text(char* out, size_t size) const override;

private:
    int m_code;
};

// Renders the record into a 4096-byte buffer and writes it.
std::ostream& operator<<(std::ostream& stream, const SystemErrorInfo& info);
std::ostream& operator<<(std::ostream& stream, const ErrorInfo& info);

} // namespace tovak
