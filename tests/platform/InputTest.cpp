// Input translation: key, character and mouse records with the Windows conventions.
#include "platform/Clock.h"
#include "platform/InputTranslator.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using Records = std::vector<MessageRecord>;

// The low word of lparam is the repeat count, 1 in these records.
constexpr intptr_t kDown = 1;
// Bit 30 says that the key was already down before this message.
constexpr intptr_t kRepeat = 1 | (1 << 30);
// Bit 29 says that Alt was held.
constexpr intptr_t kAltDown = 1 | (1 << 29);
// Bits 31 and 30 mark a release of a key that was down. The unsigned literal keeps the upper half
// of a 64-bit value zero, where a negative int would be sign-extended.
constexpr intptr_t kUp = static_cast<intptr_t>(0xC0000001u);

TEST(InputPacking, CoordinatesAreSigned16BitWordsOfAZeroExtendedValue)
{
    const intptr_t lparam = MakeLParam(-5, 300);
    // -5 is 0xFFFB in the low word and 300 is 0x012C in the high word.
    EXPECT_EQ(lparam, static_cast<intptr_t>(0x012CFFFBu));
    EXPECT_EQ(GetXLParam(lparam), -5);
    EXPECT_EQ(GetYLParam(lparam), 300);
    EXPECT_EQ(GetYLParam(MakeLParam(0, -32768)), -32768);
    // The wheel distance sits in the high word and the held keys in the low word, so a negative
    // distance must not spill into the flags.
    EXPECT_EQ(GetWheelDeltaWParam(MakeWParam(MK_SHIFT, -240)), -240);
    EXPECT_EQ(LowWord(MakeWParam(MK_SHIFT, -240)), MK_SHIFT);
}

struct KeyCase {
    const char* name;
    std::vector<std::pair<uint32_t, bool>> held; // keys pressed before (vk, extended)
    uint32_t vk;
    Records expected;
};

TEST(InputKeys, KeyDownGivesTheMessagesOfWindows)
{
    // A plain letter gives only its key message, as its character arrives through Text. Enter,
    // Tab, Backspace and Escape give their character here, because Text drops control characters.
    // Ctrl with a letter gives the letter's place in the alphabet, so C is 3 and V is 22. With Alt
    // the character is made here too, and Shift decides its case.
    const std::vector<KeyCase> cases = {
        {"letter", {}, 'A', {{WM_KEYDOWN, 'A', kDown}}},
        {"auto-repeat sets bit 30", {{'A', false}}, 'A', {{WM_KEYDOWN, 'A', kRepeat}}},
        {"Enter", {}, VK_RETURN, {{WM_KEYDOWN, VK_RETURN, kDown}, {WM_CHAR, 13, kDown}}},
        {"Backspace", {}, VK_BACK, {{WM_KEYDOWN, VK_BACK, kDown}, {WM_CHAR, 8, kDown}}},
        {"Escape", {}, VK_ESCAPE, {{WM_KEYDOWN, VK_ESCAPE, kDown}, {WM_CHAR, 27, kDown}}},
        {"Tab", {}, VK_TAB, {{WM_KEYDOWN, VK_TAB, kDown}, {WM_CHAR, 9, kDown}}},
        {"Shift+Tab", {{VK_SHIFT, false}}, VK_TAB, {{WM_KEYDOWN, VK_TAB, kDown}, {WM_CHAR, 9, kDown}}},
        {"Ctrl+Tab", {{VK_CONTROL, false}}, VK_TAB, {{WM_KEYDOWN, VK_TAB, kDown}, {WM_CHAR, 9, kDown}}},
        {"Ctrl+C", {{VK_CONTROL, false}}, 'C', {{WM_KEYDOWN, 'C', kDown}, {WM_CHAR, 3, kDown}}},
        {"Ctrl+V", {{VK_CONTROL, false}}, 'V', {{WM_KEYDOWN, 'V', kDown}, {WM_CHAR, 22, kDown}}},
        {"Ctrl+X", {{VK_CONTROL, false}}, 'X', {{WM_KEYDOWN, 'X', kDown}, {WM_CHAR, 24, kDown}}},
        {"Ctrl+Z", {{VK_CONTROL, false}}, 'Z', {{WM_KEYDOWN, 'Z', kDown}, {WM_CHAR, 26, kDown}}},
        {"Ctrl+1 types nothing", {{VK_CONTROL, false}}, '1', {{WM_KEYDOWN, '1', kDown}}},
        {"Alt alone", {}, VK_MENU, {{WM_SYSKEYDOWN, VK_MENU, kAltDown}}},
        {"Alt+R", {{VK_MENU, false}}, 'R', {{WM_SYSKEYDOWN, 'R', kAltDown}, {WM_SYSCHAR, 'r', kAltDown}}},
        {"Alt+Shift+R", {{VK_MENU, false}, {VK_SHIFT, false}}, 'R',
            {{WM_SYSKEYDOWN, 'R', kAltDown}, {WM_SYSCHAR, 'R', kAltDown}}},
        {"Alt+Enter", {{VK_MENU, false}}, VK_RETURN,
            {{WM_SYSKEYDOWN, VK_RETURN, kAltDown}, {WM_SYSCHAR, 13, kAltDown}}},
        {"Alt+F4 asks to close", {{VK_MENU, false}}, VK_F4, {{WM_SYSKEYDOWN, VK_F4, kAltDown}, {WM_CLOSE, 0, 0}}},
        {"held Alt+F4 asks once", {{VK_MENU, false}, {VK_F4, false}}, VK_F4,
            {{WM_SYSKEYDOWN, VK_F4, kAltDown | kRepeat}}},
        {"F10 is a system key", {}, VK_F10, {{WM_SYSKEYDOWN, VK_F10, kDown}}},
        {"AltGr (Ctrl + right Alt) is not", {{VK_CONTROL, false}, {VK_MENU, true}}, 'Q', {{WM_KEYDOWN, 'Q', kDown}}},
        {"extended key", {}, VK_LEFT, {{WM_KEYDOWN, VK_LEFT, kDown}}},
    };
    for (const KeyCase& c : cases) {
        // A new translator for each case, so that held keys do not carry over.
        InputTranslator input;
        // The messages of these earlier presses are thrown away. In the held Alt+F4 case the
        // WM_CLOSE belongs to this first press, and the checked press is only a repeat.
        for (auto [vk, extended] : c.held)
            input.KeyDown(vk, extended);
        EXPECT_EQ(input.KeyDown(c.vk), c.expected) << c.name;
    }
}

