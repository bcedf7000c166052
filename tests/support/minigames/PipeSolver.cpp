/*
 * Answers questions about a pipe board by following flow over its cells at given rotations. Board
 * turns a kind's links and outlets by a rotation, and flow() floods from a pair's source on top of
 * it; the joined, complete and lit checks differ in what blocks a cell and what counts as an
 * arrival. solve_pipes() searches without that flood, backtracking over rotations path by path,
 * and has pipes_joined() confirm the outcome.
 */
#include "PipeSolver.h"

#include "pipe/PipeConnection.h"
#include "pipe/PipeElement.h"
#include "pipe/PipeSettings.h"

#include <cstdint>
#include <functional>

namespace minigametest {

using tovak::pipe::Cell;
using tovak::pipe::ElementType;
using tovak::pipe::PipeConnection;
using tovak::pipe::PipeElement;
using tovak::pipe::PipeSettings;

namespace {

// Sides as the board numbers them, turned and stepped without the game's helpers.
int turned(int side, int quarters) { return ((side + quarters) % 4 + 4) % 4; }
// Side 0 leads to the row above, 1 to the column on the right, 2 below and 3 to the left, so the
// side facing `side` is turned(side, 2).
Cell step(Cell c, int side)
{
    const int dx[] = {0, 1, 0, -1}, dy[] = {-1, 0, 1, 0};
    return {c.x + dx[side], c.y + dy[side]};
}

// Holds the settings by reference, so they must outlive it. Cells are indexed row by row, and at()
// expects a cell that on() accepts.
struct Board {
    const PipeSettings& s;
    bool on(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < s.m_cols && c.y < s.m_rows; }
    size_t at(Cell c) const { return static_cast<size_t>(c.y * s.m_cols + c.x); }
    const ElementType& kind(Cell c) const
    {
        return s.m_element_types[static_cast<size_t>(s.m_cells[at(c)].m_type_index)];
    }
    // A negative situation marks a cell that can be turned; with zero or more the cell keeps its
    // rotation.
    bool turns(Cell c) const { return s.m_cells[at(c)].m_situation < 0; }
    // Where flow entering at `entry` leaves a cell of this kind at rotation r.
    std::vector<int> exits(const ElementType& k, int r, int entry) const
    {
        std::vector<int> out;
        // Links work both ways. A link 0-1 at rotation 1 joins sides 1 and 2, so flow entering at
        // 1 leaves at 2; without a matching link the list stays empty.
        for (const auto& [a, b] : k.m_links) {
            if (turned(a, r) == entry)
                out.push_back(turned(b, r));
            else if (turned(b, r) == entry)
                out.push_back(turned(a, r));
        }
        return out;
    }
    bool outlet(const ElementType& k, int r, int side) const
    {
        for (int o : k.m_outlets)
            if (turned(o, r) == side)
                return true;
        return false;
    }
    bool opening(const ElementType& k, int r, int side) const
    {
        if (outlet(k, r, side))
            return true;
        for (const auto& [a, b] : k.m_links)
            if (turned(a, r) == side || turned(b, r) == side)
                return true;
        return false;
    }
};

// Follows the flow from the pair's source, with `blocked` cells letting nothing in, until `goal`
// answers true for an arrival (cell, entry side): one flag per cell side, an explicit stack.
bool flow(const Board& b, const PipeRotations& rotations, const tovak::pipe::NeedConnect& pair,
    const std::function<bool(Cell)>& blocked, const std::function<bool(Cell, int)>& goal)
{
    // An exit side of a cell is pushed at most once, so a ring of pipes cannot keep the search
    // going.
    std::vector<uint8_t> pushed(b.s.m_cells.size() * 4, 0);
    std::vector<std::pair<Cell, int>> todo;
    const Cell source{pair.m_source_col, pair.m_source_row};
    for (int o : b.kind(source).m_outlets) {
        const int side = turned(o, rotations[b.at(source)]);
        pushed[b.at(source) * 4 + static_cast<size_t>(side)] = 1;
        todo.emplace_back(source, side);
    }
    while (!todo.empty()) {
        const auto [from, side] = todo.back();
        todo.pop_back();
        const Cell next = step(from, side);
        // Tested before the goal, so a blocked cell is neither entered nor accepted as an arrival.
        // The source is not tested when the search starts from it.
        if (!b.on(next) || blocked(next))
            continue;
        const int entry = turned(side, 2);
        if (goal(next, entry))
            return true;
        for (int exit : b.exits(b.kind(next), rotations[b.at(next)], entry)) {
            uint8_t& flag = pushed[b.at(next) * 4 + static_cast<size_t>(exit)];
            if (flag == 0) {
                flag = 1;
                todo.emplace_back(next, exit);
            }
        }
    }
    return false;
}

bool not_idle(const PipeConnection& game, Cell c) { return game.element(c)->state() != PipeElement::idle; }

} // namespace

PipeRotations current_rotations(const PipeConnection& game)
{
    const PipeSettings& s = game.settings();
    PipeRotations rotations;
    // The loop order has to match Board::at(). turned(..., 0) brings a rotation into 0 to 3, so -1
    // becomes 3.
    for (int r = 0; r < s.m_rows; ++r)
        for (int c = 0; c < s.m_cols; ++c)
            rotations.push_back(turned(game.element({c, r})->rotation(), 0));
    return rotations;
}

bool pipes_joined(const PipeConnection& game, const PipeRotations& rotations)
{
    const Board b{game.settings()};
    for (const auto& pair : b.s.m_need_connect) {
        const Cell target{pair.m_target_col, pair.m_target_row};
        if (!flow(
                b, rotations, pair, [](Cell) { return false; },
                [&](Cell c, int entry) {
                    return c.x == target.x && c.y == target.y && b.outlet(b.kind(c), rotations[b.at(c)], entry);
                }))
            return false;
    }
    return true;
}

std::optional<PipeRotations> solve_pipes(const PipeConnection& game)
{
    const Board b{game.settings()};
    // The functions below change `rotations` and `chosen` as they go deeper and undo it when they
    // come back with false; on success they leave the found rotations in place.
    PipeRotations rotations = current_rotations(game);
    std::vector<bool> chosen(rotations.size(), false);
    const auto& pairs = b.s.m_need_connect;
    // The cells on each pair's path so far (a path crosses a cell once).
    std::vector<std::vector<bool>> on_path(pairs.size(), std::vector<bool>(rotations.size(), false));
    // The rotations a cell may take: its chosen or fixed one, or the four from the present one.
    const auto options = [&](Cell c) {
        // The present rotation comes first, so other turns are tried only when leaving the cell as
        // it is leads nowhere.
        const int now = rotations[b.at(c)];
        if (chosen[b.at(c)] || !b.turns(c))
            return std::vector<int>{now};
        return std::vector<int>{now, turned(now, 1), turned(now, 2), turned(now, 3)};
    };
    std::function<bool(size_t)> join_from;
    // Flow that left `from` at `side` for pair p: choose turns of the cells it meets.
    std::function<bool(size_t, Cell, int)> walk = [&](size_t p, Cell from, int side) -> bool {
        const Cell next = step(from, side);
        // on_path is kept per pair: a path may not meet itself, but it may cross another pair's
        // cells at the rotation chosen there.
        if (!b.on(next) || on_path[p][b.at(next)])
            return false;
        const int entry = turned(side, 2);
        const size_t i = b.at(next);
        // True when this call is the one that fixes the cell's rotation. Only that call may
        // release it; a cell chosen further up keeps its turn.
        const bool fresh = !chosen[i] && b.turns(next);
        const int before = rotations[i];
        for (int r : options(next)) {
            rotations[i] = r;
            chosen[i] = chosen[i] || fresh;
            const Cell target{pairs[p].m_target_col, pairs[p].m_target_row};
            // Reaching the target is not the end: the pairs after it must work with the turns
            // chosen so far. If they do not, the search goes on through the target and then to
            // other turns.
            if (next.x == target.x && next.y == target.y && b.outlet(b.kind(next), r, entry) && join_from(p + 1))
                return true;
            on_path[p][i] = true;
            for (int exit : b.exits(b.kind(next), r, entry))
                if (walk(p, next, exit))
                    return true;
            on_path[p][i] = false;
            if (fresh)
                chosen[i] = false;
        }
        rotations[i] = before;
        return false;
    };
    join_from = [&](size_t p) -> bool {
        if (p == pairs.size())
            return true;
        const Cell source{pairs[p].m_source_col, pairs[p].m_source_row};
        const size_t i = b.at(source);
        const bool fresh = !chosen[i] && b.turns(source);
        const int before = rotations[i];
        for (int r : options(source)) {
            rotations[i] = r;
            chosen[i] = chosen[i] || fresh;
            std::fill(on_path[p].begin(), on_path[p].end(), false);
            on_path[p][i] = true;
            for (int o : b.kind(source).m_outlets)
                if (walk(p, source, turned(o, r)))
                    return true;
            if (fresh)
                chosen[i] = false;
        }
        rotations[i] = before;
        return false;
    };
    // The search ends with the cells of all paths still chosen; the flood then checks the same
    // rotations by other means.
    if (!join_from(0) || !pipes_joined(game, rotations))
        return std::nullopt;
    return rotations;
}

std::vector<std::pair<Cell, int>> turns_to(const PipeConnection& game, const PipeRotations& rotations)
{
    const Board b{game.settings()};
    const PipeRotations now = current_rotations(game);
    std::vector<std::pair<Cell, int>> turns;
    for (int r = 0; r < b.s.m_rows; ++r)
        for (int c = 0; c < b.s.m_cols; ++c) {
            const size_t i = b.at({c, r});
            // The difference wraps round: from 3 to 1 is -2, which gives 2 quarter turns. A cell
            // that cannot turn is left out even when its rotations differ.
            const int quarters = turned(rotations[i] - now[i], 0);
            if (quarters != 0 && b.turns({c, r}))
                turns.emplace_back(Cell{c, r}, quarters);
        }
    return turns;
}

// Like pipes_joined(), but at the game's present rotations and with cells that are not idle
// letting nothing in.
bool literal_is_complete(const PipeConnection& game)
{
    const Board b{game.settings()};
    const PipeRotations rotations = current_rotations(game);
    for (const auto& pair : b.s.m_need_connect) {
        const Cell target{pair.m_target_col, pair.m_target_row};
        if (!flow(
                b, rotations, pair, [&game](Cell c) { return not_idle(game, c); },
                [&](Cell c, int entry) {
                    return c.x == target.x && c.y == target.y && b.outlet(b.kind(c), rotations[b.at(c)], entry);
                }))
            return false;
    }
    return true;
}

namespace {

// One pair whose flow arrives is enough. The arrival side must be an opening, so a cell that flow
// merely runs up against stays unlit.
bool lit_with(const PipeConnection& game, const Board& b, const PipeRotations& rotations, Cell cell)
{
    for (const auto& pair : b.s.m_need_connect)
        if (flow(
                b, rotations, pair, [&game](Cell c) { return not_idle(game, c); },
                [&](Cell c, int entry) {
                    return c.x == cell.x && c.y == cell.y && b.opening(b.kind(c), rotations[b.at(c)], entry);
                }))
            return true;
    return false;
}

} // namespace

bool literal_is_lit(const PipeConnection& game, Cell cell)
{
    return lit_with(game, Board{game.settings()}, current_rotations(game), cell);
}

std::vector<bool> literal_lit_cells(const PipeConnection& game)
{
    // The rotations are read once for the whole board, while lit_with() floods anew for each cell.
    const Board b{game.settings()};
    const PipeRotations rotations = current_rotations(game);
    std::vector<bool> lit;
    for (int r = 0; r < b.s.m_rows; ++r)
        for (int c = 0; c < b.s.m_cols; ++c)
            lit.push_back(lit_with(game, b, rotations, {c, r}));
    return lit;
}

} // namespace minigametest
