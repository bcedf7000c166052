#pragma once
// What the mini-games' settings readers share: numbered names ("element0", "element1", ...),
// pairs of numbers ("x; y") and the error of a board that cannot be played, which names the
// board and the key at fault.
#include "library/Geometry.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace tovak::ui {
class XmlFile;
}

namespace tovak::minigames {

// The base followed by the index in decimal, without leading zeros.
std::string numbered(const std::string& base, std::size_t index);

// Two reals separated by ";" (spaces allowed); (0, 0) when absent, y 0 without a ";".
math::Vector2<float> read_pair(const ui::XmlFile& document, const std::string& key);
// The same truncated toward zero; values beyond the int range end at its limits.
math::Point2<int> read_int_pair(const ui::XmlFile& document, const std::string& key);
// Toward zero, saturated at the int range; not-a-number gives 0.
int truncate_to_int(float value);

// How far from the screen's corner a board's positions may lie and how large its parts may be: a
// few screens. Values beyond are mistakes in the file; the game would add them and overflow, or
// make pictures of that size.
inline constexpr int kBoardReach = 4096;

// Refuse a pair beyond the reach with the board error naming the key: a position lies from
// -reach to reach on both axes, a size from 0 to reach.
void check_position(const std::string& node, const std::string& key, double x, double y);
void check_size(const std::string& node, const std::string& key, double width, double height);

// A board that cannot be played. The games know the board's element but not the file it came
// from; the host that read the file names it, so that the author knows where to look.
class BoardError : public std::runtime_error {
public:
    BoardError(const std::string& node, const std::string& problem, const std::string& file = {});

    const std::string& node() const { return m_node; }
    const std::string& problem() const { return m_problem; }
    // Empty until the host names it.
    const std::string& file() const { return m_file; }

private:
    std::string m_node;
    std::string m_problem;
    std::string m_file;
};

// Raises BoardError: "Mini-game board \"<node>\": <problem>".
[[noreturn]] void raise_board_error(const std::string& node, const std::string& problem);
// Raises the same error again with the file's name in front: "<file>: Mini-game board ...".
[[noreturn]] void raise_board_error_in_file(const BoardError& error, const std::string& file);
// The problem text of a key: "\"<key>\" <what>" with the value as written when there is one.
std::string key_problem(const ui::XmlFile& document, const std::string& key, const std::string& what);

} // namespace tovak::minigames