TEST(InputKeys, KeyUpSetsTransitionBitsAndAltReleaseIsASystemKey)
{
    InputTranslator input;
    input.KeyDown('A');
    EXPECT_EQ(input.KeyUp('A'), (Records{{WM_KEYUP, 'A', kUp}}));
    EXPECT_FALSE(input.IsKeyDown('A'));
    EXPECT_EQ(input.KeyDown('A'), (Records{{WM_KEYDOWN, 'A', kDown}})); // no repeat after a release

    input.KeyDown(VK_MENU);
    // Bit 24 marks an extended key and bit 29 the Alt still held. The key was never pressed here,
    // yet its release is reported all the same.
    EXPECT_EQ(input.KeyUp(VK_RIGHT, true), (Records{{WM_SYSKEYUP, VK_RIGHT, kUp | (1 << 24) | (1 << 29)}}));
    // The release of Alt itself still counts as a system key and carries bit 29, although Alt is
    // up afterwards.
    EXPECT_EQ(input.KeyUp(VK_MENU), (Records{{WM_SYSKEYUP, VK_MENU, kUp | (1 << 29)}}));
    EXPECT_FALSE(input.IsKeyDown(VK_MENU));

    // Both Ctrl keys, and both Alt keys, map to one code; it stays down until both are up.
    for (uint32_t vk : {VK_CONTROL, VK_MENU}) {
        input.KeyDown(vk, false);
        input.KeyDown(vk, true);
        // Only one of the pair goes up here, so the shared code must still read as down. The
        // extended flag tells the two keys apart.
        input.KeyUp(vk, false);
        EXPECT_TRUE(input.IsKeyDown(vk)) << vk;
        input.KeyUp(vk, true);
        EXPECT_FALSE(input.IsKeyDown(vk)) << vk;
    }

    // Keys forgotten when the keyboard goes elsewhere: a stale Alt makes no system keys.
    input.KeyDown(VK_MENU);
    input.ForgetKeys();
    EXPECT_EQ(input.KeyDown('B'), (Records{{WM_KEYDOWN, 'B', kDown}}));
}

