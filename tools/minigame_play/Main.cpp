// minigame_play: shows one mini-game board of a data folder on a plain 800 x 600 screen of the
// interface application and passes the mouse to it as the game's mini-game screen will.
//
//   minigame_play [--data FOLDER] [--solve] [--headless] [--screenshot FILE.png] [--frames N]
//                 [--seed N] [--state TEXT] [--moves] [--covered X,Y,W,H]... TYPE ID
//
// TYPE is the board's type name ("linematch", "pipe", ...), ID its node in the data folder's
// "mini_games.xml" (the levels folder's). FOLDER holds the "data" folder (default: the folder the
// program is in). --solve lets the solver play, one move a second; --headless runs without a
// window on a clock of its own, as fast as it goes; --frames ends after that many steps (headless
// without --solve: 1); --screenshot writes the screen as it is at the end. --state brings the new
// board to a state the game wrote to its trace (its "board" line's text after the type), so that
// the solver plays the board a running game shows; --moves prints each of the solver's moves as it
// begins ("move STEP" and its steps' actions and points). --covered gives a box of a control the
// game's host screen lays over the board (the game's "board-controls" trace line), where the
// solver grips no piece: the control would take the press. The exit status is 0 once the board is
// complete, 1 when the run ends before or the state does not fit the board, 2 on a usage error.
#include "BoardScreen.h"
#include "BoardType.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "library/ui/PathManager.h"
#include "library/ui/ResourceManager.h"
#include "library/ui/Skin.h"
#include "library/ui/XmlFile.h"
#include "library/ui/gui/App.h"
#include "library/ui/gui/ScreenSystem.h"
#include "minigames/SettingsFile.h"
#include "platform/Clock.h"
#include "platform/DirectDrawPresentation.h"
#include "platform/Folders.h"
#include "platform/PngWriter.h"
#include "platform/sdl/SdlBackend.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string data;
    std::string type;
    std::string id;
    std::string screenshot;
    std::string state;
    std::vector<tovak::math::Box2> covered;
    bool moves = false;
    bool solve = false;
    bool headless = false;
    long frames = -1;
    long seed = -1;
};

int usage()
{
    std::cerr << "usage: minigame_play [--data FOLDER] [--solve] [--headless] [--screenshot FILE.png] [--frames N]\n"
                 "                     [--seed N] [--state TEXT] [--moves] [--covered X,Y,W,H]... TYPE ID\n"
                 "types:";
    for (const minigameplay::BoardType& type : minigameplay::board_types())
        std::cerr << " " << type.name;
    std::cerr << "\n";
    return 2;
}

// "X,Y,W,H" as the box from (X, Y) of that width and height.
std::optional<tovak::math::Box2> parse_box(const std::string& text)
{
    int x = 0, y = 0, width = 0, height = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &x, &y, &width, &height, &end) != 4 || width < 0 || height < 0)
        return std::nullopt;
    return tovak::math::Box2{x, y, x + width, y + height};
}

class PlayApp : public tovak::ui::App {
public:
    explicit PlayApp(platform::ManualClock* clock) : m_clock(clock)
    {
        mSingleInstance = false;
        mAutoStartLoadingThread = false;
        mCompanyName = "Tovak";
        mProductName = "Brakken";
        mTitle = L"Brakken mini-game";
        mWidth = minigameplay::BoardScreen::kWidth;
        mHeight = minigameplay::BoardScreen::kHeight;
        set_config_name("minigame_play");
    }

    bool is_finished() override { return stop_when && stop_when(); }
    tovak::ui::ScreenSystem* create_screen_system() override
    {
        return new tovak::ui::ScreenSystem(mWidgetManager.get(), resource_manager());
    }
    // Headless, each frame lets one step's time pass on the tool's own clock and draws nothing.
    bool RunStep(bool& updated) override
    {
        if (m_clock == nullptr)
            return App::RunStep(updated);
        m_clock->AdvanceMilliseconds(update_interval());
        updated = true;
        return true;
    }

    std::function<bool()> stop_when;

private:
    platform::ManualClock* m_clock;
};

// The skin of the data folder, for the pictures the games load through it.
void make_skin(PlayApp& app)
{
    std::string language = "en";
    tovak::ui::XmlFile language_file;
    if (language_file.load("data/language_id.xml") && !language_file.get_string("language/@lang").empty())
        language = language_file.get_string("language/@lang");
    tovak::ui::Skin::set_data_folder("data/");
    tovak::ui::Skin::set_suffix(language);
    tovak::ui::Skin::set_skin_file("data/skin_" + language + ".xml");
    tovak::ui::Skin::set_language_file("data/" + language + ".xml");
    tovak::ui::Skin::set_resources_file("data/resources.xml");
    tovak::ui::Skin::set_common_skin_file("data/common_skin.xml");
    tovak::ui::create_skin(app.resource_manager());
}

