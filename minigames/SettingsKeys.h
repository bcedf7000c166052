#pragma once
// What the mini-games' settings readers share: numbered names ("element0", "element1", ...),
// pairs of numbers ("x; y") and the error of a board that cannot be played, which names the
// board and the key at fault.
#include "library/Geometry.h"

#include <cstddef>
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

// Raises "Mini-game board \"<node>\": <problem>".
[[noreturn]] void raise_board_error(const std::string& node, const std::string& problem);
// The problem text of a key: "\"<key>\" <what>" with the value as written when there is one.
std::string key_problem(const ui::XmlFile& document, const std::string& key, const std::string& what);

} // namespace tovak::minigames
