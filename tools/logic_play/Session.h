#pragma once
// One level played in the terminal: the game, its headless creator, and the printing of each
// event as it comes.
#include "TestGameCreator.h"
#include "logic/Game.h"
#include "platform/CodePage.h"

#include <cstdio>
#include <memory>
#include <string>

namespace logicplay {

constexpr float kFrame = 0.033f;

struct Session {
    std::unique_ptr<leveltest::TestGameCreator> creator;
    std::unique_ptr<tovak::brakken::logic::Game> game;
    int frame = 0;
    size_t printed = 0;

    // Prints the events logged since the last call, one line each.
    void print_events()
    {
        for (; printed < creator->m_log.size(); ++printed) {
            const std::string& line = creator->m_log[printed];
            // The game's texts are Windows-1251; the terminal reads UTF-8.
            if (!line.empty() && line[0] >= '0' && line[0] <= '9')
                std::printf("frame %d: %s\n", frame, platform::Cp1251ToUtf8(line).c_str());
        }
    }
    void update()
    {
        ++frame;
        game->update(kFrame);
        print_events();
    }
    void click(float x, float y)
    {
        creator->m_mouse = {x, y};
        game->on_click();
        print_events();
    }
    // Runs the kept continuations: unlocks end, mini-games end as told.
    void finish(bool won)
    {
        creator->run_unlocks();
        creator->finish_mini_games(won);
        print_events();
    }
};

// Plays until the mission ends or `frames` frames have passed.
void play_by_itself(Session& session, int frames);
// Plays the script's lines; false (with a message) for a line it cannot read.
bool play_script(Session& session, const std::string& path);

} // namespace logicplay
