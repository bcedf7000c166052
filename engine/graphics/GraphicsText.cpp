/*
 * Draws and measures text that may contain inline colour codes, on one line or wrapped to a width.
 * The single-line routine gathers characters into runs and flushes a run whenever the colour
 * changes; the wrapping routine finds the line breaks and hands each line to it as an index range
 * of the full text. Both share mColor, which the codes overwrite, so a colour set on one drawn
 * line carries on into the next until the wrapping routine restores the original.
 */
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"

#include <algorithm>

namespace Engine {

namespace {

// A character that is not a hexadecimal digit counts as 0, so a malformed code still yields a
// colour instead of an error.
int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return 0;
}

// The 0xRRGGBB of a colour code whose six characters start at `at`:
// hexadecimal digits, or "oldclr" for the call's starting colour (any other
// code beginning with 'o' is black).
int ParseColorCode(const std::wstring& text, size_t at, int oldColor)
{
    if (text[at] == L'o')
        return text.compare(at, 6, L"oldclr") == 0 ? (oldColor & 0xFFFFFF) : 0;
    int value = 0;
    // Each digit shifts the earlier ones up by four bits, so FF8000 becomes 0xFF8000.
    for (size_t k = 0; k < 6; ++k)
        value = (value << 4) | HexDigit(text[at + k]);
    return value;
}

} // namespace

int Graphics::DrawFormattedString(const std::wstring& text, int x, int y, int width, int justification, bool draw,
    int start, int length, int oldColor)
{
    if (!mFont)
        return 0; // text needs a font; without one nothing is drawn or measured
    // -1 means no starting colour was given. It is fixed here, before any code changes mColor, so
    // that "^oldclr^" can return to it.
    if (oldColor == -1)
        oldColor = static_cast<int>(mColor.ToInt());
    int size = static_cast<int>(text.size());
    start = std::clamp(start, 0, size);
    // Comparing length with size - start avoids overflow in the sum: with 10 characters, start 4
    // and length 20, the end is 10.
    int end = (length < 0 || length > size - start) ? size : start + length;

    // The measuring call passes draw as false, so it neither recurses again nor changes mColor.
    // For width 100 and text 40 wide, centring moves x by 30 and right justification by 60.
    if (draw && (justification == 0 || justification == 1)) {
        int w = DrawFormattedString(text, x, y, width, -1, false, start, end - start, oldColor);
        x += justification == 0 ? (width - w) / 2 : width - w;
    }

    std::wstring run;
    int advance = 0;
    for (int i = start; i < end;) {
        wchar_t ch = text[static_cast<size_t>(i)];
        if (ch == L'^' && mWriteColoredString) {
            if (i + 1 < end && text[static_cast<size_t>(i + 1)] == L'^') {
                run += L'^';
                i += 2;
                continue;
            }
            // A colour code takes eight characters, from i to i + 7. One cut off by the end stops
            // the scan, and the run gathered before it is still drawn and counted below.
            if (i > end - 8)
                break;
            int rgb = ParseColorCode(text, static_cast<size_t>(i + 1), oldColor);
            if (draw) {
                if (!run.empty())
                    DrawString(run, x + advance, y);
                // A code replaces red, green and blue; the alpha of the current colour stays.
                mColor = Color(rgb, mColor.mAlpha);
            }
            // Advances when measuring as well, so both passes arrive at the same width.
            advance += mFont->GetStringWidth(run);
            run.clear();
            i += 8;
            continue;
        }
        run += ch;
        ++i;
    }
    if (draw && !run.empty())
        DrawString(run, x + advance, y);
    return advance + mFont->GetStringWidth(run);
}

