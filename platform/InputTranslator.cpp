/*
 * Keeps the state of keys, buttons and pointer, and turns each input call into the records it
 * causes, returned in the order they should be read. KeyDown and Text share the work of making
 * characters: KeyDown makes control characters and those of left Alt, and Text passes the rest, so
 * one key press does not yield its character twice. Hover and leave reports are armed by
 * TrackMouse; Tick must be called regularly, since a resting pointer brings no input of its own.
 */
#include "platform/InputTranslator.h"

#include "platform/Clock.h"
#include "platform/VirtualKeys.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

// The pointer may wander this far from where it came to rest and still count as resting.
constexpr int kHoverSlack = 2;

// The character Ctrl (without Alt) gives with a key, as Windows translates it; 0 for none.
wchar_t CtrlCharacter(uint32_t vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<wchar_t>(vk - 'A' + 1); // Ctrl+C = 3, Ctrl+V = 22
    // Backspace and Enter differ from their plain characters here: 127 instead of 8, and 10
    // instead of 13.
    switch (vk) {
    case VK_BACK:
        return 127;
    case VK_TAB:
        return 9;
    case VK_RETURN:
        return 10;
    case VK_ESCAPE:
        return 27;
    case VK_SPACE:
        return L' ';
    default:
        return 0;
    }
}

// The control character a key gives by itself (also with Shift, or with Alt as WM_SYSCHAR).
wchar_t PlainControlCharacter(uint32_t vk)
{
    switch (vk) {
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_RETURN:
        return 13;
    case VK_ESCAPE:
        return 27;
    default:
        return 0;
    }
}

} // namespace

// Null for keys that are not tracked by side; callers then rely on the bit in mKeys alone.
uint8_t* InputTranslator::SidesOf(uint32_t vk)
{
    if (vk == VK_CONTROL)
        return &mCtrlSides;
    if (vk == VK_MENU)
        return &mAltSides;
    return nullptr;
}

void InputTranslator::AddCharacter(Messages& out, uint32_t message, wchar_t unit, intptr_t lparam) const
{
    out.push_back({message, static_cast<uintptr_t>(static_cast<uint16_t>(unit)), lparam});
}

InputTranslator::Messages InputTranslator::KeyDown(uint32_t vk, bool extended)
{
    Messages out;
    // Larger codes must stop here, because the bitset throws for an index above 255.
    if (vk == 0 || vk > 255)
        return out;
    // Read before the bit is set: a key already down means this is an auto-repeat.
    const bool wasDown = mKeys.test(vk);
    mKeys.set(vk);
    if (uint8_t* sides = SidesOf(vk))
        *sides |= extended ? kRightSide : kLeftSide;

    // Read after the key is recorded, so pressing Alt by itself already counts as a system key.
    const bool ctrl = CtrlDown();
    const bool alt = AltDown();
    // Alt without Ctrl makes a system key (Ctrl+Alt is AltGr and types characters); F10 alone too.
    const bool system = (alt && !ctrl) || vk == VK_F10;
    uint32_t bits = 1; // repeat count
    if (extended)
        bits |= kKeyExtendedBit;
    if (system && alt)
        bits |= kKeyContextBit;
    if (wasDown)
        bits |= kKeyPreviousBit;
    const intptr_t lparam = static_cast<intptr_t>(bits);
    out.push_back({system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lparam});

    if (system && alt && vk == VK_F4) {
        // Holding Alt+F4 repeats the key record but asks to close only once.
        if (!wasDown)
            out.push_back({WM_CLOSE, 0, 0});
        return out;
    }
    // Ctrl with Alt held reaches none of these character branches; its characters come through
    // Text.
    if (ctrl && !alt) {
        if (wchar_t c = CtrlCharacter(vk))
            AddCharacter(out, WM_CHAR, c, lparam);
    } else if (system && alt) {
        wchar_t c = PlainControlCharacter(vk);
        // Alt with a letter or digit: the key's own character, which the layout's text does not give
        // here (text typed with the left Alt is dropped).
        if (!c && (mAltSides & kLeftSide) && vk >= 'A' && vk <= 'Z')
            c = static_cast<wchar_t>(ShiftDown() ? vk : vk - 'A' + 'a');
        if (!c && (mAltSides & kLeftSide) && vk >= '0' && vk <= '9')
            c = static_cast<wchar_t>(vk);
        // Right Alt alone makes no letter or digit here, because Text lets its characters through.
        if (c)
            AddCharacter(out, WM_SYSCHAR, c, lparam);
    } else if (!ctrl) {
        if (wchar_t c = PlainControlCharacter(vk))
            AddCharacter(out, WM_CHAR, c, lparam);
    }
    return out;
}

InputTranslator::Messages InputTranslator::KeyUp(uint32_t vk, bool extended)
{
    Messages out;
    if (vk == 0 || vk > 255)
        return out;
    // Read before the key is cleared, so the release of Alt itself is still a system key record.
    const bool ctrl = CtrlDown();
    const bool alt = AltDown();
    const bool system = (alt && !ctrl) || vk == VK_F10;
    uint32_t bits = 1 | kKeyPreviousBit | kKeyTransitionBit;
    if (extended)
        bits |= kKeyExtendedBit;
    if (system && alt)
        bits |= kKeyContextBit;
    out.push_back({system ? WM_SYSKEYUP : WM_KEYUP, vk, static_cast<intptr_t>(bits)});

    // Ctrl and Alt stay down while the key of the other side is held.
    if (uint8_t* sides = SidesOf(vk)) {
        *sides &= static_cast<uint8_t>(~(extended ? kRightSide : kLeftSide));
        if (!*sides)
            mKeys.reset(vk);
    } else {
        mKeys.reset(vk);
    }
    return out;
}

