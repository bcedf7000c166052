/*
 * Breaks text into index ranges that fit a pixel width, leaving the characters themselves in the
 * caller's string. WrapText splits at line breaks and WrapParagraph fills each piece greedily,
 * adding to one shared list. The ranges come out in ascending order, which LineOfPosition relies
 * on.
 */
#include "platform/sdl/SdlTextWrap.h"

namespace platform::sdl {

namespace {

void WrapParagraph(
    SystemFont& font, std::wstring_view text, size_t start, size_t end, int width, std::vector<WrappedLine>& lines)
{
    size_t from = start;
    while (true) {
        // With one-pixel characters and width 5, "ab cde fg" stops at index 5, goes back to the
        // blank at 2 and gives {0,2}, then {3,6} and {7,9}.
        int used = 0;
        size_t at = from;
        size_t lastBlank = std::wstring_view::npos;
        while (at < end) {
            used += font.Measure(text.substr(at, 1));
            if (used > width)
                break;
            if (text[at] == L' ')
                lastBlank = at;
            ++at;
        }
        if (at == end) {
            // An empty paragraph also ends here, as a line with equal start and end.
            lines.push_back(WrappedLine{from, end});
            return;
        }
        size_t shownEnd = at;
        size_t next = at;
        if (text[at] == L' ') {
            shownEnd = at;
            next = at;
        } else if (lastBlank != std::wstring_view::npos && lastBlank > from) {
            shownEnd = lastBlank;
            next = lastBlank;
        } else if (at == from) {
            // Not even one character fits: it takes a line of its own.
            shownEnd = next = from + 1;
        }
        // The blanks at a break belong to neither line.
        while (next < end && text[next] == L' ')
            ++next;
        lines.push_back(WrappedLine{from, shownEnd});
        // Blanks running to the paragraph's end add no extra empty line.
        if (next == end)
            return;
        from = next;
    }
}

} // namespace

std::vector<WrappedLine> WrapText(SystemFont& font, std::wstring_view text, int width)
{
    std::vector<WrappedLine> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find(L'\n', start);
        const bool last = end == std::wstring_view::npos;
        if (last)
            end = text.size();
        WrapParagraph(font, text, start, end, width, lines);
        if (last)
            break;
        // After a final "\n" this equals the text's size, so "a\n" gives {0,1} and the empty line
        // {2,2}.
        start = end + 1;
    }
    return lines;
}

size_t LineOfPosition(const std::vector<WrappedLine>& lines, size_t position)
{
    // A position among the blanks of a break stays with the line they follow.
    size_t line = 0;
    for (size_t i = 1; i < lines.size() && lines[i].start <= position; ++i)
        line = i;
    return line;
}

} // namespace platform::sdl
