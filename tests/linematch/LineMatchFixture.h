/*
 * Turns a BoardSpec into a running game and lets a test arrange, read and step its board.
 * write_board() puts the spec into the XML keys, settings() loads them through a fresh document,
 * and make() seeds the random numbers, creates the game and gives it a driver. make() has to come
 * first, because lay_out(), letters() and settle() work on the current game or driver, and
 * centre() and letters() measure by the spec it stored. The callback handed over with the settings
 * counts into `events`, which make() sets back to zero.
 */
#pragma once
// A line-matching board of a test: a settings file written by the test (board "lm", 40-pixel
// elements of one frame each), pictures from memory, recorded sounds, a scripted mouse and fixed
// steps; boards can be laid out by letters ("abc" rows, a = kind 0).
#include "FixedStepDriver.h"
#include "LineMatchSeam.h"
#include "LineMatchSolver.h"
#include "MiniGamesXml.h"
#include "ScriptedMouse.h"
#include "TestStage.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "library/ui/XmlFile.h"
#include "linematch/LineMatch.h"
#include "linematch/LineMatchElement.h"
#include "linematch/LineMatchLine.h"
#include "linematch/LineMatchSettings.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace linematchtest {

using tovak::linematch::Cell;
using tovak::linematch::LineMatch;
using tovak::linematch::LineMatchSettings;
using Seam = tovak::linematch::LineMatchSeam;

// The position is the kind's number, so "red" is kind 0 and letter 'a'. The ids are also part of
// the picture names, as in "data/lm/gold_active". write_board() indexes this without a check, so a
// spec can have at most seven kinds.
inline const char* const kKindIds[] = {"red", "green", "blue", "gold", "violet", "white", "black"};

// `cell` is not written to the settings: it only tells centre() the element size, and has to agree
// with the 40-pixel pictures the fixture serves.
struct BoardSpec {
    int rows = 8;
    int columns = 8;
    int kinds = 5;
    int run = 3;
    int goal = 60;
    int x = 100;
    int y = 60;
    int cell = 40;
    int dist_start = 10;
    int dist_finish = 20;
    // Fast lines, so that a glide takes a few steps.
    float initial_speed = 400.0f;
    float acceleration = 4000.0f;
    float speed_max = 2000.0f;
    float brake_path = 40.0f;
    float animation_time = 0.05f;
    const char* flourish = "100;100";
};

// The keys of a board below `node`.
inline void write_board(minigametest::MiniGamesXml& xml, const std::string& node, const BoardSpec& b)
{
    xml.set(node + "/@screen_skin_name", "linematch")
        .set(node + "/@cells_images_dir", "data/lm")
        .set(node + "/@num_consume_for_complete", std::to_string(b.goal))
        .set(node + "/board/@pos", std::to_string(b.x) + ";" + std::to_string(b.y))
        .set(node + "/board/@rows_cols", std::to_string(b.rows) + "; " + std::to_string(b.columns))
        .set(node + "/consume/@num", std::to_string(b.run))
        .set(node + "/consume/@dist_start", std::to_string(b.dist_start))
        .set(node + "/consume/@dist_finish", std::to_string(b.dist_finish))
        .set(node + "/line/@initial_speed", std::to_string(b.initial_speed))
        .set(node + "/line/@acceleration", std::to_string(b.acceleration))
        .set(node + "/line/@speed_max", std::to_string(b.speed_max))
        .set(node + "/line/@back_accel_path", std::to_string(b.brake_path))
        .set(node + "/elements/states/normal1/@time_interval", b.flourish);
    // Only the spec's own kinds are written and nothing is erased, so after a board of 5 kinds,
    // writing one of 3 to the same XML leaves element3 and element4 in place.
    for (int k = 0; k < b.kinds; ++k) {
        const std::string element = node + "/element" + std::to_string(k);
        xml.set(element + "/@id", kKindIds[k]);
        for (int s = 0; s < tovak::linematch::kElementStates; ++s) {
            const std::string state = element + "/states/" + tovak::linematch::state_name(s);
            xml.set(state + "/@rows_in_animation", "1")
                .set(state + "/@animation_time", std::to_string(b.animation_time));
        }
    }
}

class LineMatchTest : public ::testing::Test {
protected:
    // One-frame animations make a 40 x 40 picture exactly one cell. This has to be set before a
    // game is created.
    LineMatchTest() { stage.pictures.serve_any(40, 40); }

    std::shared_ptr<tovak::ui::XmlFile> document()
    {
        // The counter gives each call its own file, mini_games1.xml, then mini_games2.xml, so a
        // later board does not reuse an earlier path.
        return xml.load(folder / ("mini_games" + std::to_string(++files) + ".xml"));
    }
    LineMatchSettings settings(const std::string& node = "lm")
    {
        // The document lives only until the settings are constructed. The callback holds `this`,
        // which is fine for the fixture's own game, a member that goes with it.
        return LineMatchSettings(*document(), node, mouse.function(), [this] { ++events; });
    }
    // Makes the game of `board`, seeded, and keeps `board` as `spec`.
    LineMatch& make(const BoardSpec& board = {}, uint32_t seed = 1)
    {
        spec = board;
        events = 0;
        write_board(xml, "lm", board);
        // Creating the game draws a random board, so seeding just before it makes the same spec
        // and seed give the same board.
        Engine::SeedRuntimeRand(seed);
        game = std::make_unique<LineMatch>();
        game->create(settings());
        // The driver is bound to one game, so each new game gets a new one.
        driver = std::make_unique<minigametest::FixedStepDriver>(*game);
        return *game;
    }
    // Lays the board out by letters, a row a text: 'a' is kind 0.
    void lay_out(const std::vector<std::string>& rows)
    {
        // The text's row is y and its column x: the 'a' in "bcdae" as row 1 goes to {3, 1}. Sizes
        // are not checked against the board, and cells beyond the text keep their elements.
        // Putting elements does not start a search for runs; Seam::look_for_runs() does.
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                Seam::put(*game, {static_cast<int>(c), static_cast<int>(r)}, rows[r][c] - 'a');
    }
    // The board by letters, '.' for an empty cell.
    std::vector<std::string> letters() const
    {
        std::vector<std::string> rows;
        for (int r = 0; r < spec.rows; ++r) {
            std::string row;
            for (int c = 0; c < spec.columns; ++c) {
                const int kind = game->kind_at({c, r});
                row += kind < 0 ? '.' : static_cast<char>('a' + kind);
            }
            rows.push_back(row);
        }
        return rows;
    }
    tovak::math::Point2<int> centre(Cell cell) const
    {
        // With the default spec, cell {3, 2} gives 100 + 120 + 20 = 240 and 60 + 80 + 20 = 160.
        return {spec.x + cell.x * spec.cell + spec.cell / 2, spec.y + cell.y * spec.cell + spec.cell / 2};
    }
    bool settle(int limit = 20000)
    {
        // The limit counts steps and keeps a board that never comes to rest from hanging the test;
        // callers assert the result.
        return driver->run_until([this] { return game->is_idle(); }, limit);
    }

    // Members are destroyed in reverse order, so the driver goes before its game, and the game
    // before the mouse, files and stage it was made with.
    minigametest::TestStage stage;
    platform::test::ScratchFolder folder;
    minigametest::MiniGamesXml xml;
    minigametest::ScriptedMouse mouse;
    BoardSpec spec;
    std::unique_ptr<LineMatch> game;
    std::unique_ptr<minigametest::FixedStepDriver> driver;
    int events = 0;
    int files = 0;
};

} // namespace linematchtest
