/*
 * Builds a playable pipe board in memory for each test. The constructor describes the shared kinds
 * and their pictures, lay_out() adds a board to the same XML, and make() writes it to a scratch
 * file, reads it back as settings and creates the game with its step driver. Changes to the XML,
 * the pictures or the stage therefore have to come before make(), and changes to elements after
 * it. From then on a test presses through the mouse, steps the driver and looks at the game.
 */
#pragma once
// A pipe board of a test: the shared kinds (s source and t target with one outlet up, | straight,
// L corner up-right, + cross, . blank), a board "pipe_a" laid out by cells such as "s1" (kind,
// then a fixed turn; none: turnable), 40-pixel cells, pictures from memory (lifted ones 48 pixels,
// turns of 4 frames), recorded sounds, a scripted mouse and fixed steps.
#include "FixedStepDriver.h"
#include "MiniGamesXml.h"
#include "PipeSolver.h"
#include "ScriptedMouse.h"
#include "TestStage.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "library/ui/XmlFile.h"
#include "pipe/PipeConnection.h"
#include "pipe/PipeElement.h"
#include "pipe/PipeSettings.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pipetest {

using tovak::pipe::Cell;
using tovak::pipe::PipeConnection;
using tovak::pipe::PipeElement;
using tovak::pipe::PipeSettings;

// A connection of one letter is an outlet on that side; one of two letters links two sides, so
// that the flow can pass between them.
struct Kind {
    char letter;
    const char* id;
    std::vector<const char*> connections;
};
// The position in this list becomes the number in the XML key "element<i>" and the type index of
// the settings. Tests name element2 or element3 directly, so new kinds belong at the end.
inline const Kind kKinds[] = {{'s', "src", {"U"}}, {'t', "dst", {"U"}}, {'|', "straight", {"UD"}},
    {'L', "corner", {"UR"}}, {'+', "cross", {"UD", "LR"}}, {'.', "blank", {}}};

inline std::string kind_id(char letter)
{
    for (const Kind& k : kKinds)
        if (k.letter == letter)
            return k.id;
    // No kind has this id. The settings read an unmatched id as kind 0, so a mistyped letter in a
    // layout quietly becomes a source.
    return "unknown";
}

class PipeTest : public ::testing::Test {
protected:
    static constexpr int kCell = 40;
    // The left and top edges differ, so a mix-up of x and y moves the board and shows up in the
    // tests.
    static constexpr int kX = 60;
    static constexpr int kY = 30;

    PipeTest()
    {
        stage.pictures.serve_any(kCell, kCell);
        xml.set("pipe/elements/@size", "40; 40")
            .set("pipe/elements/@time_up", "0.25")
            .set("pipe/elements/@time_down", "0.25")
            .set("pipe/elements/@time_activation", "0.5");
        // Keys are numbered from 0 without gaps, because reading stops at the first missing
        // number.
        for (size_t i = 0; i < std::size(kKinds); ++i) {
            const std::string base = "pipe/elements/element" + std::to_string(i);
            xml.set(base + "/@id", kKinds[i].id)
                .set(base + "/@rows_in_animations", "4")
                .set(base + "/@animation_time", "0.5");
            for (size_t c = 0; c < kKinds[i].connections.size(); ++c)
                xml.set(base + "/@connection" + std::to_string(c), kKinds[i].connections[c]);
            stage.pictures.add("data/pipe/" + std::string(kKinds[i].id) + "_up", 48, 48);
            // One strip for each starting rotation: four frames of 48 pixels below one another,
            // 192 in all.
            for (int q = 0; q < 4; ++q)
                stage.pictures.add("data/pipe/" + std::string(kKinds[i].id) + "_" + std::to_string(q), 48, 4 * 48);
        }
    }

