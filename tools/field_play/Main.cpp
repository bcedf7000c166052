// field_play: plays one hidden-object level on the game field of the real game application,
// without a window, and prints what happens.
//
//   field_play [--data FOLDER] [--seed N] [--level-id C-G-L] [--frames N]
//              [--screenshot FILE.png] LEVEL (auto | SCRIPT)
//
// FOLDER holds the game's "data" folder (default: the current folder); LEVEL is the level's name
// below it without its extension ("data/logic/levels/chapter1/level1"); the level is played as
// the campaign's level C-G-L (default 0-0-0). "auto" clicks, through the screen system, the middle
// of what is drawn of each shown task's object, of the items and of the closing action's object;
// a SCRIPT has one step a line ("#" starts a comment):
//   click X Y   a click at that screen point
//   update [N]  N frames (1 when left out)
//   key VK      that virtual key pressed and released
// Each game event is printed as "frame F: KIND words"; "level complete screen" when that screen
// opens. The screenshot is the screen at the end. The exit status is 0 once the level-complete
// screen opened, 1 when the run ended before, 2 on a usage error.
#include "Core/Campaign.h"
#include "Core/Profile.h"
#include "Core/ProgressCampaignPlayer.h"
#include "Core/ProgressLevelID.h"
#include "ScriptSteps.h"
#include "Targets.h"
#include "TestGameCreator.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "gui/field/GameDesktop.h"
#include "gui/screens/GameScreen.h"
#include "gui/screens/MessageScreens.h"
#include "library/LogStream.h"
#include "logic/GameAction.h"
#include "logic/MaterialObj.h"
#include "tests/game/GameAppFixture.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <typeinfo>

namespace {

namespace gui = tovak::brakken::gui;
namespace logic = tovak::brakken::logic;

struct Options {
    std::string data = std::filesystem::current_path().string();
    std::string level;
    std::string script; // "auto": played by itself
    std::string screenshot;
    tovak::brakken::core::LevelID level_id;
    unsigned long seed = 1;
    int frames = 6000;
};

int usage()
{
    std::cerr << "usage: field_play [--data FOLDER] [--seed N] [--level-id C-G-L] [--frames N]\n"
                 "                  [--screenshot FILE.png] LEVEL (auto | SCRIPT)\n";
    return 2;
}

bool parse_level_id(const std::string& text, tovak::brakken::core::LevelID& id)
{
    char dash1 = 0, dash2 = 0;
    std::istringstream in(text);
    return (in >> id.chapter >> dash1 >> id.group >> dash2 >> id.level) && dash1 == '-' && dash2 == '-' && in.eof();
}

// The game application of the tests' fixture, run by this program instead of a test.
class FieldPlay : public gametest::GameAppTest {
public:
    explicit FieldPlay(const Options& options) : m_options(options) { }
    void TestBody() override { }

    int run()
    {
        SetUp();
        const int status = play();
        TearDown();
        return status;
    }

private:
    int play()
    {
        std::filesystem::remove_all(program() / "data");
        std::filesystem::create_directory_symlink(
            std::filesystem::absolute(std::filesystem::path(m_options.data) / "data"), program() / "data");
        publisher = "sample";
        save_players({"Player"}, "Player");
        configure({{"debug/@skip_logo", "true"}});
        start();
        if (!step_until_top<gui::MainMenuScreen>()) {
            std::cerr << "field_play: the main menu did not open\n";
            return 1;
        }
        listen();
        start_group();
        // The player plays, not learns: no tutor's overlay comes between the clicks and the level.
        mark_every_lesson_taught();
        Engine::SeedRuntimeRand(static_cast<uint32_t>(m_options.seed));
        controller().push_screen(controller().make_level_screen(m_options.level_id, m_options.level).screen);
        const bool ready = step_until(
            [this] {
                auto* game = top_as<gui::GameScreen>();
                return game != nullptr && game->desktop().is_enabled() && screens().queue_empty();
            },
            std::min(3000, m_options.frames));
        if (!ready) {
            const auto* screen = top();
            std::cerr << "field_play: the level did not start (" << (screen ? typeid(*screen).name() : "no screen")
                      << " on top)\n";
            return 1;
        }
        const bool played = m_options.script == "auto" ? play_by_itself() : play_script();
        frames(10); // the level-complete screen, once open, stays open: it is counted once
        if (!m_options.screenshot.empty() && !write_screenshot())
            return 1;
        std::printf("level complete screens: %d after %llu frames\n", m_complete_screens,
            static_cast<unsigned long long>(frame()));
        return played && m_complete_screens > 0 ? 0 : 1;
    }

