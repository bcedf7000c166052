#pragma once
// SDL keys to Windows virtual-key codes.
#include <SDL.h>
#include <cstdint>

namespace platform::sdl {

struct VirtualKey {
    uint32_t vk = 0; // 0: a key the program does not know
    bool extended = false; // Windows' extended-key flag (right Ctrl/Alt, cursor block, ...)
    friend bool operator==(const VirtualKey&, const VirtualKey&) = default;
};

// Letters follow the keyboard layout where it gives a Latin letter and the key's position
// otherwise (so a Cyrillic layout still gives 'A' to 'Z'); digits, punctuation and the other
// keys follow the key's position. Shift, Ctrl and Alt on either side give the generic codes 16,
// 17 and 18. Keypad digits give the cursor keys while Num Lock is off (`modifiers` has no
// KMOD_NUM), as on Windows.
VirtualKey VirtualKeyFromSdl(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers);

} // namespace platform::sdl
