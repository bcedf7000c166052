// logic_play: plays one hidden-object level without a window and prints what happens.
//
//   logic_play [--data FOLDER] [--seed N] [--frames N] [--script FILE] LEVEL
//
// FOLDER holds the game's "data" folder (default: the current folder); LEVEL is the level's name
// below it without its extension ("data/logic/levels/chapter1/level1"). Without a script the
// level plays itself. Each event is printed as "frame F: KIND words", then the mission's state;
// the exit status is 0 when the level was completed, 1 when it was lost or could not be played.
#include "Core/XmlLevelFiles.h"
#include "Session.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "library/LogStream.h"
#include "library/ui/Config.h"
#include "logic/LevelLoadError.h"
#include "logic/Mission.h"
#include "platform/CodePage.h"

#include <boost/make_shared.hpp>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

int usage()
{
    std::cerr << "usage: logic_play [--data FOLDER] [--seed N] [--frames N] [--script FILE] LEVEL\n";
    return 1;
}

const char* state_name(int32_t state)
{
    switch (state) {
    case tovak::brakken::logic::Mission::complete_state:
        return "complete";
    case tovak::brakken::logic::Mission::failed:
        return "failed";
    default:
        return "running";
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string folder = ".";
    std::string script;
    std::string level;
    unsigned long seed = 1;
    int frames = 3000;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool has_value = i + 1 < argc;
        if (argument == "--data" && has_value)
            folder = argv[++i];
        else if (argument == "--seed" && has_value)
            seed = std::strtoul(argv[++i], nullptr, 10);
        else if (argument == "--frames" && has_value)
            frames = std::atoi(argv[++i]);
        else if (argument == "--script" && has_value)
            script = std::filesystem::absolute(argv[++i]).string();
        else if (!argument.empty() && argument[0] != '-' && level.empty())
            level = argument;
        else
            return usage();
    }
    if (level.empty())
        return usage();

    int status = 1;
    try {
        std::filesystem::current_path(folder);
        tovak::ui::app_config().refresh_values();
        logicplay::Session session;
        session.creator = std::make_unique<leveltest::TestGameCreator>(level);
        session.creator->reader().reload(false);
        session.game
            = std::make_unique<tovak::brakken::logic::Game>(boost::make_shared<tovak::brakken::core::XmlLevelFiles>());
        Engine::SeedRuntimeRand(static_cast<uint32_t>(seed));
        session.game->init(*session.creator);
        session.print_events();
        if (script.empty())
            logicplay::play_by_itself(session, frames);
        else if (!logicplay::play_script(session, script))
            throw std::runtime_error("the script stopped");
        const int32_t state = session.game->mission() ? session.game->mission()->state() : 0;
        std::printf("mission: %s after %d frames\n", state_name(state), session.frame);
        status = state == tovak::brakken::logic::Mission::complete_state ? 0 : 1;
    } catch (const std::exception& failure) {
        std::cerr << "logic_play: " << platform::Cp1251ToUtf8(failure.what()) << "\n";
    }
    tovak::flush_log_stream();
    return status;
}
