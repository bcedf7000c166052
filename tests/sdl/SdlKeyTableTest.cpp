// SDL keys to virtual-key codes: a pure table, no display needed.
#include "platform/sdl/SdlKeyTable.h"

#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::sdl {
namespace {

// A Latin letter follows the layout, so the key at Q that types "a" on AZERTY gives 'A'. When the
// layout yields a letter outside Latin, the position decides, and 0x439 on that key gives 'Q'.
// Digits go by position too: the 1 key stays '1' even where it types an ampersand.
TEST(SdlKeyTable, GivesTheVirtualKeysOfWindows)
{
    struct Case {
        const char* name;
        // The place of the key on the keyboard, whatever the layout.
        SDL_Scancode scancode;
        // What the layout makes of that key; it may disagree with the scancode.
        SDL_Keycode keycode;
        // The modifier state at the press. Num Lock changes the result for the keypad: 7 gives the
        // numpad code with it and VK_HOME without it.
        uint16_t mod;
        // The code and the extended flag of Windows. The flag tells apart keys that share a code:
        // keypad Enter from Enter, right Ctrl and Alt from the left ones, and the separate Delete
        // (true) from the keypad point without Num Lock (false). Right Shift does not carry it. A
        // key without a counterpart gives code 0.
        VirtualKey expected;
    };
    const std::vector<Case> cases = {
        {"letter", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, {'A', false}},
        {"layout letter (AZERTY A on the Q key)", SDL_SCANCODE_Q, SDLK_a, KMOD_NONE, {'A', false}},
        {"Cyrillic layout: by position", SDL_SCANCODE_Q, 0x439, KMOD_NONE, {'Q', false}},
        {"shifted letter", SDL_SCANCODE_Z, SDLK_z, KMOD_LSHIFT, {'Z', false}},
        {"digit by position", SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_NONE, {'1', false}},
        {"zero", SDL_SCANCODE_0, SDLK_0, KMOD_NONE, {'0', false}},
        {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, {VK_F1, false}},
        {"F4", SDL_SCANCODE_F4, SDLK_F4, KMOD_NONE, {VK_F4, false}},
        {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, {VK_F12, false}},
        {"F24", SDL_SCANCODE_F24, SDLK_F24, KMOD_NONE, {VK_F24, false}},
        {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, {VK_RETURN, false}},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, {VK_RETURN, true}},
        {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, {VK_ESCAPE, false}},
        {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, {VK_BACK, false}},
        {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, {VK_TAB, false}},
        {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, {VK_SPACE, false}},
        {"left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_NONE, {VK_SHIFT, false}},
        {"right Shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_NONE, {VK_SHIFT, false}},
        {"left Ctrl", SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_NONE, {VK_CONTROL, false}},
        {"right Ctrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_NONE, {VK_CONTROL, true}},
        {"left Alt", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE, {VK_MENU, false}},
        {"right Alt", SDL_SCANCODE_RALT, SDLK_RALT, KMOD_NONE, {VK_MENU, true}},
        {"arrow", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, {VK_LEFT, true}},
        {"Page Up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, {VK_PRIOR, true}},
        {"Page Down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, {VK_NEXT, true}},
        {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, {VK_DELETE, true}},
        {"keypad 7, Num Lock on", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, {VkNumpad(7), false}},
        {"keypad 0, Num Lock on", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, {VkNumpad(0), false}},
        {"keypad 7, Num Lock off", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, {VK_HOME, false}},
        {"keypad point, Num Lock off", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, {VK_DELETE, false}},
        {"keypad point, Num Lock on", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, {VK_DECIMAL, false}},
        {"keypad /", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, KMOD_NONE, {VK_DIVIDE, true}},
        {"keypad +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, {VK_ADD, false}},
        {"minus", SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_NONE, {VK_OEM_MINUS, false}},
        {"grave", SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, KMOD_NONE, {VK_OEM_3, false}},
        {"European extra key", SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, KMOD_NONE, {VK_OEM_102, false}},
        {"Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_NONE, {VK_PAUSE, false}},
        {"Print Screen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_NONE, {VK_SNAPSHOT, true}},
        {"unknown", SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY, KMOD_NONE, {0, false}},
    };
    // Code and flag are compared together, and the name tells which row failed, since the loop
    // goes on after a mismatch.
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromSdl(c.scancode, c.keycode, c.mod), c.expected) << c.name;
}

} // namespace
} // namespace platform::sdl
