/*
 * Names the keys as typed compile-time constants, so that code comparing the wparam of a key
 * record needs no bare numbers. Numpad digits and function keys occupy consecutive codes, so only
 * the ends and a few members of those ranges have names, and the two helpers at the end compute
 * the others by offset. Nothing here holds state or checks a range.
 */
#pragma once
// Windows virtual-key codes, the key numbers of WM_KEYDOWN and WM_KEYUP. Letters and digits are
// their upper-case ASCII codes ('A' to 'Z', '0' to '9').
#include <cstdint>

namespace platform {

constexpr uint32_t VK_LBUTTON = 0x01;
constexpr uint32_t VK_RBUTTON = 0x02;
constexpr uint32_t VK_CANCEL = 0x03;
constexpr uint32_t VK_MBUTTON = 0x04;
constexpr uint32_t VK_BACK = 0x08;
constexpr uint32_t VK_TAB = 0x09;
constexpr uint32_t VK_CLEAR = 0x0C;
constexpr uint32_t VK_RETURN = 0x0D;
constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_CONTROL = 0x11;
constexpr uint32_t VK_MENU = 0x12; // Alt
constexpr uint32_t VK_PAUSE = 0x13;
constexpr uint32_t VK_CAPITAL = 0x14;
constexpr uint32_t VK_ESCAPE = 0x1B;
constexpr uint32_t VK_SPACE = 0x20;
constexpr uint32_t VK_PRIOR = 0x21; // Page Up
constexpr uint32_t VK_NEXT = 0x22; // Page Down
constexpr uint32_t VK_END = 0x23;
constexpr uint32_t VK_HOME = 0x24;
constexpr uint32_t VK_LEFT = 0x25;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_RIGHT = 0x27;
constexpr uint32_t VK_DOWN = 0x28;
constexpr uint32_t VK_SELECT = 0x29;
constexpr uint32_t VK_PRINT = 0x2A;
constexpr uint32_t VK_EXECUTE = 0x2B;
constexpr uint32_t VK_SNAPSHOT = 0x2C; // Print Screen
constexpr uint32_t VK_INSERT = 0x2D;
constexpr uint32_t VK_DELETE = 0x2E;
constexpr uint32_t VK_HELP = 0x2F;
constexpr uint32_t VK_LWIN = 0x5B;
constexpr uint32_t VK_RWIN = 0x5C;
constexpr uint32_t VK_APPS = 0x5D;
constexpr uint32_t VK_NUMPAD0 = 0x60; // ... VK_NUMPAD9 = 0x69
constexpr uint32_t VK_MULTIPLY = 0x6A;
constexpr uint32_t VK_ADD = 0x6B;
constexpr uint32_t VK_SEPARATOR = 0x6C;
constexpr uint32_t VK_SUBTRACT = 0x6D;
constexpr uint32_t VK_DECIMAL = 0x6E;
constexpr uint32_t VK_DIVIDE = 0x6F;
constexpr uint32_t VK_F1 = 0x70; // ... VK_F24 = 0x87
constexpr uint32_t VK_F4 = 0x73;
constexpr uint32_t VK_F10 = 0x79;
constexpr uint32_t VK_F12 = 0x7B;
constexpr uint32_t VK_F24 = 0x87;
constexpr uint32_t VK_NUMLOCK = 0x90;
constexpr uint32_t VK_SCROLL = 0x91;
// Side-specific codes. On Windows itself the key messages carry the neutral VK_SHIFT, VK_CONTROL
// and VK_MENU, so a test against one of these does not match that wparam.
constexpr uint32_t VK_LSHIFT = 0xA0;
constexpr uint32_t VK_RSHIFT = 0xA1;
constexpr uint32_t VK_LCONTROL = 0xA2;
constexpr uint32_t VK_RCONTROL = 0xA3;
constexpr uint32_t VK_LMENU = 0xA4;
constexpr uint32_t VK_RMENU = 0xA5;
// The characters noted here are those of a US layout; another layout may print something else on
// the same code.
constexpr uint32_t VK_OEM_1 = 0xBA; // ;:
constexpr uint32_t VK_OEM_PLUS = 0xBB; // =+
constexpr uint32_t VK_OEM_COMMA = 0xBC; // ,<
constexpr uint32_t VK_OEM_MINUS = 0xBD; // -_
constexpr uint32_t VK_OEM_PERIOD = 0xBE; // .>
constexpr uint32_t VK_OEM_2 = 0xBF; // /?
constexpr uint32_t VK_OEM_3 = 0xC0; // `~
constexpr uint32_t VK_OEM_4 = 0xDB; // [{
constexpr uint32_t VK_OEM_5 = 0xDC; // \|
constexpr uint32_t VK_OEM_6 = 0xDD; // ]}
constexpr uint32_t VK_OEM_7 = 0xDE; // '"
constexpr uint32_t VK_OEM_102 = 0xE2; // the extra key of European keyboards

// `digit` must be 0 to 9: 7 gives 0x67, but 10 would give 0x6A, which is VK_MULTIPLY.
constexpr uint32_t VkNumpad(int digit) { return VK_NUMPAD0 + static_cast<uint32_t>(digit); }
// F1 sits at the base itself, hence n - 1: 12 gives 0x70 + 11 = 0x7B, the same as VK_F12.
constexpr uint32_t VkFunction(int n) { return VK_F1 + static_cast<uint32_t>(n - 1); } // n = 1..24

} // namespace platform