int Graphics::DrawWrappedText(const Rect& rect, const std::wstring& text, int lineSpacing, int justification,
    int* maxWidth, int maxChars, int* lastWidth)
{
    if (!mFont)
        return 0;
    // Codes in the lines below overwrite mColor, so the caller's colour is kept for restoring at
    // the end.
    Color saved = mColor;
    uint32_t packed = saved.ToInt();
    // Opaque white would pack to 0xFFFFFFFF, which as an int is the -1 that DrawFormattedString
    // reads as "not given". Clearing a full alpha avoids that clash, and the colour codes use the
    // low 24 bits anyway.
    if ((packed >> 24) == 255)
        packed &= 0xFFFFFF;
    int oldColor = static_cast<int>(packed);

    if (lineSpacing == -1)
        lineSpacing = mFont->GetLineSpacing();
    int yOffset = mFont->GetAscent() - mFont->GetAscentPadding();
    int xOffset = lastWidth ? *lastWidth : 0;
    int lineWidth = xOffset;
    int w = rect.mWidth;
    int n = static_cast<int>(text.size());
    int widest = 0;

    // Draws [from, to) cut to the character limit; returns its width, or 0 when nothing is left.
    auto drawLine = [&](int from, int to) {
        // The limit is an index into the text: with maxChars 10, a line [8, 15) is cut to [8, 10)
        // and a line starting at 12 draws nothing.
        if (maxChars >= 0)
            to = std::min(to, maxChars);
        if (to <= from)
            return 0;
        return DrawFormattedString(
            text, rect.mX + xOffset, rect.mY + yOffset, w, justification, true, from, to - from, oldColor);
    };

    int s = 0, breakAt = -1;
    wchar_t prev = 0;
    bool lastWasNewline = false;
    bool stopped = false;
    int i = 0;
    while (i < n) {
        wchar_t ch = text[static_cast<size_t>(i)];
        lastWasNewline = false;
        if (ch == L'^' && mWriteColoredString && i + 1 < n) {
            if (text[static_cast<size_t>(i + 1)] != L'^') {
                // A colour code takes no width, so its eight characters are stepped over without
                // being measured.
                i += 8;
                continue;
            }
            ++i; // the first caret of a pair is skipped; the second counts as a character
        }
        if (ch == L' ') {
            breakAt = i;
        } else if (ch == L'\n') {
            breakAt = i;
            // Pushing the width past the limit sends a newline through the same line-breaking
            // branch as an overlong line.
            lineWidth = w + 1;
            lastWasNewline = true;
        }
        if (ch != L'\n') {
            lineWidth += mFont->GetCharWidthKerned(ch, prev);
            prev = ch;
        }
        if (lineWidth <= w) {
            ++i;
            continue;
        }

        int recorded;
        int next;
        if (breakAt >= 0) {
            int top = static_cast<int>(static_cast<float>(rect.mY + yOffset) + mTransY);
            // Lines outside the clip rectangle's vertical range are not drawn, with one line
            // spacing of slack at the bottom. With clip top 0, height 100 and spacing 20, a line
            // at 119 is drawn and one at 120 is not.
            if (top >= mClipRect.mY && top < mClipRect.mY + mClipRect.mHeight + lineSpacing)
                drawLine(s, breakAt);
            if (xOffset + lineWidth < 0) {
                stopped = true;
                break;
            }
            next = breakAt + 1;
            // After a break at a space the whole run of spaces is swallowed; after a newline,
            // leading spaces are kept.
            if (text[static_cast<size_t>(breakAt)] != L'\n')
                while (next < n && text[static_cast<size_t>(next)] == L' ')
                    ++next;
            recorded = xOffset + lineWidth;
        } else {
            // With no space to break at, the line ends before the character that did not fit. A
            // first character that is already too wide gets a line to itself; otherwise s would
            // not advance and the loop would never end.
            int lineEnd = i > s ? i : i + 1;
            int result = drawLine(s, lineEnd);
            if (result < 0) {
                stopped = true;
                break;
            }
            if (maxWidth)
                *maxWidth = std::max(*maxWidth, result);
            if (lastWidth)
                *lastWidth = result;
            recorded = result;
            next = lineEnd;
        }
        s = next;
        breakAt = -1;
        yOffset += lineSpacing;
        prev = 0;
        lineWidth = 0;
        xOffset = 0;
        widest = std::max(widest, recorded);
        // Scanning resumes at the new line's start, so characters already looked at after the
        // break are measured again for this line.
        i = s;
    }

    if (!stopped) {
        if (s < n) {
            int result = drawLine(s, n);
            if (result >= 0) {
                widest = std::max(widest, result);
                if (lastWidth)
                    *lastWidth = result;
                yOffset += lineSpacing;
            }
        } else if (lastWasNewline) {
            // A trailing newline opens an empty last line, which counts toward the height.
            yOffset += lineSpacing;
            if (lastWidth)
                *lastWidth = 0;
        }
    }
    if (maxWidth)
        *maxWidth = widest;
    mColor = saved;
    // yOffset already points one line further, so a spacing is taken back. With ascent 12, padding
    // 2, spacing 15 and descent 3, two lines move it from 10 to 40, and the result is 28.
    return yOffset - lineSpacing + mFont->GetDescent();
}

int Graphics::MeasureWrappedTextHeight(int width, const std::wstring& text, int lineSpacing, int* maxWidth)
{
    // Working on a separate context keeps this one's colour and state untouched; the font is what
    // gets carried over.
    Graphics scratch(nullptr);
    scratch.SetFont(mFont);
    return scratch.DrawWrappedText(Rect(0, 0, width, 0), text, lineSpacing, -1, maxWidth, -1, nullptr);
}

} // namespace Engine
