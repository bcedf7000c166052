/*
 * Turns an SDL key's scancode, keycode and modifier state into a Windows virtual-key code with its
 * extended flag. Letters are tried first by keycode, then letters, digits, function keys and
 * keypad digits by arithmetic on runs of consecutive scancodes, and what is left is looked up in a
 * table by position. Keypad digits and the period take a side path to cursor codes while Num Lock
 * is off. Nothing is kept between calls, so the answer depends on the three arguments alone.
 */
#include "platform/sdl/SdlKeyTable.h"

#include "platform/VirtualKeys.h"

namespace platform::sdl {
namespace {

// One key position and its answer. Several rows may share a vk, as both Ctrl keys do; the extended
// flag then tells left from right, except for Shift, where both rows are false.
struct Row {
    SDL_Scancode scancode;
    uint32_t vk;
    bool extended;
};

// Keys by position. Letters, digits and the keypad digits are handled before this table.
constexpr Row kTable[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, false},
    {SDL_SCANCODE_TAB, VK_TAB, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, false},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, false},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, false},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, false},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, true},
    {SDL_SCANCODE_HOME, VK_HOME, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, true},
    {SDL_SCANCODE_END, VK_END, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, true},
    {SDL_SCANCODE_UP, VK_UP, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, true},
    {SDL_SCANCODE_APPLICATION, VK_APPS, true},
    {SDL_SCANCODE_MENU, VK_APPS, true},
    {SDL_SCANCODE_HELP, VK_HELP, false},
    {SDL_SCANCODE_SELECT, VK_SELECT, false},
    {SDL_SCANCODE_EXECUTE, VK_EXECUTE, false},
    {SDL_SCANCODE_CLEAR, VK_CLEAR, false},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, false},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, true},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, false},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, false},
    {SDL_SCANCODE_LALT, VK_MENU, false},
    {SDL_SCANCODE_RALT, VK_MENU, true},
    {SDL_SCANCODE_MODE, VK_MENU, true}, // AltGr on some X keymaps
    {SDL_SCANCODE_LGUI, VK_LWIN, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, true},
};

// Keypad keys with Num Lock off: the cursor block they are labelled with (not extended).
VirtualKey KeypadNavigation(SDL_Scancode scancode)
{
    // The flag is what separates these keys from the cursor block: KP_7 gives VK_HOME with false,
    // the Home key gives VK_HOME with true from kTable.
    switch (scancode) {
    case SDL_SCANCODE_KP_0:
        return {VK_INSERT, false};
    case SDL_SCANCODE_KP_1:
        return {VK_END, false};
    case SDL_SCANCODE_KP_2:
        return {VK_DOWN, false};
    case SDL_SCANCODE_KP_3:
        return {VK_NEXT, false};
    case SDL_SCANCODE_KP_4:
        return {VK_LEFT, false};
    case SDL_SCANCODE_KP_5:
        return {VK_CLEAR, false};
    case SDL_SCANCODE_KP_6:
        return {VK_RIGHT, false};
    case SDL_SCANCODE_KP_7:
        return {VK_HOME, false};
    case SDL_SCANCODE_KP_8:
        return {VK_UP, false};
    case SDL_SCANCODE_KP_9:
        return {VK_PRIOR, false};
    case SDL_SCANCODE_KP_PERIOD:
        return {VK_DELETE, false};
    default:
        return {};
    }
}

} // namespace

VirtualKey VirtualKeyFromSdl(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers)
{
    // SDL's keycodes for Latin letters are the lower-case ASCII codes, so the offset from SDLK_a
    // lands on 'A' to 'Z'. This has to come before the test by position: on a French layout the
    // key at position Q has keycode 'a' and must give 'A'.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return {static_cast<uint32_t>('A' + (keycode - SDLK_a)), false};
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return {static_cast<uint32_t>('A' + (scancode - SDL_SCANCODE_A)), false};
    // SDL orders the digit row 1 to 9 and then 0, so 0 cannot share this arithmetic and has its
    // own test below.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return {static_cast<uint32_t>('1' + (scancode - SDL_SCANCODE_1)), false};
    if (scancode == SDL_SCANCODE_0)
        return {'0', false};
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return {VK_F1 + static_cast<uint32_t>(scancode - SDL_SCANCODE_F1), false};
    // F13 does not follow F12 in SDL's scancodes, which is why the function keys need two ranges.
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return {VkFunction(13) + static_cast<uint32_t>(scancode - SDL_SCANCODE_F13), false};
    // The keypad run also ends with 0, so KP_0 is the upper bound of the range.
    if ((scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) || scancode == SDL_SCANCODE_KP_PERIOD) {
        if (!(modifiers & KMOD_NUM))
            return KeypadNavigation(scancode);
        if (scancode == SDL_SCANCODE_KP_PERIOD)
            return {VK_DECIMAL, false};
        if (scancode == SDL_SCANCODE_KP_0)
            return {VkNumpad(0), false};
        // KP_0 was answered above, so the offset is 0 to 8: KP_7 lies 6 past KP_1 and gives
        // VkNumpad(7).
        return {VkNumpad(1 + (scancode - SDL_SCANCODE_KP_1)), false};
    }
    // No scancode has two rows, so the order of the table does not matter.
    for (const Row& row : kTable)
        if (row.scancode == scancode)
            return {row.vk, row.extended};
    return {};
}

} // namespace platform::sdl
