/*
 * Types, clicks and drags in an edit field through a widget manager and compares the resulting
 * text, cursor, selection and clipboard. EditScreen sets up a focused field, and its Run method
 * turns a short script into key, character and mouse events, so a table row can describe a whole
 * editing session. The table feeds one parameterised test; separate tests cover what a script
 * cannot express, such as listener refusals, scrolling, caret blinking, pixel limits and drawing.
 * Listener records Enter and can be told to refuse a character or a text.
 */
#include "engine/widgets/EditWidget.h"

#include "WidgetTestSupport.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/widgets/EditListener.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using namespace Engine;
using namespace WidgetTest;

namespace {

class Listener : public EditListener {
public:
    std::vector<std::string> mLog;
    // Zero refuses nothing. This one is tested against the whole text after an edit, mRefuseChar
    // against single characters.
    wchar_t mRefuseInText = 0;
    wchar_t mRefuseChar = 0;
    void OnEditEnter(int id, const std::wstring& text) override
    {
        mLog.push_back("enter " + std::to_string(id) + " " + platform::WideToCp1251(text));
    }
    // The second condition keeps the default of 0 from refusing the character 0.
    bool AcceptsChar(int, wchar_t ch) override { return ch != mRefuseChar || ch == 0; }
    bool AcceptsText(int, const std::wstring& text) override
    {
        // Refuses the text as soon as the character occurs anywhere in it, not just at the cursor.
        return mRefuseInText == 0 || text.find(mRefuseInText) == std::wstring::npos;
    }
};

struct EditScreen {
    FakeApp app;
    WidgetManager manager{&app};
    Listener listener;
    // Declared last, so it is destroyed first; the destructor's RemoveAllWidgets therefore has to
    // take it out of the manager before that.
    EditWidget edit{9, &listener};

    explicit EditScreen(int width = 200)
    {
        manager.SetMouseRects(Rect(0, 0, 400, 100), Rect(0, 0, 400, 100));
        edit.Resize(10, 10, width, 20);
        manager.AddWidget(&edit);
        // Key events go to the focused widget, so without this the scripts would not reach the
        // field.
        manager.SetFocus(&edit);
    }
    ~EditScreen() { manager.RemoveAllWidgets(); }

