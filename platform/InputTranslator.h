#pragma once
// Turns raw input (keys by virtual-key code, typed text, mouse moves, buttons and wheel) into the
// Windows-numbered message records the engine reads, with the conventions of Windows: key
// messages with the repeat, context and transition bits, WM_SYSKEYDOWN and WM_SYSCHAR for Alt
// combinations, Alt+F4 as a close request, control characters synthesised from key presses,
// double clicks, wheel notches of 120 and mouse hover and leave tracking.
// It knows no back end: the SDL window feeds it from SDL events, tests feed it directly.
#include "platform/WindowsMessages.h"

#include <atomic>
#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

enum class MouseButton { Left, Right, Middle };

class InputTranslator {
public:
    using Messages = std::vector<MessageRecord>;

    // A key went down or up. `extended` marks the right-hand Ctrl and Alt, the cursor block and
    // the keypad's Enter and "/" (bit 24 of lparam); it also tells the right Alt (AltGr) apart.
    Messages KeyDown(uint32_t vk, bool extended = false);
    Messages KeyUp(uint32_t vk, bool extended = false);
    // Text typed through the keyboard layout, as UTF-16 units. Control characters are not taken
    // from here (KeyDown synthesises them); text typed while only Ctrl, or only the left Alt, is
    // held is dropped, as those combinations produce no characters on Windows.
    Messages Text(std::wstring_view units);
    bool IsKeyDown(uint32_t vk) const { return vk < 256 && mKeys.test(vk); }
    // Forget every held key without records (the keyboard went to another program, which gets
    // the releases).
    void ForgetKeys();

    // Mouse input in client coordinates (the picture's pixels). `clicks` counts quick presses of
    // the same button in one place: every second one is a double click.
    Messages MouseMove(int x, int y);
    Messages MouseButtonEvent(MouseButton button, bool down, int clicks, int x, int y);
    // `notches` is signed (away from the user is positive); the position is in screen coordinates.
    Messages MouseWheel(int notches, int screenX, int screenY);
    // The pointer left the client area.
    Messages MouseLeave();
    // Arms hover (TME_HOVER) and leave (TME_LEAVE) reports; each fires once per arming.
    // Asking for leave while the pointer is outside reports it at once.
    Messages TrackMouse(uint32_t flags, uint32_t hoverTimeMs = HOVER_DEFAULT);
    // Reports a due hover (the pointer rested long enough). Times come from platform::GetClock().
    Messages Tick();

    bool MouseInside() const { return mMouseInside; }
    int MouseX() const { return mMouseX; }
    int MouseY() const { return mMouseY; }
    // The last pointer position packed as an lparam; safe to read from any thread.
    intptr_t LastMousePosition() const { return mLastMouse.load(std::memory_order_relaxed); }
    // The MK_ flags of the buttons and modifier keys held now.
    uintptr_t MouseKeyFlags() const;

private:
    bool CtrlDown() const { return mKeys.test(0x11); }
    bool AltDown() const { return mKeys.test(0x12); }
    bool ShiftDown() const { return mKeys.test(0x10); }
    void SetMousePosition(int x, int y);
    void AddCharacter(Messages& out, uint32_t message, wchar_t unit, intptr_t lparam) const;

    std::bitset<256> mKeys;
    // Which of the two Ctrl and Alt keys are held (the extended flag tells the right ones).
    static constexpr uint8_t kLeftSide = 1;
    static constexpr uint8_t kRightSide = 2;
    uint8_t* SidesOf(uint32_t vk);
    uint8_t mCtrlSides = 0;
    uint8_t mAltSides = 0;

    int mMouseX = 0;
    int mMouseY = 0;
    bool mMouseInside = false;
    bool mLeftDown = false;
    bool mRightDown = false;
    bool mMiddleDown = false;
    std::atomic<intptr_t> mLastMouse{0};

    bool mLeaveArmed = false;
    bool mHoverArmed = false;
    uint32_t mHoverTimeMs = kDefaultHoverTimeMs;
    uint32_t mHoverRestStart = 0;
    int mHoverRestX = 0;
    int mHoverRestY = 0;
};

} // namespace platform
