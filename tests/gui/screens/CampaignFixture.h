/*
 * Builds a small campaign on disk, starts the game on it and drives it by clicks, so that a test
 * can check the map and the player's progress. The free functions make XML strings, which a test
 * nests into levels, groups and chapters and hands to campaign(). That has to happen before
 * open_campaign() or press_play(), which configure and start the application. From then on map()
 * and player() reach the live objects through the controller, and the other helpers read or click
 * through those two.
 */
#pragma once
// The campaign's screens headless: the test game with a campaign, dialogs, skin entries, fonts
// and pictures of their own laid over the test data, the player "Ann" remembered, and the way
// from the main menu's play button to the map.
#include "Core/Campaign.h"
#include "Core/PlaySession.h"
#include "Core/ProgressCampaignPlayer.h"
#include "Core/ResultsLevelResult.h"
#include "gui/screens/CampaignScreen.h"
#include "gui/screens/LevelButton.h"
#include "gui/screens/LevelLoadingScreen.h"
#include "platform/PngWriter.h"
#include "tests/game/GameAppFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gametest {

// Campaign elements: an action, a game action, a level.
inline std::string action_xml(int n, const std::string& attributes)
{
    // The number is part of the element's name, so n = 0 gives action0. The attributes go in as
    // written: the caller supplies quotes and any XML escapes.
    return "<action" + std::to_string(n) + " " + attributes + " />";
}
inline std::string game_xml(int n, const std::string& file)
{
    return action_xml(n, "type=\"game\" fname=\"" + file + "\"");
}
inline std::string level_xml(int n, const std::string& button, const std::string& actions)
{
    // `actions` is one or more finished elements joined together, numbered from 0 within each
    // level. The number has to match in the opening and closing names.
    return "<level" + std::to_string(n) + " level_button_id=\"" + button + "\">" + actions + "</level"
        + std::to_string(n) + ">\n";
}

class CampaignTest : public GameAppTest {
protected:
    void SetUp() override
    {
        GameAppTest::SetUp();
        // Called on the class and not on a screen, so what it drops would otherwise outlive a test
        // in the same process; it is done at both ends of a test.
        tovak::brakken::gui::CampaignScreen::forget_quests();
        // Needs the base's SetUp first: insert() edits data files that must already be there.
        lay_over_test_data();
    }
    void TearDown() override
    {
        // These three settings belong to the class and not to a screen. gtest runs TearDown after
        // a fatal assertion too, so a test that changed them and stopped halfway does not pass
        // them on to the next.
        tovak::brakken::gui::LevelLoadingScreen::set_cache_builder({});
        tovak::brakken::gui::LevelLoadingScreen::set_thread_start_fails(false);
        tovak::brakken::gui::LevelLoadingScreen::set_builders_ahead(-1);
        GameAppTest::TearDown();
        tovak::brakken::gui::CampaignScreen::forget_quests();
    }

    // A file that cannot be opened reads as an empty string; insert() then fails on its missing
    // marker and names the file.
    static std::string read(const std::string& file)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Puts `text` before the first `before` of the test data's file.
    void insert(const std::string& file, const std::string& before, const std::string& text)
    {
        const std::string at = program() / ("data/" + file);
        std::string content = read(at);
        // The marker stays behind the new text, so two inserts before the same marker end up in
        // the order of the calls.
        const size_t place = content.find(before);
        ASSERT_NE(place, std::string::npos) << file;
        content.insert(place, text);
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before the game starts.
        std::ofstream(at) << content;
    }
    // Replaces the whole file, where insert() keeps what was there, and makes the folders it
    // needs.
    void write_data(const std::string& file, const std::string& text)
    {
        const std::string at = program() / ("data/" + file);
        std::filesystem::create_directories(std::filesystem::path(at).parent_path());
        std::ofstream(at) << text;
    }
    // The campaign file from its chapters' elements.
    void campaign(const std::string& chapters)
    {
        write_data("logic/levels/campaign.xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<campaign>\n" + chapters + "</campaign>\n");
    }
    // The quest "q" of "dialogs.xml" from its sub-quests' elements.
    void dialogs(const std::string& sub_quests)
    {
        write_data("logic/levels/dialogs.xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<quests>\n<q header=\"Story\">\n<sub_quests>\n" + sub_quests
                + "</sub_quests>\n</q>\n</quests>\n");
    }

