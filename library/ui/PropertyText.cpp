/*
 * Turns points, sizes and colours into semicolon-separated text and back. Everything read goes
 * through read_int_list, which gathers integers until the text no longer fits, and the callers
 * then judge the result by its count alone. On a wrong count the parse functions answer a default
 * value, while the PropertyTextReader ones answer false and leave the caller's value as it was.
 */
#include "library/ui/PropertyText.h"

#include <locale>
#include <sstream>

namespace tovak {
namespace ui {
namespace {

// Exactly two integers.
bool read_pair(const std::string& text, int& first, int& second)
{
    const std::vector<int> numbers = read_int_list(text);
    // The outputs are written only once the count is known, so a failed read changes neither of
    // them.
    if (numbers.size() != 2)
        return false;
    first = numbers[0];
    second = numbers[1];
    return true;
}

} // namespace

std::vector<int> read_int_list(const std::string& text)
{
    // Colours and positions are read every frame: the usual short numbers are read here as the
    // stream reads them, and only a number long enough to overflow is left to the stream.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Nine digits give at most 999999999, which a 32-bit int holds. A tenth digit hands the whole
    // text to the stream from its start, even if leading zeros keep the number small.
    constexpr size_t kSafeDigits = 9;
    std::vector<int> numbers;
    const size_t n = text.size();
    size_t i = 0;
    for (;;) {
        while (i < n && blank(text[i]))
            ++i;
        const bool negative = i < n && text[i] == '-';
        if (i < n && (text[i] == '-' || text[i] == '+'))
            ++i;
        const size_t first = i;
        int number = 0;
        while (i < n && digit(text[i])) {
            if (i - first == kSafeDigits)
                return read_int_list_by_stream(text);
            number = number * 10 + (text[i] - '0');
            ++i;
        }
        // Without a digit here the list ends and keeps what it has: "3;;4" gives only 3, and an
        // empty text gives an empty list.
        if (i == first)
            return numbers;
        numbers.push_back(negative ? -number : number);
        while (i < n && blank(text[i]))
            ++i;
        if (i == n)
            return numbers;
        // A sign right after a number is taken as the separator, so "3-4" gives 3 and 4, not 3 and
        // -4.
        ++i; // the separator, whatever it is
    }
}

std::vector<int> read_int_list_by_stream(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::vector<int> numbers;
    int number = 0;
    char separator = 0;
    // A number that does not fit an int fails the extraction, so it is not added and ends the
    // list.
    while (in >> number) {
        numbers.push_back(number);
        if (!(in >> separator))
            break;
    }
    return numbers;
}

math::Point2<int> parse_point(const std::string& text)
{
    math::Point2<int> point;
    return read_pair(text, point.x, point.y) ? point : math::Point2<int>();
}

std::string format_point(const math::Point2<int>& point)
{
    return std::to_string(point.x) + "; " + std::to_string(point.y);
}

Engine::Color parse_color(const std::string& text)
{
    const std::vector<int> n = read_int_list(text);
    if (n.size() == 3)
        return Engine::Color(n[0], n[1], n[2], 255);
    if (n.size() == 4)
        return Engine::Color(n[0], n[1], n[2], n[3]);
    return Engine::Color(0, 0, 0, 255);
}

std::string format_color(const Engine::Color& color)
{
    return std::to_string(color.mRed) + "; " + std::to_string(color.mGreen) + "; " + std::to_string(color.mBlue) + "; "
        + std::to_string(color.mAlpha);
}

} // namespace ui

namespace properties {

bool PropertyTextReader<math::Point2<int>>::read(const std::string& text, math::Point2<int>& value)
{
    return ui::read_pair(text, value.x, value.y);
}

bool PropertyTextReader<math::Dimensions2<int>>::read(const std::string& text, math::Dimensions2<int>& value)
{
    return ui::read_pair(text, value.width, value.height);
}

bool PropertyTextReader<Engine::Color>::read(const std::string& text, Engine::Color& value)
{
    const std::vector<int> n = ui::read_int_list(text);
    // Unlike parse_color, this accepts more than four numbers: "1;2;3;4;5" gives a colour with
    // alpha 4.
    if (n.size() < 3)
        return false;
    value = Engine::Color(n[0], n[1], n[2], n.size() >= 4 ? n[3] : 255);
    return true;
}

} // namespace properties
} // namespace tovak
