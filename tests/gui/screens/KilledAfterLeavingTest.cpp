// A game killed after the player left a level: on the main menu after the break menu's exit, or
// on the map after the panel's campaign button. The players' file and the level's autosave on
// disk are all the next start has; Continue takes the player back as the level was left, with the
// campaign clock and the dialog answers of that moment: into the level, or to the map, whose
// medallion then opens the level's search where it was.
#include "Core/PlaySession.h"
#include "Core/ProgressLevelID.h"
#include "Core/ResultsLevelResult.h"
#include "gui/field/LevelInfo.h"
#include "gui/screens/AnswerScreens.h"
#include "gui/screens/GamePauseScreen.h"
#include "gui/screens/MainMenuScreen.h"
#include "gui/screens/MessageScreens.h"
#include "gui/screens/QuestDialogScreen.h"
#include "library/ui/Skin.h"
#include "library/ui/gui/ImagePushButton.h"
#include "library/ui/gui/ImageTextPushButton.h"
#include "logic/TasksList.h"
#include "tests/gui/screens/GameFieldFixture.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace gametest {
namespace {

using namespace tovak::brakken::gui;
using tovak::brakken::core::CampaignPlayer;
using tovak::brakken::core::LevelID;

struct WayOut {
    const char* name;
    const char* medallion;
    LevelID level;
    bool dialog; // the elder's hut first, answered with the cellar, whose group's level follows
    bool by_break_menu; // else by the panel's campaign button, to the map
    const char* found; // what the player finds before leaving, or nullptr
};

void PrintTo(const WayOut& c, std::ostream* out) { *out << c.name; }

// The elder's hut is the group after the rooms; his answer names the next group, whose level (the
// attic at night) follows at once. The way to the map is taken on a room without a dialog.
const LevelID kEldersHut(0, 1, 0);
const WayOut kWaysOut[] = {
    {"ByTheBreakMenu", "level7", LevelID(0, 2, 0), true, true, nullptr},
    {"ByTheCampaignButton", "level1", LevelID(0, 0, 0), false, false, "teacup"},
};

// What the player had on leaving the level.
struct LeftRecord {
    float time = 0.0f;
    int32_t action = -1;
    std::set<std::string> names;
    int open_tasks = -1;
};

class PlayersRecordTest : public GameFieldTest {
protected:
    CampaignPlayer& player() const { return *controller().session().current_profile()->get_property<CampaignPlayer>(); }
    void press(const tovak::ui::Control& control)
    {
        click_middle(control);
        step(2);
    }
    void click_medallion(const std::string& name)
    {
        for (const auto& button : top_as<CampaignScreen>()->level_buttons())
            if (button->look().m_name == name) {
                click_middle(*button);
                return;
            }
        FAIL() << "no medallion " << name << " on the map";
    }
    // The known player opens the level and answers the elder where he speaks, up to the search.
    void open_search(const WayOut& c)
    {
        reach_menu_as_known_player();
        mark_every_lesson_taught();
        if (c.dialog)
            for (int room = 0; room < 7; ++room)
                player().set_level_result(LevelID(0, 0, room),
                    boost::shared_ptr<tovak::brakken::core::LevelResultI>(new tovak::brakken::core::PlayResult(0)));
        click_middle(top_as<MainMenuScreen>()->button(0));
        ASSERT_TRUE(step_until_top<ComicsScreen>());
        top_as<ComicsScreen>()->finish();
        ASSERT_TRUE(step_until_top<CampaignScreen>());
        step(60);
        click_medallion(c.medallion);
        if (c.dialog) {
            ASSERT_TRUE(step_until_within([this] {
                return ready_on_top<tovak::orvane::QuestDialogScreen>() && game_screen().desktop().is_enabled();
            }));
            auto* dialog = top_as<tovak::orvane::QuestDialogScreen>();
            press(dialog->root_page().next_button());
            press(dialog->root_page().next_button());
            ASSERT_EQ(dialog->root_page().buttons().size(), 2u);
            press(*dialog->root_page().buttons()[1]);
            // The elder's reply, closed by its OK.
            ASSERT_FALSE(dialog->shown_page().buttons().empty());
            press(*dialog->shown_page().buttons().back());
        }
        ASSERT_TRUE(step_until_within([this] { return playing() && desktop().has_level_id(); }));
        ASSERT_EQ(*desktop().level_info().level_id(), c.level);
    }
    // The player's record as the players' file on disk holds it now.
    CampaignPlayer record_on_disk()
    {
        // A copy: the players' store writes its file again when it goes.
        const std::string copy = program() / "players-copy.dat";
        std::filesystem::copy_file(
            save_folder() + "saves/profiles.dat", copy, std::filesystem::copy_options::overwrite_existing);
        tovak::brakken::core::Profiles players;
        players.load(copy);
        const boost::shared_ptr<tovak::brakken::core::Profile> ann = players.find("Ann");
        if (ann == nullptr || !ann->has_property<CampaignPlayer>())
            return CampaignPlayer();
        return *ann->get_property<CampaignPlayer>();
    }
    // The search opened, the teacup found, a while played and the level left; what the player
    // had then is noted in `noted`.
    void play_and_leave(const WayOut& c, const std::string& noted)
    {
        open_search(c);
        if (HasFatalFailure())
            return;
        if (c.found != nullptr)
            click_object(c.found);
        step(120);
        LeftRecord record;
        record.open_tasks = desktop().game().tasks_list()->open_tasks();
        if (c.by_break_menu) {
            key(platform::VK_ESCAPE);
            ASSERT_TRUE(step_until_top<GameBreakScreen>());
            top_as<GameBreakScreen>()->report(GameBreakScreen::ButtonId::exit);
            ASSERT_TRUE(step_until_top<MainMenuScreen>());
        } else {
            const tovak::math::Point2<int> at = tovak::ui::skin()->position("menu/game/interface/campaign");
            click(at.x + 10, at.y + 10);
            ASSERT_TRUE(step_until_top<CampaignScreen>());
        }
        ASSERT_TRUE(controller().session().has_saved_game(c.level.level));
        record.time = player().current().time;
        record.action = player().group_level_value(c.level);
        record.names = player().names();
        ASSERT_GT(record.time, 0.0f);
        ASSERT_EQ(record.names.empty(), !c.dialog) << "the answer names something";
        std::ofstream out(noted);
        out << std::hexfloat << record.time << ' ' << record.action << ' ' << record.open_tasks;
        for (const std::string& name : record.names)
            out << ' ' << name;
    }
    static LeftRecord read_record(const std::string& noted)
    {
        LeftRecord record;
        std::ifstream in(noted);
        std::string time;
        in >> time >> record.action >> record.open_tasks;
        record.time = std::strtof(time.c_str(), nullptr);
        for (std::string name; in >> name;)
            record.names.insert(name);
        return record;
    }
    // A child plays, leaves the level and is killed where that leads; what it had then.
    LeftRecord killed_after_leaving(const WayOut& c)
    {
        const std::string noted = program() / "noted.txt";
        const pid_t child = fork();
        if (child == 0) {
            // The child never returns into the test runner.
            play_and_leave(c, noted);
            if (HasFailure())
                _exit(2);
            raise(SIGKILL);
            _exit(3);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the player did not get out of the level: " << status;
        return read_record(noted);
    }
};

class KilledAfterLeavingTest : public PlayersRecordTest, public ::testing::WithParamInterface<WayOut> { };

// Before the search's first autosave, the level and the answer given before it are on disk: a
// crash between that autosave and the players' save after it still finds the level to resume.
TEST_F(PlayersRecordTest, TheLevelAndTheAnswerAreOnDiskWhenTheSearchBegins)
{
    const WayOut& c = kWaysOut[0];
    open_search(c);
    CampaignPlayer on_disk = record_on_disk();
    EXPECT_EQ(on_disk.current().level, c.level);
    EXPECT_TRUE(on_disk.is_level_passed(kEldersHut)) << "the dialog is done";
    EXPECT_EQ(on_disk.names(), player().names());
    EXPECT_FALSE(on_disk.names().empty());
    EXPECT_FALSE(controller().session().has_saved_game(c.level.level));
}

TEST_P(KilledAfterLeavingTest, ContinueBringsThePlayerBackAsTheLevelWasLeft)
{
    const WayOut& c = GetParam();
    const LeftRecord left = killed_after_leaving(c);
    ASSERT_FALSE(HasFailure());

    // The next start, with what the killed game left on disk.
    start();
    ASSERT_TRUE(step_until_top<MainMenuScreen>());
    ASSERT_TRUE(controller().session().has_current_profile());
    EXPECT_EQ(player().current().time, left.time) << "the campaign clock";
    EXPECT_EQ(player().group_level_value(c.level), left.action) << "the actions done before the search";
    EXPECT_EQ(player().names(), left.names) << "the dialog's answer";

    click_middle(top_as<MainMenuScreen>()->button(0));
    ASSERT_TRUE(step_until_top<ContinueSavedGameScreen>());
    top_as<ContinueSavedGameScreen>()->report(ContinueSavedGameScreen::ButtonId::load_saved_game);
    if (!c.by_break_menu) {
        ASSERT_TRUE(step_until_top<CampaignScreen>()) << "left for the map, the player comes back to the map";
        step(60);
        click_medallion(c.medallion);
    }
    // The restored level shows the pause first; no dialog comes before it.
    ASSERT_TRUE(step_until_within([this] { return ready_on_top<GamePauseScreen>(); }));
    GameDesktop& field = game_screen().desktop();
    ASSERT_TRUE(field.has_level_id());
    EXPECT_EQ(*field.level_info().level_id(), c.level);
    EXPECT_EQ(field.game().tasks_list()->open_tasks(), left.open_tasks) << "what was found stays found";
    EXPECT_GE(player().current().time, left.time) << "the clock goes on from where it was";
}

INSTANTIATE_TEST_SUITE_P(Ways, KilledAfterLeavingTest, ::testing::ValuesIn(kWaysOut),
    [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

} // namespace
} // namespace gametest
