// The lines a traced level writes for a driver of the real program: what the level asks to be
// clicked next and where. Played by those lines alone, the first level comes to its end.
#include "gui/field/LevelInfo.h"
#include "gui/screens/MessageScreens.h"
#include "platform/Trace.h"
#include "tests/gui/screens/GameFieldFixture.h"
#include "tests/platform/ScratchFolder.h"

#include <sstream>

namespace gametest {
namespace {

// What the newest list of the trace asks, one "KIND NAME X Y" an entry; empty while the newest
// list is older than the last take or opening (`fresh` false) or asks nothing.
struct Asked {
    bool fresh = false;
    std::vector<std::string> entries;
    int takes = 0;
};

Asked read_asked(const std::string& path)
{
    Asked asked;
    std::vector<std::string> set;
    std::istringstream lines(platform::test::Slurp(path));
    for (std::string line; std::getline(lines, line);) {
        const std::string text = line.substr(line.find(' ') + 1);
        if (text.rfind("ask ", 0) == 0) {
            set.push_back(text.substr(4));
        } else if (text.rfind("asked ", 0) == 0) {
            EXPECT_EQ(text, "asked " + std::to_string(set.size()));
            asked.entries = set;
            asked.fresh = true;
            set.clear();
        } else if (text == "object taken" || text == "object opened") {
            asked.fresh = false;
            ++asked.takes;
        }
    }
    return asked;
}

class AskedTraceTest : public GameFieldTest {
protected:
    void TearDown() override
    {
        platform::SetTraceFolder("");
        GameFieldTest::TearDown();
    }
};

// The first entry asked for: "take" or "open", the thing's name and the point to click.
struct Entry {
    std::string kind, name;
    int x = 0, y = 0;
};
Entry first_entry(const Asked& asked)
{
    Entry e;
    std::istringstream(asked.entries.front()) >> e.kind >> e.name >> e.x >> e.y;
    return e;
}

TEST_F(AskedTraceTest, TheLevelIsPlayedToItsEndByTheTracedPointsAlone)
{
    const platform::test::ScratchFolder trace;
    platform::SetTraceFolder(trace.Path(), false);
    const SoundLog sounds;
    reach_first_level();
    const int32_t lives = desktop().game().lives();
    const std::string path = trace / "trace.txt";
    Asked asked;
    ASSERT_TRUE(step_until_within([&] {
        asked = read_asked(path);
        return asked.fresh && !asked.entries.empty();
    }));
    // The key lies about from the start; the tasks shown ask for five objects besides.
    bool key = false;
    for (const std::string& entry : asked.entries)
        key = key || entry.rfind("take brass_key ", 0) == 0;
    EXPECT_TRUE(key) << ::testing::PrintToString(asked.entries);
    EXPECT_GE(asked.entries.size(), 6u) << ::testing::PrintToString(asked.entries);

    bool opened = false;
    for (int round = 0; round < 30 && !opened; ++round) {
        ASSERT_TRUE(step_until_within([&] {
            asked = read_asked(path);
            return asked.fresh && !asked.entries.empty();
        })) << "nothing asked after "
            << asked.takes << " takes";
        const auto [kind, name, x, y] = first_entry(asked);
        const int before = asked.takes;
        click(x, y);
        ASSERT_TRUE(step_until_within([&] { return read_asked(path).takes > before; }, 30.0))
            << "the click at (" << x << ", " << y << ") did not take the " << name;
        opened = kind == "open";
    }
    EXPECT_TRUE(opened) << "the closing action was never asked";
    // Every click found what it was sent to.
    EXPECT_EQ(sounds.played("data//sound//game//bad_click"), 0);
    EXPECT_EQ(desktop().game().lives(), lives);
    EXPECT_TRUE(step_until_within([this] { return top_as<tovak::brakken::gui::LevelCompleteScreen>() != nullptr; }));
}

// The differences are no task objects of their list (the click on one takes it), yet the room of
// the two pictures asks for them, and played by the traced points alone it comes to its end.
TEST_F(AskedTraceTest, TheDifferencesRoomAsksForItsDifferencesToItsEnd)
{
    const platform::test::ScratchFolder trace;
    platform::SetTraceFolder(trace.Path(), false);
    const SoundLog sounds;
    reach_map();
    click_middle(*top_as<tovak::brakken::gui::CampaignScreen>()->level_buttons()[4]);
    ASSERT_TRUE(step_until_playing());
    ASSERT_EQ(desktop().level_info().name(), "data/logic/levels/chapter1/level5");
    const std::string path = trace / "trace.txt";
    Asked asked;
    for (int round = 0; round < 20; ++round) {
        if (top_as<tovak::brakken::gui::LevelCompleteScreen>() != nullptr)
            break;
        ASSERT_TRUE(step_until_within([&] {
            asked = read_asked(path);
            return (asked.fresh && !asked.entries.empty())
                || top_as<tovak::brakken::gui::LevelCompleteScreen>() != nullptr;
        })) << "nothing asked after "
            << asked.takes << " takes";
        if (top_as<tovak::brakken::gui::LevelCompleteScreen>() != nullptr)
            break;
        const auto [kind, name, x, y] = first_entry(asked);
        const int before = asked.takes;
        click(x, y);
        ASSERT_TRUE(step_until_within(
            [&] {
                return read_asked(path).takes > before || top_as<tovak::brakken::gui::LevelCompleteScreen>() != nullptr;
            },
            30.0))
            << "the click at (" << x << ", " << y << ") did not take the " << name;
    }
    EXPECT_GE(asked.takes, 1);
    EXPECT_EQ(sounds.played("data//sound//game//bad_click"), 0);
    EXPECT_TRUE(step_until_within([this] { return top_as<tovak::brakken::gui::LevelCompleteScreen>() != nullptr; }));
}

} // namespace
} // namespace gametest