TEST(InputKeys, TextBecomesCharactersUnlessCtrlOrLeftAltAloneIsHeld)
{
    struct TextCase {
        const char* name;
        std::vector<std::pair<uint32_t, bool>> held;
        // Holds UTF-16 units even where wchar_t is wider, so a character beyond 16 bits is given
        // as its two surrogates and yields two messages.
        std::wstring text;
        Records expected;
    };
    // Ctrl alone or left Alt alone suppresses text, since those presses are commands. Right Alt,
    // or Ctrl and Alt together, counts as AltGr and lets the character through.
    const std::vector<TextCase> cases = {
        {"plain", {}, L"a\u0439", {{WM_CHAR, 'a', 1}, {WM_CHAR, 0x439, 1}}},
        {"surrogate pair as two units", {}, std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)},
            {{WM_CHAR, 0xD83D, 1}, {WM_CHAR, 0xDE00, 1}}},
        {"control characters are not taken from text", {}, L"\r\t\x7f", {}},
        {"Ctrl", {{VK_CONTROL, false}}, L"1", {}},
        {"left Alt", {{VK_MENU, false}}, L"r", {}},
        {"right Alt (AltGr)", {{VK_MENU, true}}, L"@", {{WM_CHAR, '@', 1}}},
        {"Ctrl+Alt (AltGr)", {{VK_CONTROL, false}, {VK_MENU, false}}, L"\u20ac", {{WM_CHAR, 0x20AC, 1}}},
    };
    for (const TextCase& c : cases) {
        InputTranslator input;
        for (auto [vk, extended] : c.held)
            input.KeyDown(vk, extended);
        EXPECT_EQ(input.Text(c.text), c.expected) << c.name;
    }
}

TEST(InputMouse, ButtonsDoubleClicksWheelAndModifierFlags)
{
    InputTranslator input;
    EXPECT_EQ(input.MouseMove(10, -3), (Records{{WM_MOUSEMOVE, 0, MakeLParam(10, -3)}}));
    const intptr_t at = MakeLParam(20, 30);
    // A braced list is evaluated from left to right, so these calls run in the order written and
    // each builds on the buttons left down by the ones before. The flags describe the state after
    // the event: a press includes its own button, a release does not. An even click count gives a
    // double click and an odd one a plain press, so the third click is a press again.
    const std::vector<std::pair<Records, Records>> steps = {
        {input.MouseButtonEvent(MouseButton::Left, true, 1, 20, 30), {{WM_LBUTTONDOWN, MK_LBUTTON, at}}},
        {input.MouseButtonEvent(MouseButton::Left, false, 1, 20, 30), {{WM_LBUTTONUP, 0, at}}},
        {input.MouseButtonEvent(MouseButton::Left, true, 2, 20, 30), {{WM_LBUTTONDBLCLK, MK_LBUTTON, at}}},
        {input.MouseButtonEvent(MouseButton::Left, false, 2, 20, 30), {{WM_LBUTTONUP, 0, at}}},
        {input.MouseButtonEvent(MouseButton::Left, true, 3, 20, 30), {{WM_LBUTTONDOWN, MK_LBUTTON, at}}},
        {input.MouseButtonEvent(MouseButton::Right, true, 2, 20, 30),
            {{WM_RBUTTONDBLCLK, MK_LBUTTON | MK_RBUTTON, at}}},
        {input.MouseButtonEvent(MouseButton::Middle, true, 2, 20, 30),
            {{WM_MBUTTONDBLCLK, MK_LBUTTON | MK_RBUTTON | MK_MBUTTON, at}}},
        {input.MouseButtonEvent(MouseButton::Middle, false, 2, 20, 30), {{WM_MBUTTONUP, MK_LBUTTON | MK_RBUTTON, at}}},
        {input.MouseButtonEvent(MouseButton::Right, false, 2, 20, 30), {{WM_RBUTTONUP, MK_LBUTTON, at}}},
        {input.MouseButtonEvent(MouseButton::Left, false, 3, 20, 30), {{WM_LBUTTONUP, 0, at}}},
    };
    // The events have already happened by now; this loop only compares the stored records.
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].first, steps[i].second) << "step " << i;

    input.KeyDown(VK_SHIFT);
    input.KeyDown(VK_CONTROL);
    EXPECT_EQ(input.MouseMove(1, 2), (Records{{WM_MOUSEMOVE, MK_SHIFT | MK_CONTROL, MakeLParam(1, 2)}}));
    const Records wheel = input.MouseWheel(-2, 500, 400);
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(wheel[0].message, WM_MOUSEWHEEL);
    // Two notches backwards, at 120 units each.
    EXPECT_EQ(GetWheelDeltaWParam(wheel[0].wparam), -240);
    EXPECT_EQ(LowWord(wheel[0].wparam), MK_SHIFT | MK_CONTROL);
    EXPECT_EQ(wheel[0].lparam, MakeLParam(500, 400));
    // A wheel event without movement gives no message at all.
    EXPECT_TRUE(input.MouseWheel(0, 0, 0).empty());
    // The distance has to fit a signed 16-bit word, so it is held to whole notches: 273 * 120 is
    // 32760, and one more notch would pass 32767.
    EXPECT_EQ(GetWheelDeltaWParam(input.MouseWheel(100000, 0, 0)[0].wparam), 273 * 120);
    // The wheel event's own position does not replace the one from the last move.
    EXPECT_EQ(input.LastMousePosition(), MakeLParam(1, 2));
}