    // Tokens: 'text types characters, <n> presses key n (with its release), shift/-shift and
    // ctrl/-ctrl hold and release a modifier, copy/cut/paste/undo type the control characters,
    // set:text calls SetText, clip:text fills the clipboard (\n for a line feed), max:n limits
    // the characters, pw sets '*' as password character, dbl:x double-clicks at x.
    void Run(const std::string& script)
    {
        // Tokens are split at white space, so a token cannot hold a space; typed text writes '_'
        // for it.
        std::istringstream in(script);
        std::string token;
        while (in >> token) {
            if (token[0] == '\'') {
                for (char c : token.substr(1))
                    manager.KeyChar(static_cast<wchar_t>(c == '_' ? ' ' : c));
            } else if (token[0] == '<') {
                // The number parser stops at the closing '>', so "<37>" gives 37. The numbers are
                // virtual key codes: 8 Backspace, 13 Enter, 36 Home, 37 Left, 39 Right, 46 Delete.
                int key = std::stoi(token.substr(1));
                manager.KeyDown(key);
                manager.KeyUp(key);
            } else if (token == "shift" || token == "ctrl") {
                // Only pressed here; the modifier stays down over the following tokens until its
                // '-' token releases it.
                manager.KeyDown(token == "shift" ? 16 : 17);
            } else if (token == "-shift" || token == "-ctrl") {
                manager.KeyUp(token == "-shift" ? 16 : 17);
            } else if (token == "copy") {
                // Ctrl with a letter arrives as the letter's place in the alphabet: C is 3, V is
                // 22, X is 24 and Z is 26.
                manager.KeyChar(3);
            } else if (token == "cut") {
                manager.KeyChar(24);
            } else if (token == "paste") {
                manager.KeyChar(22);
            } else if (token == "undo") {
                manager.KeyChar(26);
            } else if (token.rfind("set:", 0) == 0) {
                edit.SetText(platform::Cp1251ToWide(token.substr(4)));
            } else if (token.rfind("clip:", 0) == 0) {
                std::string text = token.substr(5);
                // Turns each backslash and 'n' pair into a real line feed. The replacement holds
                // no backslash, so the loop comes to an end.
                for (size_t p; (p = text.find("\\n")) != std::string::npos;)
                    text.replace(p, 2, "\n");
                app.mClipboard = text;
            } else if (token.rfind("max:", 0) == 0) {
                edit.mMaxChars = std::stoi(token.substr(4));
            } else if (token == "pw") {
                edit.mPasswordChar = L'*';
            } else if (token.rfind("dbl:", 0) == 0) {
                // Counted from the field's left edge at 10. The first press has click count 1 and
                // the second count 2, as in a real double click.
                int x = 10 + std::stoi(token.substr(4));
                manager.MouseDown(x, 20, 1);
                manager.MouseUp(x, 20, 1);
                manager.MouseDown(x, 20, 2);
                manager.MouseUp(x, 20, 2);
            } else {
                // A misspelt token fails the test instead of being skipped unnoticed.
                ADD_FAILURE() << "bad token " << token;
            }
        }
    }
};

struct KeyCase {
    const char* script;
    const char* text;
    int cursor;
    // The fixed end of the selection, -1 for none; the cursor is its moving end. After "'abc shift
    // <37> -shift" the cursor is 2 and the anchor 3, so "c" is selected.
    int anchor;
    const char* clipboard; // null: not checked
};

// Each row runs on a fresh field. For example, "'abcd shift <37> <37> -shift cut paste paste"
// selects "cd", cuts it to leave "ab" with the cursor at 2, then inserts "cd" twice: "abcdcd",
// cursor 6. A paste stops at a line feed and is cut to the character limit. In a password field a
// double click takes all five masked characters, where plain "foo bar" yields just the word under
// the mouse.
const KeyCase kKeyCases[] = {
    // Typing with the default font (none set), SetText selects all, a typed key replaces it.
    {"'abc", "abc", 3, -1, nullptr},
    {"set:abc", "abc", 3, 0, nullptr},
    {"set:abc 'x", "x", 1, -1, nullptr},
    // One undo step for a run of typing; a second undo brings it back.
    {"'hello undo", "", 0, -1, nullptr},
    {"'hello undo undo", "hello", 5, -1, nullptr},
    {"'ab <8> <8> undo", "", 0, -1, nullptr},
    // Backspace and Delete.
    {"set:ab <36> <8>", "ab", 0, -1, nullptr},
    {"'abc <8>", "ab", 2, -1, nullptr},
    {"'abc <36> <46>", "bc", 0, -1, nullptr},
    {"'abc shift <37> <37> -shift <46>", "a", 1, -1, nullptr},
    // Selection with Shift and the cursor keys.
    {"'abc shift <37> -shift", "abc", 2, 3, nullptr},
    {"'abc shift <37> -shift <37>", "abc", 2, -1, nullptr},
    {"'abc shift <36> -shift <39>", "abc", 3, -1, nullptr},
    {"'abc shift <36> -shift 'z", "z", 1, -1, nullptr},
    // Word-wise moves with Ctrl.
    {"'foo_bar ctrl <37> -ctrl", "foo bar", 4, -1, nullptr},
    {"'foo_bar ctrl <37> <37> -ctrl", "foo bar", 0, -1, nullptr},
    {"'foo_bar <36> ctrl <39> -ctrl", "foo bar", 4, -1, nullptr},
    // Clipboard.
    {"'abcd shift <37> <37> -shift copy", "abcd", 2, 4, "cd"},
    {"'abcd shift <37> <37> -shift cut", "ab", 2, -1, "cd"},
    {"'abcd shift <37> <37> -shift cut paste paste", "abcdcd", 6, -1, "cd"},
    {"'ab copy", "ab", 2, -1, ""},
    {"max:5 clip:123456789 paste", "12345", 5, -1, nullptr},
    {"clip:one\\ntwo paste", "one", 3, -1, nullptr},
    {"'abc shift <36> -shift clip:xy paste", "xy", 2, -1, nullptr},
    // Password: a double click selects the whole masked run, copying gives the mask.
    {"pw 'se1_x dbl:12 copy", "se1 x", 5, 0, "*****"},
    {"'foo_bar dbl:12", "foo bar", 3, 0, nullptr},
    // Keys and characters that change nothing.
    {"'ab <90>", "ab", 2, -1, nullptr},
    {"'ab <16> <17>", "ab", 2, -1, nullptr},
    {"max:2 'abc", "ab", 2, -1, nullptr},
};

class EditKeyScript : public ::testing::TestWithParam<KeyCase> { };

TEST_P(EditKeyScript, LeavesTextCursorAndSelection)
{
    const KeyCase& c = GetParam();
    auto s = std::make_unique<EditScreen>();
    s->Run(c.script);
    // Converted to the narrow code page because the table holds plain char strings.
    EXPECT_EQ(platform::WideToCp1251(s->edit.mString), c.text) << c.script;
    EXPECT_EQ(s->edit.mCursorPos, c.cursor) << c.script;
    EXPECT_EQ(s->edit.mHilitePos, c.anchor) << c.script;
    if (c.clipboard != nullptr) {
        EXPECT_EQ(s->app.mClipboard, c.clipboard) << c.script;
    }
}

// Test names may hold only letters, digits and underscores, so the scripts cannot serve as names.
// The index counts from 0, and a row inserted in the middle renumbers the rows after it.
INSTANTIATE_TEST_SUITE_P(EditWidget, EditKeyScript, ::testing::ValuesIn(kKeyCases),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(EditWidget, RefusedTextRestoresEverything)
{
    EditScreen s;
    s.Run("'abcd shift <37> -shift");
    s.listener.mRefuseInText = L'x';
    s.Run("'x");
    // The typed 'x' would have replaced the selected "d". After the refusal the text, the cursor
    // at 3 and the anchor at 4 are all back, so "d" is still selected.
    EXPECT_EQ(s.edit.mString, L"abcd");
    EXPECT_EQ(s.edit.mCursorPos, 3);
    EXPECT_EQ(s.edit.mHilitePos, 4);
    s.listener.mRefuseChar = L'q';
    s.Run("clip:aqb paste"); // refused characters are dropped from a paste
    // The paste replaces the selected "d" with what remains of "aqb": "abc" + "ab".
    EXPECT_EQ(s.edit.mString, L"abcab");
}

TEST(EditWidget, TextReplacedBehindItsBackIsEditedSafely)
{
    EditScreen s;
    s.Run("'abcdef shift <37> <37> -shift");
    // The cursor at 4 and the anchor at 6 now lie past the end of a text of length 2. They have to
    // be pulled back to 2 before the next edit, so that 'z' is appended and Backspace removes it
    // again.
    s.edit.mString = L"xy"; // the owner swaps the text without SetText
    s.Run("paste 'z <8>");
    EXPECT_EQ(s.edit.mString, L"xy");
    EXPECT_EQ(s.edit.mCursorPos, 2);
}

TEST(EditWidget, EnterAndExtendedCharacters)
{
    EditScreen s;
    s.Run("'hi <13>");
    EXPECT_EQ(Join(s.listener.mLog), "enter 9 hi");
    s.manager.KeyChar(0x0416); // Cyrillic Zhe
    // Enter was reported to the listener but added no character to the text.
    EXPECT_EQ(s.edit.mString, L"hi\x0416");
    s.app.mAllowExtendedChars = false;
    // With extended characters switched off this letter is dropped; the control character 7 after
    // it is dropped as well.
    s.manager.KeyChar(0x0417);
    s.manager.KeyChar(7);
    EXPECT_EQ(s.edit.mString, L"hi\x0416");
}

TEST(EditWidget, ClickInAScrolledFieldAndCaretBlink)
{
    EditScreen s(60); // room for 52 pixels: six and a half characters
    TestFont font;
    s.edit.SetFont(&font);
    // False leaves the text unselected, with the cursor at the end, which makes the field scroll.
    s.edit.SetText(L"abcdefghijkl", false);
    EXPECT_EQ(s.edit.mLeftPos, 10);
    // Three pixels in is still inside the 4 pixel margin left of the text. The click sends the
    // cursor to the start and scrolls the field back.
    s.manager.MouseDown(10 + 3, 20, 1);
    s.manager.MouseUp(10 + 3, 20, 1);
    EXPECT_EQ(s.edit.mCursorPos, 0);
    EXPECT_EQ(s.edit.mLeftPos, 0);
    s.manager.MouseDown(10 + 4 + 17, 20, 1); // past the middle of the second character
    s.manager.MouseUp(10 + 4 + 17, 20, 1);
    EXPECT_EQ(s.edit.mCursorPos, 2);

    EXPECT_TRUE(s.edit.mShowingCursor);
    // The caret stays for 40 updates and goes out on the 41st.
    for (int i = 0; i < 40; ++i)
        s.manager.UpdateFrame();
    EXPECT_TRUE(s.edit.mShowingCursor);
    s.manager.UpdateFrame();
    EXPECT_FALSE(s.edit.mShowingCursor);
    s.manager.SetFocus(nullptr);
    EXPECT_FALSE(s.edit.mShowingCursor);
    EXPECT_FALSE(s.edit.mHasFocus);
}

TEST(EditWidget, PixelLimitsCutTheTextFromTheEnd)
{
    // Every character of the test font is 8 pixels wide.
    struct Case {
        const char* name;
        int maxPixels;
        // A limit given here counts instead of the field's own. At 8 pixels a character, 20 holds
        // two (16) but not three (24), and 30 holds three but not four (32). -1 means no limit of
        // its own.
        int checkFontLimit; // 0: no width-check font
        const wchar_t* text;
    } cases[] = {
        {"own font", 20, 0, L"ab"},
        {"no limit", -1, 0, L"abcd"},
        {"width-check font with its own limit", 20, 30, L"abc"},
        {"width-check font falls back to the field's limit", 20, -1, L"ab"},
        {"width-check font without any limit", -1, -1, L"abcd"},
    };
    for (const Case& c : cases) {
        EditScreen s;
        TestFont font;
        s.edit.SetFont(&font);
        s.edit.mMaxPixels = c.maxPixels;
        if (c.checkFontLimit != 0)
            s.edit.AddWidthCheckFont(&font, c.checkFontLimit);
        s.Run("'abcd");
        EXPECT_EQ(s.edit.mString, c.text) << c.name;
        // The cursor must not stay behind the end of the shortened text.
        EXPECT_EQ(s.edit.mCursorPos, static_cast<int>(s.edit.mString.size())) << c.name;
    }
}

TEST(EditWidget, DraggingSelectsAndTypingReplacesTheSelection)
{
    EditScreen s;
    s.Run("'abcd");
    // A character boundary is taken 5 pixels past the middle of the character before it.
    s.manager.MouseDown(10 + 10, 20, 1);
    EXPECT_EQ(s.edit.mCursorPos, 1);
    // Text starts 4 pixels into the field, so 26 is text pixel 22, in the right half of the third
    // character (16 to 24): boundary 3. The press at 10 gave boundary 1 and stays as the anchor.
    s.manager.MouseMove(10 + 26, 20);
    s.manager.MouseUp(10 + 26, 20, 1);
    EXPECT_EQ(s.edit.mHilitePos, 1);
    EXPECT_EQ(s.edit.mCursorPos, 3);
    s.Run("'z");
    // "bc", between 1 and 3, gives way to 'z', and the cursor ends up behind it.
    EXPECT_EQ(s.edit.mString, L"azd");
    EXPECT_EQ(s.edit.mCursorPos, 2);
    // A click without a drag leaves no selection.
    s.manager.MouseDown(10 + 10, 20, 1);
    s.manager.MouseUp(10 + 10, 20, 1);
    EXPECT_EQ(s.edit.mHilitePos, -1);
}

TEST(EditWidget, IsPartOfWord)
{
    EditWidget edit(1, nullptr);
    // Tests the ends of each range, as a wrong bound would show there: Cyrillic counts from U+0410
    // to U+044F, while U+0401 and U+0450 outside it do not.
    for (wchar_t c : std::wstring(L"AZaz09_\x0410\x044F"))
        EXPECT_TRUE(edit.IsPartOfWord(c)) << static_cast<int>(c);
    for (wchar_t c : std::wstring(L" -.*\x0401\x0450"))
        EXPECT_FALSE(edit.IsPartOfWord(c)) << static_cast<int>(c);
}

TEST(EditWidget, DrawsSelectionInItsColours)
{
    EditScreen s;
    MemoryImage screen;
    screen.Create(400, 100);
    s.manager.mImage = &screen;
    s.Run("'abc shift <37> -shift");
    s.manager.DrawScreen();
    const uint32_t* bits = screen.GetBits();
    EXPECT_EQ(bits[10 * 400 + 10], 0xFF000000u); // outline
    EXPECT_EQ(bits[15 * 400 + 12], 0xFFFFFFFFu); // background
    // The third character (x 4 + 16 .. 4 + 24) is selected: black fill with white glyph pixels.
    int fill = 0, text = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 10 + 4 + 16; x < 10 + 4 + 24; ++x) {
            // Each comparison adds 0 or 1, so the sums count black and white pixels.
            fill += bits[y * 400 + x] == 0xFF000000u;
            text += bits[y * 400 + x] == 0xFFFFFFFFu;
        }
    EXPECT_GT(fill, 0);
    EXPECT_GT(text, 0);
}

} // namespace