    void lay_over_test_data()
    {
        // Placed inside the menu element, so a button's path reads
        // menu/campaign/level-button/chapter0/button1. In chapter 0, level3 at 120, 210 overlaps
        // level1 at 100, 200 on purpose: the point 140, 230 lies on both.
        insert("skin_en.xml", "</menu>", R"(
  <campaign position="0; 0" dimensions="800; 600">
    <back position="20; 560" type="plain" text_path="back" />
    <text_choose_level color="255; 255; 255">
      <position_center_by_x position="400; 20" />
    </text_choose_level>
    <choosed_level color="255; 255; 0">
      <position_center_by_x position="400; 520" />
    </choosed_level>
    <level-button>
      <chapter0>
        <button0 id="level1" position="100; 200" />
        <button1 id="level2" position="300; 200" />
        <button2 id="level3" position="120; 210" />
        <button3 id="level4" position="500; 200" />
      </chapter0>
      <chapter1>
        <button0 id="level1" position="100; 300" />
        <button1 id="level2" position="300; 300" />
      </chapter1>
    </level-button>
  </campaign>
  <LevelLoadingScreen position="0; 0" dimensions="800; 600">
    <progress position="250; 500" dimensions="300; 20" />
  </LevelLoadingScreen>
  <quest_dialog position="0; 0" dimensions="800; 600">
    <talker position="20; 40" />
    <text position="150; 40" dimensions="600; 200" color="255; 255; 255" />
    <talk_table>
      <row0>
        <cell0 name="text" halign="left" valign="top" />
      </row0>
    </talk_table>
    <buttons_down_line position="400; 580" />
    <answers position="100; 300" offset="0; 40" />
    <ok type="plain" text_path="ok" />
    <answer type="plain" />
    <next position="700; 540" dimensions="80; 30" type="plain" />
    <prev position="20; 540" dimensions="80; 30" type="plain" />
  </quest_dialog>
  <scenario-action position="0; 0" dimensions="800; 600">
    <text position="50; 450" dimensions="700; 100" />
    <next position="680; 540" dimensions="100; 30" type="plain" />
  </scenario-action>
)");
        // The level names are keyed by the button's id, not by the level's number: the button
        // level1 shows "The attic" in whichever group it stands.
        insert("en.xml", "</menu>", R"(
  <campaign>
    <text_choose_level>Choose a level</text_choose_level>
    <levels>
      <level1>The attic</level1>
      <level2>The cellar</level2>
      <level3>The garden</level3>
      <level4>The tower</level4>
    </levels>
  </campaign>
)");
        insert("en.xml", "</buttons>", "    <back>Back</back>\n");
        // The marker includes two leading spaces, so it depends on that file's indentation. The
        // image paths have to match the pictures written below, which add the data folder and
        // ".png".
        insert("resources.xml", "  </Resources>", R"(
    <Font id="menu/campaign/text_choose_level" path="!sys:Test" size="10" />
    <Font id="menu/campaign/choosed_level" path="!sys:Test" size="10" />
    <Font id="root/quests/font" path="!sys:Test" size="10" />
    <Font id="DebugFont" path="!sys:Test" size="10" />
    <Image id="menu/LevelLoadingScreen/progress" path="gui/loading/level-progress" />
    <Image id="root/quests/talkers/elder" path="gui/talkers/elder" />
    <Image id="root/quests/talkers/hero" path="gui/talkers/hero" />
)");
        // The buttons' 60 by 60 size fixes where tests click: level2 at 300, 200 has its centre at
        // 330, 230.
        const FixturePicture pictures[] = {
            {"gui/backgrounds/chapter1", 800, 600, 0x284028},
            {"gui/backgrounds/chapter2", 800, 600, 0x402828},
            {"gui/backgrounds/campaign-first-plane", 800, 100, 0x101030},
            {"gui/buttons/levels/level1-normal", 60, 60, 0xC03030},
            {"gui/buttons/levels/level1-normal-active", 60, 60, 0xFF6060},
            {"gui/buttons/levels/level2-normal", 60, 60, 0x3030C0},
            {"gui/buttons/levels/level2-normal-active", 60, 60, 0x6060FF},
            {"gui/loading/level-progress", 300, 20, 0xE0E040},
            {"gui/talkers/elder", 100, 120, 0x806040},
            {"gui/talkers/hero", 100, 120, 0x406080},
            {"gui/scenario/sunrise", 800, 400, 0xF0B060},
        };
        for (const FixturePicture& picture : pictures)
            write_picture(program() / ("data/" + std::string(picture.path) + ".png"), picture.width, picture.height,
                picture.color);
    }