// Runs the translator on a clock moved by hand, so the waiting times are exact and no test sleeps.
class InputTracking : public ::testing::Test {
protected:
    void SetUp() override { SetClock(&mClock); }
    // The installed clock is a member of this fixture, so it is taken out before the fixture is
    // destroyed.
    void TearDown() override { SetClock(nullptr); }
    ManualClock mClock{5000000};
    InputTranslator mInput;
};

TEST_F(InputTracking, HoverFiresOnceAfterTheRestTimeAndCanBeRearmed)
{
    mInput.MouseMove(100, 100);
    mInput.TrackMouse(TME_HOVER); // default 400 ms
    mClock.AdvanceMilliseconds(399);
    EXPECT_TRUE(mInput.Tick().empty());
    mInput.MouseMove(102, 98); // within the resting square: the wait goes on
    mClock.AdvanceMilliseconds(1);
    // The small move did not restart the wait, so 399 + 1 reaches 400 ms, and the message carries
    // the newest position rather than the one where the wait began.
    EXPECT_EQ(mInput.Tick(), (Records{{WM_MOUSEHOVER, 0, MakeLParam(102, 98)}}));
    mClock.AdvanceMilliseconds(1000);
    // The request is used up by firing; a further hover needs another TrackMouse.
    EXPECT_TRUE(mInput.Tick().empty());

    mInput.TrackMouse(TME_HOVER, 50);
    mClock.AdvanceMilliseconds(40);
    mInput.MouseMove(106, 98); // moved away: the wait starts again
    mClock.AdvanceMilliseconds(40);
    // 80 ms have passed since the request but only 40 since the move, short of the 50 asked for.
    // The next 10 complete it.
    EXPECT_TRUE(mInput.Tick().empty());
    mClock.AdvanceMilliseconds(10);
    EXPECT_EQ(mInput.Tick(), (Records{{WM_MOUSEHOVER, 0, MakeLParam(106, 98)}}));
}

TEST_F(InputTracking, LeaveFiresOncePerRequestAndAtOnceWhenAlreadyOutside)
{
    mInput.MouseMove(5, 5);
    // Nothing comes back while the pointer is inside; both requests are only noted.
    EXPECT_TRUE(mInput.TrackMouse(TME_LEAVE | TME_HOVER).empty());
    EXPECT_EQ(mInput.MouseLeave(), (Records{{WM_MOUSELEAVE, 0, 0}}));
    // The first leave used up the request, so a second one is silent.
    EXPECT_TRUE(mInput.MouseLeave().empty());
    mClock.AdvanceMilliseconds(1000);
    EXPECT_TRUE(mInput.Tick().empty()); // leaving cancelled the hover request
    // The pointer is already outside, so no later event could answer this request and the message
    // is returned directly.
    EXPECT_EQ(mInput.TrackMouse(TME_LEAVE), (Records{{WM_MOUSELEAVE, 0, 0}}));
    EXPECT_FALSE(mInput.MouseInside());
}

} // namespace
} // namespace platform