void InputTranslator::ForgetKeys()
{
    mKeys.reset();
    // The sides must go together with the key bits: a stale right side would keep Ctrl down after
    // a later press and release of the left one.
    mCtrlSides = 0;
    mAltSides = 0;
}

InputTranslator::Messages InputTranslator::Text(std::wstring_view units)
{
    Messages out;
    const bool ctrl = CtrlDown();
    if ((ctrl && !AltDown()) || ((mAltSides & kLeftSide) && !ctrl))
        return out;
    for (wchar_t unit : units) {
        // KeyDown has already made these, so passing them on would deliver Enter or Backspace
        // twice.
        if (unit < 32 || unit == 127)
            continue;
        AddCharacter(out, WM_CHAR, unit, 1);
    }
    return out;
}

uintptr_t InputTranslator::MouseKeyFlags() const
{
    uintptr_t flags = 0;
    if (mLeftDown)
        flags |= MK_LBUTTON;
    if (mRightDown)
        flags |= MK_RBUTTON;
    if (mMiddleDown)
        flags |= MK_MBUTTON;
    if (ShiftDown())
        flags |= MK_SHIFT;
    if (CtrlDown())
        flags |= MK_CONTROL;
    return flags;
}

void InputTranslator::SetMousePosition(int x, int y)
{
    mMouseX = x;
    mMouseY = y;
    mMouseInside = true;
    // Both coordinates go into one atomic value, so another thread cannot see x from one move and
    // y from another.
    mLastMouse.store(MakeLParam(x, y), std::memory_order_relaxed);
}

InputTranslator::Messages InputTranslator::MouseMove(int x, int y)
{
    SetMousePosition(x, y);
    // Distance is measured from the resting point, not from the last move, so slow drift adds up:
    // resting at x 10, a move to 12 keeps the wait running and 13 restarts it.
    if (mHoverArmed && (std::abs(x - mHoverRestX) > kHoverSlack || std::abs(y - mHoverRestY) > kHoverSlack)) {
        mHoverRestX = x;
        mHoverRestY = y;
        mHoverRestStart = GetClock().Ticks();
    }
    return {{WM_MOUSEMOVE, MouseKeyFlags(), MakeLParam(x, y)}};
}

InputTranslator::Messages InputTranslator::MouseButtonEvent(MouseButton button, bool down, int clicks, int x, int y)
{
    SetMousePosition(x, y);
    // Presses 1, 2, 3, 4 give down, double, down, double; a double click replaces the down record.
    const bool doubleClick = down && clicks >= 2 && clicks % 2 == 0;
    uint32_t message = 0;
    switch (button) {
    case MouseButton::Left:
        mLeftDown = down;
        message = !down ? WM_LBUTTONUP : doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        break;
    case MouseButton::Right:
        mRightDown = down;
        message = !down ? WM_RBUTTONUP : doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
        break;
    case MouseButton::Middle:
        mMiddleDown = down;
        message = !down ? WM_MBUTTONUP : doubleClick ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
        break;
    }
    // The flags are taken after the button state changed: a press includes its own button, a
    // release does not.
    return {{message, MouseKeyFlags(), MakeLParam(x, y)}};
}

InputTranslator::Messages InputTranslator::MouseWheel(int notches, int screenX, int screenY)
{
    if (notches == 0)
        return {};
    // The delta is a signed 16-bit word: an absurd burst is cut to what it can hold.
    notches = std::clamp(notches, -32768 / WHEEL_DELTA, 32767 / WHEEL_DELTA);
    return {{WM_MOUSEWHEEL, MakeWParam(static_cast<int>(MouseKeyFlags()), notches * WHEEL_DELTA),
        MakeLParam(screenX, screenY)}};
}

InputTranslator::Messages InputTranslator::MouseLeave()
{
    Messages out;
    mMouseInside = false;
    mHoverArmed = false; // leaving ends every tracking request
    // Without a leave request the pointer goes silently, and a pending hover is dropped without a
    // record.
    if (mLeaveArmed) {
        mLeaveArmed = false;
        out.push_back({WM_MOUSELEAVE, 0, 0});
    }
    return out;
}

InputTranslator::Messages InputTranslator::TrackMouse(uint32_t flags, uint32_t hoverTimeMs)
{
    Messages out;
    if (flags & TME_HOVER) {
        mHoverArmed = true;
        mHoverTimeMs = hoverTimeMs == HOVER_DEFAULT ? kDefaultHoverTimeMs : hoverTimeMs;
        mHoverRestX = mMouseX;
        mHoverRestY = mMouseY;
        mHoverRestStart = GetClock().Ticks();
    }
    if (flags & TME_LEAVE) {
        // Handled after the hover request, so asking for both while the pointer is outside cancels
        // the hover just armed and reports the leave.
        if (mMouseInside) {
            mLeaveArmed = true;
        } else {
            mLeaveArmed = false;
            mHoverArmed = false;
            out.push_back({WM_MOUSELEAVE, 0, 0});
        }
    }
    return out;
}

InputTranslator::Messages InputTranslator::Tick()
{
    Messages out;
    if (mHoverArmed && mMouseInside && GetClock().Ticks() - mHoverRestStart >= mHoverTimeMs) {
        // Disarmed once reported; another hover needs a new TrackMouse call.
        mHoverArmed = false;
        out.push_back({WM_MOUSEHOVER, MouseKeyFlags(), MakeLParam(mMouseX, mMouseY)});
    }
    return out;
}

} // namespace platform
