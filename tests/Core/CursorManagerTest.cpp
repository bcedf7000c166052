/*
 * Drives the cursor manager with a fake system cursor and pictures served from memory. With custom
 * cursors off, a chosen kind goes to the system cursor as a number; with them on, the pictures are
 * loaded and draw() puts the current one at the mouse position. The tests follow that path from
 * the kind tables through loading and hot spots to the pixels on a small screen image. A kind is
 * an index into kNames, and -1 stands for no kind.
 */
#include "Core/CursorManager.h"

#include "CatalogueFixture.h"
#include "engine/graphics/Graphics.h"

#include <gtest/gtest.h>

using tovak::brakken::CursorManager;

namespace {

// The engine's cursor number, as a test sets and reads it.
struct FakeSystemCursor : CursorManager::SystemCursor {
    int cursor() const override { return number; }
    void set_cursor(int n) override
    {
        number = n;
        ++sets;
    }
    int number = 0;
    int sets = 0;
};

// The order is the kind number: "pointer" is 0, "lock" 4, "dragging" 12. The fixture also builds
// the picture paths from these names, so a changed entry affects both.
const char* const kNames[] = {"pointer", "candle", "match", "lock_open", "lock", "magnify", "attach", "turn_on",
    "turn_off", "ghost_inside", "ghost_outside", "hand", "dragging"};

class CursorManagerTest : public ::testing::Test {
protected:
    CursorManagerTest() : m_cursors(&m_system)
    {
        // Every cursor picture but "lock" is there; "candle" is 33 x 20, the others 8 x 6.
        for (const char* name : kNames) {
            if (std::string(name) != "lock")
                m_pictures.pictures[std::string("data/gui/cursors/") + name] = coretest::picture(8, 6);
        }
        // The odd width shows how the centre is rounded, and the plain red and blue below let a
        // drawn pixel tell which picture it came from.
        m_pictures.pictures["data/gui/cursors/candle"] = coretest::picture(33, 20, 0xFF00FF00);
        m_pictures.pictures["data/gui/cursors/hand"] = coretest::picture(8, 6, 0xFFFF0000);
        m_pictures.pictures["data/gui/cursors/magnify"] = coretest::picture(8, 6, 0xFF0000FF);
    }

    // The order of these members matters: the loader is in place before the manager is built, and
    // the manager, which holds a pointer to m_system, is destroyed first.
    coretest::MemoryPictures m_pictures;
    FakeSystemCursor m_system;
    CursorManager m_cursors;
};

TEST_F(CursorManagerTest, KindsNamesAndSystemCursors)
{
    // "pointer" and "ghost_outside" map to 0, "dragging" to 2 and the other ten kinds to 1. A kind
    // outside 0 to 12 gives 11.
    const int system[] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 2};
    for (int kind = 0; kind < 13; ++kind) {
        EXPECT_STREQ(CursorManager::cursor_name(kind), kNames[kind]);
        EXPECT_EQ(CursorManager::system_cursor(kind), system[kind]) << kind;
    }
    EXPECT_STREQ(CursorManager::cursor_name(-1), "");
    EXPECT_EQ(CursorManager::system_cursor(-1), 11);
    EXPECT_EQ(CursorManager::system_cursor(13), 11);
    // The way back is no inverse: ten kinds share number 1, yet it leads to "hand" (11) alone.
    // Number 11 gives no kind, and 5, which no kind maps to, falls back to the pointer.
    struct Back {
        int number, kind;
    } back[] = {{1, 11}, {2, 12}, {11, -1}, {5, 0}, {0, 0}};
    for (const Back& b : back)
        EXPECT_EQ(CursorManager::kind_for_system_cursor(b.number), b.kind) << b.number;
}

TEST_F(CursorManagerTest, WithoutCustomCursorsTheSystemCursorIsSet)
{
    struct Case {
        int kind, number;
    } cases[] = {{10, 0}, {12, 2}, {-1, 11}, {5, 1}, {40, 11}};
    // The kind stays -1 throughout, since only the system cursor is changed while custom cursors
    // are off. Kind 40 is out of range and so sets 11.
    for (const Case& c : cases) {
        m_cursors.set_cursor(c.kind);
        EXPECT_EQ(m_system.number, c.number) << c.kind;
        EXPECT_EQ(m_cursors.kind(), -1);
    }
    EXPECT_TRUE(m_pictures.requests.empty());
}

TEST_F(CursorManagerTest, SwitchingOnLoadsEveryPictureOnce)
{
    m_cursors.set_custom_cursors(true);
    m_cursors.set_custom_cursors(true);
    // The second call while already on loads nothing. The missing "lock" is asked for as well,
    // which makes 13 requests.
    EXPECT_EQ(m_pictures.requests.size(), 13u);
    for (const char* name : kNames)
        EXPECT_EQ(m_pictures.loads[std::string("data/gui/cursors/") + name], 1) << name;
    EXPECT_FALSE(m_pictures.requests[0].dont_cache);
    EXPECT_EQ(m_cursors.kind(), 0);

    // Switching off keeps the kind, but switching on again asks for all 13 pictures anew, hence
    // 26.
    m_cursors.set_custom_cursors(false);
    EXPECT_EQ(m_cursors.kind(), 0);
    m_cursors.set_custom_cursors(true);
    EXPECT_EQ(m_pictures.requests.size(), 26u);
}