bool write_screenshot(minigameplay::BoardScreen& screen, const std::string& file)
{
    Engine::MemoryImage picture;
    screen.snapshot(picture);
    platform::FrameView view{picture.GetBits(), picture.GetWidth(), picture.GetHeight(), picture.GetWidth() * 4};
    std::string error;
    if (!platform::WritePng(view, file, &error)) {
        std::cerr << "minigame_play: " << error << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    options.data = platform::ProgramFolder();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool has_value = i + 1 < argc;
        if (argument == "--data" && has_value)
            options.data = argv[++i];
        else if (argument == "--screenshot" && has_value)
            options.screenshot = std::filesystem::absolute(argv[++i]).string();
        else if (argument == "--frames" && has_value)
            options.frames = std::strtol(argv[++i], nullptr, 10);
        else if (argument == "--seed" && has_value)
            options.seed = std::strtol(argv[++i], nullptr, 10);
        else if (argument == "--state" && has_value)
            options.state = argv[++i];
        else if (argument == "--covered" && has_value) {
            const std::optional<tovak::math::Box2> box = parse_box(argv[++i]);
            if (!box)
                return usage();
            options.covered.push_back(*box);
        } else if (argument == "--moves")
            options.moves = true;
        else if (argument == "--solve")
            options.solve = true;
        else if (argument == "--headless")
            options.headless = true;
        else if (!argument.empty() && argument[0] != '-' && options.type.empty())
            options.type = argument;
        else if (!argument.empty() && argument[0] != '-' && options.id.empty())
            options.id = argument;
        else
            return usage();
    }
    const minigameplay::BoardType* type = nullptr;
    for (const minigameplay::BoardType& candidate : minigameplay::board_types())
        if (options.type == candidate.name)
            type = &candidate;
    if (type == nullptr || options.id.empty())
        return usage();
    if (options.frames < 0)
        options.frames = options.headless && !options.solve ? 1 : std::numeric_limits<long>::max();
    if (options.headless && options.solve && options.frames == std::numeric_limits<long>::max())
        options.frames = 1'000'000;

    std::error_code error;
    std::filesystem::current_path(options.data, error);
    if (error) {
        std::cerr << "minigame_play: no data folder at " << options.data << ": " << error.message() << "\n";
        return 1;
    }

    platform::ManualClock clock(1'000'000);
    if (options.headless) {
        platform::SetClock(&clock);
    } else {
        std::string why;
        if (!platform::sdl::InstallSdlBackend(&why)) {
            std::cerr << "minigame_play: " << why << "\n";
            return 1;
        }
        platform::dd::ConfigureDisplayFromBackend();
    }
    tovak::ui::PathManager::instance().init("Tovak/Brakken");

    int status = 1;
    {
        PlayApp app(options.headless ? &clock : nullptr);
        std::unique_ptr<minigameplay::BoardScreen> screen;
        try {
            app.Init();
            if (options.seed >= 0)
                Engine::SeedRuntimeRand(static_cast<uint32_t>(options.seed));
            make_skin(app);
            screen = std::make_unique<minigameplay::BoardScreen>(
                *app.screen_system(), app.update_interval(), options.solve);
            const std::string file = tovak::minigames::settings_file_name();
            const auto document = tovak::minigames::load_settings_file(file);
            minigameplay::PlayHost host = screen->host();
            host.covered = options.covered;
            screen->set_board(type->make(*document, file, options.id, host));
            if (!options.state.empty() && !screen->board().set_state(options.state))
                throw std::runtime_error(
                    "the state does not fit the " + std::string(type->name) + " board " + options.id);
            screen->set_print_moves(options.moves);
            app.screen_system()->push_screen(screen.get());
            app.stop_when = [&] { return screen->finished() || screen->steps() >= options.frames; };
            if (options.headless) {
                app.mInMainLoop = true;
                app.mLoadingFinished = true;
                while (!app.mShutdown)
                    app.UpdateUntilFrame();
            } else {
                app.Start();
            }
            std::printf("minigame_play: %s %s %s after %ld steps, %d game events\n", type->name, options.id.c_str(),
                screen->complete() ? "complete" : "not complete", screen->steps(), screen->events());
            if (!options.screenshot.empty() && !write_screenshot(*screen, options.screenshot))
                status = 1;
            else
                status = screen->complete() ? 0 : 1;
        } catch (const std::exception& e) {
            std::cerr << "minigame_play: " << e.what() << "\n";
            status = 1;
        }
        // The pictures go before the display they were made for.
        screen.reset();
        tovak::ui::destroy_skin();
    }
    if (!options.headless)
        platform::sdl::UninstallSdlBackend();
    platform::SetClock(nullptr);
    return status;
}
