/*
 * Turns typed values into the text a ConfigAttribute holds and reads that text back strictly.
 * Numbers pass through write and read_whole, both fixed to the classic locale so that the decimal
 * point stays a point whatever the program's locale is; bool has fixed words instead. A text that
 * does not convert ends in conversion_failed, which throws, so no operator returns a half-read
 * value.
 */
#include "library/ui/ConfigAttribute.h"

#include "library/ThrowPoint.h"

#include <locale>
#include <sstream>
#include <stdexcept>

namespace tovak {
namespace ui {
namespace {

[[noreturn]] void conversion_failed(const char* function, const char* message)
{
    throw_traced(ThrowPoint{"ConfigAttribute", 0, function}, std::domain_error(message));
}

template <class T>
bool read_whole(const std::string& text, T& value)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> std::noskipws >> value;
    // fail is asked first because peek on a stream already at its end sets the fail bit itself.
    // "12" passes, "12px" leaves a character behind, and " 12" or an empty text fails in the read.
    return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

template <class T>
std::string write(T value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(7);
    out << value;
    if (out.fail())
        conversion_failed("ConfigAttribute::ConfigAttribute", "Cannot convert value to string");
    return out.str();
}

} // namespace

ConfigAttribute::ConfigAttribute(bool value) : m_text(value ? "true" : "false") { }
ConfigAttribute::ConfigAttribute(int value) : m_text(write(value)) { }
ConfigAttribute::ConfigAttribute(unsigned int value) : m_text(write(value)) { }
ConfigAttribute::ConfigAttribute(float value) : m_text(write(value)) { }

ConfigAttribute::operator bool() const
{
    if (m_text == "true" || m_text == "1")
        return true;
    if (m_text == "false" || m_text == "0")
        return false;
    // Matching is exact, so "True", "1 " and an empty text all end here.
    conversion_failed("ConfigAttribute::operator bool", "Cannot convert value to bool");
}

ConfigAttribute::operator int() const
{
    int value = 0;
    if (!read_whole(m_text, value))
        conversion_failed("ConfigAttribute::operator int", "Cannot convert value to Int");
    return value;
}

ConfigAttribute::operator unsigned int() const
{
    unsigned int value = 0;
    if (!read_whole(m_text, value))
        conversion_failed("ConfigAttribute::operator unsigned int", "Cannot convert value to UInt");
    return value;
}

ConfigAttribute::operator float() const
{
    float value = 0;
    if (!read_whole(m_text, value))
        conversion_failed("ConfigAttribute::operator float", "Cannot convert value to float");
    return value;
}

} // namespace ui
} // namespace tovak