TEST_F(CursorManagerTest, HotSpotsComeFromTheSkinOrTheCentre)
{
    // Only "match" has an offset in the skin.
    struct Skin {
        std::string with_offset = "menu/cursors/match";
        bool operator()(const std::string& path, tovak::math::Point2<int>& offset) const
        {
            if (path != with_offset)
                return false;
            offset = {1, 2};
            return true;
        }
    };
    m_cursors.set_offset_lookup(Skin());
    m_cursors.set_custom_cursors(true);
    m_cursors.set_cursor(1);
    // The skin has no offset for "candle", so half of 33 x 20 is used, with 33 / 2 cut to 16.
    EXPECT_EQ(m_cursors.current_hot_spot(), (tovak::math::Point2<int>(16, 10)));
    m_cursors.set_cursor(2);
    EXPECT_EQ(m_cursors.current_hot_spot(), (tovak::math::Point2<int>(1, 2)));
    // A kind whose picture is missing keeps its entry, with no picture.
    m_cursors.set_cursor(4);
    EXPECT_EQ(m_cursors.kind(), 4);
    ASSERT_TRUE(m_cursors.current_cursor());
    EXPECT_FALSE(m_cursors.current_cursor()->image);
    // Unlike a missing picture, a kind out of range leaves no entry at all.
    m_cursors.set_cursor(77);
    EXPECT_EQ(m_cursors.kind(), -1);
    EXPECT_FALSE(m_cursors.current_cursor());
}

TEST_F(CursorManagerTest, DrawingPutsTheHotSpotAtTheMouse)
{
    auto screen = coretest::picture(200, 100, 0);
    Engine::Graphics graphics(screen.get());
    m_cursors.set_custom_cursors(true);
    m_cursors.set_cursor(1);
    m_cursors.set_mouse_position(100, 50);
    m_cursors.draw(graphics);
    const uint32_t* bits = screen->GetBits();
    // The hot spot (16, 10) under the mouse at (100, 50) puts the top left corner at (84, 40). The
    // 33 x 20 picture then covers x 84 to 116 and y 40 to 59, and the checks take the pixels just
    // inside and just outside two opposite corners.
    EXPECT_EQ(bits[83 + 200 * 39], 0u);
    EXPECT_NE(bits[84 + 200 * 40], 0u);
    EXPECT_NE(bits[116 + 200 * 59], 0u);
    EXPECT_EQ(bits[117 + 200 * 59], 0u);
}

TEST_F(CursorManagerTest, TheEnginesHandCursorShowsTheHandPicture)
{
    auto screen = coretest::picture(20, 20, 0);
    Engine::Graphics graphics(screen.get());
    m_cursors.set_custom_cursors(true);
    m_cursors.set_cursor(5);
    m_cursors.set_mouse_position(10, 10);
    // The number is written directly, as the engine would do it, without going through the
    // manager. While it is 1, draw() shows "hand" in place of the chosen "magnify"; back at 0 the
    // chosen kind returns.
    m_system.number = 1;
    m_cursors.draw(graphics);
    const uint32_t hand = screen->GetBits()[10 + 20 * 10];
    m_system.number = 0;
    m_cursors.draw(graphics);
    const uint32_t magnify = screen->GetBits()[10 + 20 * 10];
    // Both 8 x 6 pictures cover the mouse pixel, so the second drawing replaces the first there.
    // Red means "hand", blue "magnify".
    EXPECT_GT((hand >> 16) & 0xFF, 200u);
    EXPECT_EQ(hand & 0xFF, 0u);
    EXPECT_GT(magnify & 0xFF, 200u);
    EXPECT_EQ((magnify >> 16) & 0xFF, 0u);

    // Off, nothing is drawn.
    auto clear = coretest::picture(20, 20, 0);
    Engine::Graphics other(clear.get());
    m_cursors.set_custom_cursors(false);
    m_cursors.draw(other);
    EXPECT_EQ(clear->GetBits()[10 + 20 * 10], 0u);
}

} // namespace

namespace {

TEST_F(CursorManagerTest, AMissingPictureDrawsNothingButTheDebugCross)
{
    coretest::Settings settings;
    auto screen = coretest::picture(20, 20, 0);
    Engine::Graphics graphics(screen.get());
    m_cursors.set_custom_cursors(true);
    m_cursors.set_cursor(4); // "lock" has no picture
    m_cursors.set_mouse_position(10, 10);
    m_cursors.draw(graphics);
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(screen->GetBits()[i], 0u) << i;

    settings.set<bool>("debug/@cursor_pos", true);
    m_cursors.draw(graphics);
    const uint32_t* bits = screen->GetBits();
    // The arms are solid at 5 pixels from the mouse in all four directions and end before 7, as
    // (3, 10) is clear. (9, 9) shows that the cross has no filled middle.
    for (int offset : {-5, 0, 5}) {
        EXPECT_EQ(bits[(10 + offset) + 20 * 10] >> 24, 0xFFu) << offset;
        EXPECT_EQ(bits[10 + 20 * (10 + offset)] >> 24, 0xFFu) << offset;
    }
    EXPECT_EQ(bits[3 + 20 * 10], 0u);
    EXPECT_EQ(bits[9 + 20 * 9], 0u);
}

} // namespace