    // Rows of cells such as "s1" (kind letter, fixed turn) or "|" (turnable); pairs as
    // {source column, source row, target column, target row}.
    void lay_out(const std::vector<std::vector<std::string>>& rows, const std::vector<std::vector<int>>& pairs)
    {
        // The first row sets the number of columns, so there must be at least one row, and the
        // others should be as long. Cells and pairs of an earlier, larger layout stay in the XML;
        // a test that lays out several boards puts back a saved copy first.
        const std::string board = "pipe_a/board";
        // The position is written as x;y but the size as rows;columns.
        xml.set(board + "/@pos", std::to_string(kX) + ";" + std::to_string(kY))
            .set(board + "/@rows_cols", std::to_string(rows.size()) + ";" + std::to_string(rows[0].size()))
            .set(board + "/@cells_images_dir", "data/pipe");
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const std::string cell = board + "/cell_" + std::to_string(r) + "_" + std::to_string(c);
                xml.set(cell + "/@element_id", kind_id(rows[r][c][0]));
                // A turnable cell must lose the key, or a fixed turn from an earlier layout would
                // still hold.
                if (rows[r][c].size() > 1)
                    xml.set(cell + "/@situation", rows[r][c].substr(1));
                else
                    xml.erase(cell + "/@situation");
            }
        for (size_t i = 0; i < pairs.size(); ++i) {
            const std::string pair = board + "/need_connect" + std::to_string(i);
            // The pairs of the tests are column first, those of the file row first: {0, 0, 2, 0}
            // becomes "0;0" and "0;2".
            xml.set(pair + "/@cell0", std::to_string(pairs[i][1]) + ";" + std::to_string(pairs[i][0]))
                .set(pair + "/@cell1", std::to_string(pairs[i][3]) + ";" + std::to_string(pairs[i][2]));
        }
    }
    PipeSettings settings(const std::string& node = "pipe_a")
    {
        // The counter gives each load a file of its own, so several boards in one test do not
        // overwrite each other's.
        const auto document = xml.load(folder / ("mini_games" + std::to_string(++files) + ".xml"));
        return PipeSettings(*document, node, mouse.function(), [this] { ++turns_started; });
    }
    PipeConnection& make(uint32_t seed = 1)
    {
        // Seeding comes before create(), which draws the turns of the turnable cells; the same
        // seed and layout give the same board.
        Engine::SeedRuntimeRand(seed);
        // Replaces the former game, so element references taken from it are no longer valid.
        game = std::make_unique<PipeConnection>();
        game->create(settings());
        driver = std::make_unique<minigametest::FixedStepDriver>(*game);
        return *game;
    }
    // Sets the rotations of the listed cells (the board's own draw is random).
    void turn(Cell cell, int rotation) { game->element(cell)->set_rotation(rotation); }
    tovak::math::Point2<int> centre(Cell cell) const
    {
        // Cell {1, 0} gives x = 60 + 40 + 20 = 120 and y = 30 + 20 = 50.
        return {kX + cell.x * kCell + kCell / 2, kY + cell.y * kCell + kCell / 2};
    }
    bool settle(int limit = 2000)
    {
        return driver->run_until(
            [this] {
                for (int r = 0; r < game->settings().m_rows; ++r)
                    for (int c = 0; c < game->settings().m_cols; ++c)
                        if (game->element({c, r})->state() != PipeElement::idle)
                            return false;
                return true;
            },
            limit);
    }
    // The game's flow against the literal searches, everywhere.
    void expect_flow_as_literal()
    {
        // Uses EXPECT, so one run reports all the cells that differ.
        EXPECT_EQ(game->is_complete(), minigametest::literal_is_complete(*game));
        for (int r = 0; r < game->settings().m_rows; ++r)
            for (int c = 0; c < game->settings().m_cols; ++c)
                EXPECT_EQ(game->is_lit({c, r}), minigametest::literal_is_lit(*game, {c, r})) << c << "," << r;
    }

    // Members are destroyed in reverse order: the driver goes before the game it steps, and the
    // game before the mouse, files and stage it was built with.
    minigametest::TestStage stage;
    platform::test::ScratchFolder folder;
    minigametest::MiniGamesXml xml;
    minigametest::ScriptedMouse mouse;
    std::unique_ptr<PipeConnection> game;
    std::unique_ptr<minigametest::FixedStepDriver> driver;
    // Runs on through repeated make() calls; it is not set back.
    int turns_started = 0;
    int files = 0;
};

} // namespace pipetest
