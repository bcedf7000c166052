/*
 * Reads and checks values for mini-game boards and turns bad ones into errors that name the board.
 * Range checks raise an error that knows only the board and the problem; a caller that knows the
 * file can raise it again with the file name in front. The number conversion is kept apart from
 * the checks and limits values instead of raising.
 */
#include "minigames/SettingsKeys.h"

#include "Core/PointHelpers.h"
#include "library/ThrowPoint.h"
#include "library/ui/XmlFile.h"
#include "minigames/OwnSettings.h"

#include <climits>
#include <cmath>
#include <sstream>

namespace tovak::minigames {

std::string numbered(const std::string& base, std::size_t index) { return base + std::to_string(index); }

math::Vector2<float> read_pair(const ui::XmlFile& document, const std::string& key)
{
    return brakken::core::str_to_vector2(document.get_string(key));
}

math::Point2<int> read_int_pair(const ui::XmlFile& document, const std::string& key)
{
    const math::Vector2<float> pair = read_pair(document, key);
    return {truncate_to_int(pair.x), truncate_to_int(pair.y)};
}

// Drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2. NaN gives 0, and values
// beyond the int range, infinities included, give the nearest limit, because casting them directly
// would be undefined.
int truncate_to_int(float value)
{
    if (std::isnan(value))
        return 0;
    // Compared in double, where both limits are exact.
    const double whole = std::trunc(static_cast<double>(value));
    if (whole <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (whole >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(whole);
}

namespace {

std::string board_error_text(const std::string& node, const std::string& problem, const std::string& file)
{
    return (file.empty() ? std::string() : file + ": ") + "Mini-game board \"" + node + "\": " + problem;
}

} // namespace

// Node, problem and file are kept besides the finished text, so the error can be rebuilt with
// another file.
BoardError::BoardError(const std::string& node, const std::string& problem, const std::string& file)
    : std::runtime_error(board_error_text(node, problem, file)), m_node(node), m_problem(problem), m_file(file)
{
}

void raise_board_error(const std::string& node, const std::string& problem)
{
    throw_traced(ThrowPoint{__FILE__, __LINE__, "tovak::minigames::raise_board_error"}, BoardError(node, problem));
}

void raise_board_error_in_file(const BoardError& error, const std::string& file)
{
    throw_traced(ThrowPoint{__FILE__, __LINE__, "tovak::minigames::raise_board_error_in_file"},
        BoardError(error.node(), error.problem(), file));
}

namespace {

std::string number_text(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

void check_range(const std::string& node, const std::string& key, double x, double y, double low, const char* what)
{
    // Both limits are allowed. NaN fails both comparisons, so it is refused like a value out of
    // range.
    const auto within = [low](double v) { return v >= low && v <= static_cast<double>(kBoardReach); };
    if (within(x) && within(y))
        return;
    raise_board_error(node,
        "\"" + key + "\" gives (" + number_text(x) + "; " + number_text(y) + "): " + what + " lies within "
            + number_text(low) + " to " + std::to_string(kBoardReach) + " pixels");
}

} // namespace

void check_position(const std::string& node, const std::string& key, double x, double y)
{
    check_range(node, key, x, y, -static_cast<double>(kBoardReach), "a position");
}

void check_size(const std::string& node, const std::string& key, double width, double height)
{
    // The lower limit is 0, so an empty size passes and a negative one does not.
    check_range(node, key, width, height, 0.0, "a size");
}

void raise_settings_of_another_game(const std::string& game)
{
    throw_runtime_error(__FILE__, __LINE__, "tovak::minigames::own_settings",
        "The " + game + " game was given the settings of another game");
}

std::string key_problem(const ui::XmlFile& document, const std::string& key, const std::string& what)
{
    std::string text = "\"" + key + "\"";
    // Tells a missing key from an empty one: the first reads (absent), the second = "".
    if (document.value_exist(key))
        text += " = \"" + document.get_string(key) + "\"";
    else
        text += " (absent)";
    return text + " " + what;
}

} // namespace tovak::minigames
