/*
 * An exception that holds its message in a fixed array inside the object, so copying it allocates
 * nothing. Messages too long for the array are cut. When the message is empty, what() fills it
 * with the type's name on demand and keeps it for later calls.
 */
#include "library/Exception.h"

#include "library/TypeName.h"

#include <cstring>
#include <string>

namespace tovak {
namespace {

void copy_cut(char* out, const char* text)
{
    size_t n = std::strlen(text);
    if (n > Exception::kMessageSize - 1)
        n = Exception::kMessageSize - 1;
    std::memcpy(out, text, n);
    out[n] = 0;
}

} // namespace

Exception::Exception() { m_message[0] = 0; }

Exception::Exception(const char* message)
{
    m_message[0] = 0;
    // Null and "" both leave the message empty, so what() will give the type's name.
    if (message && *message)
        copy_cut(m_message, message);
}

Exception::Exception(const ErrorInfo& info)
{
    m_message[0] = 0;
    info.text(m_message, kMessageSize);
}

Exception::Exception(const Exception& other) : std::exception(other)
{
    std::memcpy(m_message, other.m_message, kMessageSize);
}

Exception& Exception::operator=(const Exception& other)
{
    std::memcpy(m_message, other.m_message, kMessageSize);
    return *this;
}

const char* Exception::what() const noexcept
{
    if (m_message[0] == 0) {
        // what() is noexcept, so an exception escaping from the formatting would end the program.
        // After a failure the result is an empty string, and the next call tries again.
        try {
            format_message();
        } catch (...) {
            m_message[0] = 0;
        }
    }
    return m_message;
}

void Exception::format_message() const
{
    // typeid on the object gives its dynamic type, so a derived exception reports its own name.
    // Inside this class's constructor it would still give Exception, so the name is looked up
    // later.
    std::string name = type_name(typeid(*this));
    copy_cut(m_message, name.c_str());
}

void throw_exception(const char* text) { throw Exception(text); }

} // namespace tovak
