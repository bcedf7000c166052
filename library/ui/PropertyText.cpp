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
    if (numbers.size() != 2)
        return false;
    first = numbers[0];
    second = numbers[1];
    return true;
}

} // namespace

std::vector<int> read_int_list(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    std::vector<int> numbers;
    int number = 0;
    char separator = 0;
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
    if (n.size() < 3)
        return false;
    value = Engine::Color(n[0], n[1], n[2], n.size() >= 4 ? n[3] : 255);
    return true;
}

} // namespace properties
} // namespace tovak
