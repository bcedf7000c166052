#pragma once
// The hidden-object panel's tasks list held to what the levels show in it: every line or picture
// a level shows at once inside the list's box, the box inside the panel's picture and clear of the
// screen's bottom edge, and the task pictures as tall as the box lets them be.
#include "tools/datagen/lint/DataLint.h"

#include <filesystem>
#include <string>
#include <vector>

namespace datalint {

// The panel keeps this many pixels between its list's box and the screen's (and its picture's)
// bottom edge: a line whose letters reach the edge looks cut off.
inline constexpr int kTasksListEdgeMargin = 4;

// The height of a line of a bitmap font's description (the text of its file): the lowest reach
// below a line's top of any character of any layer, as the game's font measures it. 0 when the
// description sets no character.
int FontLineHeight(const std::string& description);

// The tasks list of the skin against every level below logic/levels that plays a hidden-object
// mode.
std::vector<Finding> CheckTasksListFits(const std::filesystem::path& data);

} // namespace datalint
