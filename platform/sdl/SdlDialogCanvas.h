#pragma once
// What the player's small dialogs draw on: a picture of XRGB pixels with the dialog's font, the
// few shapes a list, an edit field and push buttons are made of, and the conversion of dialog
// units to pixels (a quarter of the font's average character width across, an eighth of its
// height down, as dialog templates are laid out).
#include "platform/FrameBuffer.h"
#include "platform/SystemFont.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform::sdl {

struct DialogRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
};

// The dialogs' colours (0xRRGGBB).
namespace DialogColour {
constexpr uint32_t Face = 0xF0F0F0;
constexpr uint32_t Window = 0xFFFFFF;
constexpr uint32_t Text = 0x000000;
constexpr uint32_t Border = 0x7A7A7A;
constexpr uint32_t Highlight = 0x0078D7;
constexpr uint32_t HighlightText = 0xFFFFFF;
constexpr uint32_t Button = 0xE1E1E1;
constexpr uint32_t ButtonBorder = 0xADADAD;
constexpr uint32_t ButtonPressed = 0xCCE4F7;
constexpr uint32_t Track = 0xE8E8E8;
constexpr uint32_t Thumb = 0xC2C2C2;
constexpr uint32_t DisabledText = 0x838383;
} // namespace DialogColour

class DialogCanvas {
public:
    // The font is the dialog's; the picture is empty until Resize.
    explicit DialogCanvas(std::unique_ptr<SystemFont> font);

    SystemFont& Font() { return *mFont; }
    int LineHeight() const { return mFont->Height(); }
    // Dialog units to pixels.
    int UnitsX(int units) const { return units * mBaseX / 4; }
    int UnitsY(int units) const { return units * mBaseY / 8; }
    DialogRect Units(int x, int y, int width, int height) const;
    // The font's average character width (of the Latin letters, rounded).
    int AverageCharWidth() const { return mBaseX; }

    void Resize(int width, int height);
    const FrameBuffer& Picture() const { return mPicture; }
    int Width() const { return mPicture.width; }
    int Height() const { return mPicture.height; }

    void Fill(const DialogRect& rect, uint32_t rgb);
    // A one-pixel outline inside the rectangle.
    void Frame(const DialogRect& rect, uint32_t rgb);
    // Text from `x` with the top of its line at `top`, cut to `clip`.
    void Text(const DialogRect& clip, int x, int top, std::wstring_view text, uint32_t rgb);
    // The same in another font.
    void Text(SystemFont& font, const DialogRect& clip, int x, int top, std::wstring_view text, uint32_t rgb);
    int Measure(std::wstring_view text) { return mFont->Measure(text); }

private:
    std::unique_ptr<SystemFont> mFont;
    int mBaseX = 1;
    int mBaseY = 1;
    FrameBuffer mPicture;
};

// The font the dialogs are laid out for: 8 point "Tahoma" (a substitute where it is missing).
std::unique_ptr<SystemFont> CreateDialogFont();

} // namespace platform::sdl