    // The player enters the level's group as the campaign's map has it entered: with the group's
    // tips and lives.
    void start_group()
    {
        tovak::brakken::core::Session& session = controller().session();
        auto& progress = *session.current_profile()->get_property<tovak::brakken::core::CampaignPlayer>();
        tovak::brakken::core::CampaignPlayer::PlayRecord& current = progress.current();
        const tovak::brakken::core::LevelID& id = m_options.level_id;
        const tovak::brakken::core::Campaign::Group& group
            = session.campaign().chapter(static_cast<uint32_t>(id.chapter)).group(static_cast<uint32_t>(id.group));
        current.level = id;
        current.tips = static_cast<int32_t>(group.num_tips);
        current.fouls = static_cast<int32_t>(group.num_fouls);
        progress.group_start() = current;
    }

    void listen()
    {
        auto& listeners = controller().session().game_action_listeners();
        for (int kind = 0; kind < tovak::brakken::core::GameActionListeners::kKinds; ++kind)
            listeners.subscribe(kind, [this](const logic::GameAction& action) {
                std::printf("frame %llu: %s\n", static_cast<unsigned long long>(frame()),
                    platform::Cp1251ToUtf8(leveltest::TestGameCreator::describe(action)).c_str());
            });
    }

    // Frames, noting each time the level-complete screen comes on top.
    void frames(int count)
    {
        for (int i = 0; i < count && !app->mShutdown; ++i) {
            step();
            const bool shown = top_as<gui::LevelCompleteScreen>() != nullptr;
            if (shown && !m_complete_shown) {
                ++m_complete_screens;
                std::printf("frame %llu: level complete screen\n", static_cast<unsigned long long>(frame()));
            }
            m_complete_shown = shown;
        }
    }

    bool play_by_itself()
    {
        while (frame() < static_cast<uint64_t>(m_options.frames) && m_complete_screens == 0 && !app->mShutdown) {
            auto* screen = top_as<gui::GameScreen>();
            if (screen == nullptr) {
                frames(1);
                continue;
            }
            bool clicked = false;
            for (logic::MaterialObj* obj : logicplay::next_targets(screen->desktop().game())) {
                float x = 0.0f, y = 0.0f;
                if (!logicplay::reach_point(screen->desktop().game(), *obj, x, y))
                    continue;
                click(static_cast<int>(x), static_cast<int>(y));
                clicked = true;
                frames(2);
                if (top_as<gui::GameScreen>() == nullptr)
                    break;
            }
            frames(clicked ? 2 : 5);
        }
        return m_complete_screens > 0;
    }

    bool play_script()
    {
        return logicplay::play_script_steps(
            "field_play", m_options.script, [this](const std::string& step_name, std::istringstream& words) {
                if (step_name == "click") {
                    int x = 0, y = 0;
                    if (!(words >> x >> y))
                        return false;
                    click(x, y);
                    frames(1);
                    return true;
                }
                if (step_name == "update") {
                    int count = 1;
                    if (!(words >> count))
                        count = 1;
                    frames(count);
                    return true;
                }
                if (step_name == "key") {
                    uint32_t vk = 0;
                    if (!(words >> vk))
                        return false;
                    key(vk);
                    frames(1);
                    return true;
                }
                return false;
            });
    }

    bool write_screenshot()
    {
        picture();
        if (!platform::WritePng(app->presented_frame().View(), m_options.screenshot)) {
            std::cerr << "field_play: cannot write " << m_options.screenshot << "\n";
            return false;
        }
        return true;
    }

    Options m_options;
    int m_complete_screens = 0;
    bool m_complete_shown = false;
};

} // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string play;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool has_value = i + 1 < argc;
        if (argument == "--data" && has_value)
            options.data = std::filesystem::absolute(argv[++i]).string();
        else if (argument == "--seed" && has_value)
            options.seed = std::strtoul(argv[++i], nullptr, 10);
        else if (argument == "--frames" && has_value)
            options.frames = std::atoi(argv[++i]);
        else if (argument == "--screenshot" && has_value)
            options.screenshot = std::filesystem::absolute(argv[++i]).string();
        else if (argument == "--level-id" && has_value) {
            if (!parse_level_id(argv[++i], options.level_id))
                return usage();
        } else if (!argument.empty() && argument[0] != '-' && options.level.empty())
            options.level = argument;
        else if (!argument.empty() && argument[0] != '-' && play.empty())
            play = argument;
        else
            return usage();
    }
    if (options.level.empty() || play.empty())
        return usage();
    options.script = play == "auto" ? play : std::filesystem::absolute(play).string();

    int status = 1;
    try {
        FieldPlay session(options);
        status = session.run();
    } catch (const gametest::ProcessExited& exited) {
        std::cerr << "field_play: the game ended with status " << exited.status << "\n";
    } catch (const std::exception& failure) {
        std::cerr << "field_play: " << platform::Cp1251ToUtf8(failure.what()) << "\n";
    }
    tovak::flush_log_stream();
    return status;
}
