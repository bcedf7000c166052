#include "logic/PointText.h"

#include <charconv>
#include <climits>
#include <cstdint>

namespace tovak::brakken::logic {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

const char* skip_blanks(const char* p, const char* end)
{
    while (p != end && is_blank(*p))
        ++p;
    return p;
}

int leading_int(const char* p, const char* end)
{
    p = skip_blanks(p, end);
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Accumulated as a negative number, whose range holds INT_MIN.
    int64_t value = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 - (*p - '0');
        if (value < INT64_C(-2) * INT_MAX)
            break;
    }
    if (!negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

float leading_float(const char* p, const char* end)
{
    p = skip_blanks(p, end);
    // from_chars takes a minus sign but no plus sign.
    if (p != end && *p == '+' && p + 1 != end && p[1] != '-')
        ++p;
    double value = 0.0;
    std::from_chars(p, end, value, std::chars_format::general);
    return static_cast<float>(value);
}

// The text after the first ";", or none.
const char* after_separator(const std::string& text)
{
    const size_t separator = text.find(';');
    return separator == std::string::npos ? nullptr : text.data() + separator + 1;
}

} // namespace

math::Point2<int> str_to_point(const std::string& text)
{
    const char* end = text.data() + text.size();
    const char* second = after_separator(text);
    return {leading_int(text.data(), end), second ? leading_int(second, end) : 0};
}

math::Vector2<float> str_to_vector2(const std::string& text)
{
    const char* end = text.data() + text.size();
    const char* second = after_separator(text);
    return {leading_float(text.data(), end), second ? leading_float(second, end) : 0.0f};
}

} // namespace tovak::brakken::logic