    // Starts as the remembered player "Ann" and opens the map from the main menu's play button;
    // its buttons have faded in.
    void open_campaign(std::map<std::string, std::string> config = {}) { press_play(config, true); }
    // A failed ASSERT returns from this helper alone, and the test body goes on after the call.
    // Pass false for `reach_map` when the play button should not lead to the map, as with an empty
    // campaign.
    void press_play(std::map<std::string, std::string> config, bool reach_map)
    {
        save_players({"Ann"}, "Ann");
        // Assignment overrides the caller's value, while the emplace below only fills a gap: a
        // test that passes "false" for skip_comics keeps it.
        config["debug/@skip_logo"] = "true";
        // The opening story a new campaign starts with has tests of its own.
        config.emplace("debug/@skip_comics", "true");
        configure(config);
        start();
        ASSERT_TRUE(step_until_top<tovak::brakken::gui::MainMenuScreen>());
        // The play button of the test data's menu; with the sample data it is clicked at 400, 286.
        click(400, 215);
        if (!reach_map)
            return;
        ASSERT_TRUE(step_until_top<tovak::brakken::gui::CampaignScreen>());
        // 40 frames of 0.033 s, about 1.3 s.
        step(40);
    }
    tovak::brakken::gui::CampaignScreen& map() const
    {
        // Searches the kept screens and not just the top one, so the map is found while a level or
        // dialog covers it.
        for (const auto& screen : controller().kept_screens())
            if (auto* found = dynamic_cast<tovak::brakken::gui::CampaignScreen*>(screen.get()))
                return *found;
        throw std::runtime_error("no campaign screen");
    }
    tovak::brakken::core::CampaignPlayer& player() const
    {
        // Nothing is checked on the way, so this needs a started application and a current
        // profile. The reference is to the live player, and tests change progress through it.
        return *controller().session().current_profile()->get_property<tovak::brakken::core::CampaignPlayer>();
    }
    std::vector<std::string> button_ids() const
    {
        std::vector<std::string> ids;
        for (const auto& button : map().level_buttons())
            ids.push_back(button->look().m_name);
        return ids;
    }
    // The first `groups` groups of the sample campaign won, the elder answered with `choice`.
    void win_sample_groups(int groups, const std::string& choice)
    {
        const tovak::brakken::core::Campaign& all = controller().session().campaign();
        for (int g = 0; g < groups; ++g) {
            const auto& group = all.chapter(0).group(static_cast<uint32_t>(g));
            // Only the first choice is compared. A group that asks for another answer stays
            // unplayed but still counts towards `groups`.
            if (!group.choices.empty() && group.choices.front() != choice)
                continue;
            for (uint32_t l = 0; l < group.num_levels(); ++l)
                player().set_level_result(tovak::brakken::core::LevelID(0, g, static_cast<int32_t>(l)),
                    boost::shared_ptr<tovak::brakken::core::LevelResultI>(new tovak::brakken::core::PlayResult(0)));
        }
        // The answer is recorded even when no group was won, since groups with choices depend on
        // it.
        player().add_name(choice);
    }
    // The index counts the buttons now on the map, in the order of button_ids(), and not the
    // campaign's levels, as passed levels have no button. An index past the end throws.
    void click_button(size_t index)
    {
        const auto& button = *map().level_buttons().at(index);
        const tovak::ui::Point at = button.absolute_position();
        click(at.x + button.dimensions().width / 2, at.y + button.dimensions().height / 2);
    }
    // BRAKKEN_SAMPLE_SHOTS names a folder for the screens' pictures, to look at.
    void keep(const std::string& name)
    {
        if (const char* folder = std::getenv("BRAKKEN_SAMPLE_SHOTS")) {
            const TestSupport::Picture shown = picture();
            platform::WritePng(platform::FrameView{shown.pixels, shown.width, shown.height, shown.pitch},
                std::string(folder) + "/" + name + ".png");
        }
    }
    bool passed(int chapter, int group, int level) const
    {
        return player().is_level_passed(tovak::brakken::core::LevelID(chapter, group, level));
    }
};

} // namespace gametest
