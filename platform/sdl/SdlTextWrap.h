#pragma once
// Lines of a multi-line edit box: the text broken at each "\n" and, where a line is wider than
// the box, after the last blank that still fits (within a word when none does).
#include "platform/SystemFont.h"

#include <string_view>
#include <vector>

namespace platform::sdl {

struct WrappedLine {
    size_t start = 0; // the first character
    size_t end = 0; // one past the last character shown (blanks at a break are not)
};

// At least one line, also for an empty text.
std::vector<WrappedLine> WrapText(SystemFont& font, std::wstring_view text, int width);
// The line holding the character at `position` (a position at a break belongs to the line it ends).
size_t LineOfPosition(const std::vector<WrappedLine>& lines, size_t position);

} // namespace platform::sdl
