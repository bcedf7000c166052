/*
 * Draws rectangles, outlines and text into a pixel picture in memory, which a dialog then copies
 * to its window. The constructor measures the font once, and the unit conversions that lay out a
 * dialog rest on those two numbers. Resize has to come before drawing: it replaces the picture,
 * losing what was drawn.
 */
#include "platform/sdl/SdlDialogCanvas.h"

#include <algorithm>

namespace platform::sdl {

DialogCanvas::DialogCanvas(std::unique_ptr<SystemFont> font) : mFont(std::move(font))
{
    static constexpr std::wstring_view kLetters = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The width over 52 letters, rounded to nearest: 338 pixels give 338 / 26 = 13, then (13 + 1)
    // / 2 = 7 for an average of 6.5. At least 1, so units never collapse to nothing.
    mBaseX = std::max(1, (mFont->Measure(kLetters) / 26 + 1) / 2);
    mBaseY = std::max(1, mFont->Height());
}

DialogRect DialogCanvas::Units(int x, int y, int width, int height) const
{
    return DialogRect{UnitsX(x), UnitsY(y), UnitsX(width), UnitsY(height)};
}

void DialogCanvas::Resize(int width, int height) { mPicture = FrameBuffer(width, height, DialogColour::Face); }

void DialogCanvas::Fill(const DialogRect& rect, uint32_t rgb)
{
    // Cut to the picture: x = -3 with a width of 10 fills columns 0 to 6.
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    const int right = std::min(rect.Right(), mPicture.width);
    const int bottom = std::min(rect.Bottom(), mPicture.height);
    for (int y = top; y < bottom; ++y)
        std::fill(&mPicture.At(left, y), &mPicture.At(left, y) + std::max(right - left, 0), rgb);
}

void DialogCanvas::Frame(const DialogRect& rect, uint32_t rgb)
{
    Fill(DialogRect{rect.x, rect.y, rect.width, 1}, rgb);
    Fill(DialogRect{rect.x, rect.Bottom() - 1, rect.width, 1}, rgb);
    Fill(DialogRect{rect.x, rect.y, 1, rect.height}, rgb);
    Fill(DialogRect{rect.Right() - 1, rect.y, 1, rect.height}, rgb);
}

void DialogCanvas::Text(const DialogRect& clip, int x, int top, std::wstring_view text, uint32_t rgb)
{
    Text(*mFont, clip, x, top, text, rgb);
}

void DialogCanvas::Text(SystemFont& font, const DialogRect& clip, int x, int top, std::wstring_view text, uint32_t rgb)
{
    if (mPicture.pixels.empty())
        return;
    PixelTarget target;
    target.bits = mPicture.pixels.data();
    target.pitch = mPicture.width * 4;
    target.width = mPicture.width;
    target.height = mPicture.height;
    const TextClip cut{clip.x, clip.y, clip.Right(), clip.Bottom()};
    font.Draw(target, cut, x, top + font.Ascent(), text, rgb);
}

// At 96 dpi the height is (8 * 96 + 36) / 72 = 11 pixels, from 10.67.
std::unique_ptr<SystemFont> CreateDialogFont()
{
    SystemFontRequest request;
    request.face = "Tahoma";
    // Points to pixels at the display's resolution, rounded as the system rounds them.
    request.pixelHeight = (8 * DisplayDpi() + 36) / 72;
    return CreateSystemFont(request);
}

} // namespace platform::sdl
