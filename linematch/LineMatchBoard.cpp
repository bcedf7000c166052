// The board of the line-matching game: its geometry, the rule of runs, the making of a board
// that holds no run and allows a move, the test for a possible move, the shuffle and the hint.
#include "engine/graphics/Image.h"
#include "engine/toolbox/RuntimeRandom.h"
#include "linematch/LineMatchElement.h"
#include "linematch/LineMatchImpl.h"
#include "linematch/LineMatchLine.h"
#include "minigames/SettingsKeys.h"

namespace tovak::linematch {

namespace {

// Boards made in a row that hold a dead-end cell or allow no move before the settings are judged
// unplayable.
constexpr int kGenerationAttempts = 10000;

// The kinds of the board's cells read straight from its elements (-1 for an empty cell): the
// searches for a move mostly stop within the first rows, so reading only the cells they look at
// costs less than copying every cell's kind first.
class BoardKinds {
public:
    explicit BoardKinds(const LineMatch::Impl_& game)
        : m_cells(game.cells.data()), m_columns(game.columns()), m_rows(game.rows())
    {
    }

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    int at(int column, int row) const
    {
        const ElementPtr& element = m_cells[static_cast<size_t>(row * m_columns + column)];
        return element ? element->kind() : -1;
    }
    bool on_board(int column, int row) const { return column >= 0 && row >= 0 && column < m_columns && row < m_rows; }
    // The elements of `kind` next to the cell across the axis (vertical: above and below), the
    // cell itself not looked at: how many stand in an unbroken line on either side.
    int neighbours(Cell cell, int kind, bool vertical) const
    {
        const int dx = vertical ? 0 : 1;
        const int dy = vertical ? 1 : 0;
        int count = 0;
        for (int x = cell.x - dx, y = cell.y - dy; on_board(x, y) && at(x, y) == kind; x -= dx, y -= dy)
            ++count;
        for (int x = cell.x + dx, y = cell.y + dy; on_board(x, y) && at(x, y) == kind; x += dx, y += dy)
            ++count;
        return count;
    }

private:
    const ElementPtr* m_cells;
    int m_columns;
    int m_rows;
};

// A slide that brings the element of `cell` (of `kind`) to `landing`, next to elements of its
// kind across the slid line.
struct PossibleMove {
    Cell cell;
    int kind;
    Cell landing;
    bool vertical; // the elements stand in a column: the element's row slides
};

// Sliding an element's row puts it in any column of that row, where it may complete a run of
// that column; sliding its column puts it in any row. Runs along the slid line do not count. The
// moves are handed to `take` in order (cells row by row, each first along its row, then along
// its column) until it takes one; false when none was taken.
template <class Take>
bool first_move(const LineMatch::Impl_& game, Take&& take)
{
    const BoardKinds kinds(game);
    const int needed = static_cast<int>(game.settings->m_run_length) - 1;
    const int rows = kinds.rows(), columns = kinds.columns();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int kind = kinds.at(c, r);
            for (int j = 0; j < columns; ++j)
                if (kinds.neighbours({j, r}, kind, true) >= needed && take(PossibleMove{{c, r}, kind, {j, r}, true}))
                    return true;
            for (int j = 0; j < rows; ++j)
                if (kinds.neighbours({c, j}, kind, false) >= needed && take(PossibleMove{{c, r}, kind, {c, j}, false}))
                    return true;
        }
    return false;
}

} // namespace

BoardRect LineMatch::Impl_::board_rect() const
{
    if (!settings)
        return {};
    const int left = settings->m_board_pos.x;
    const int top = settings->m_board_pos.y;
    return {left, top, left + columns() * cell_width, top + rows() * cell_height};
}

math::Point2<int> LineMatch::Impl_::cell_position(Cell cell) const
{
    return {settings->m_board_pos.x + cell.x * cell_width, settings->m_board_pos.y + cell.y * cell_height};
}

Cell LineMatch::Impl_::cell_at(math::Point2<int> point) const
{
    return {(point.x - settings->m_board_pos.x) / cell_width, (point.y - settings->m_board_pos.y) / cell_height};
}

bool LineMatch::Impl_::board_contains(math::Point2<int> point) const
{
    return settings != nullptr && !cells.empty() && board_rect().contains(point);
}

std::vector<ElementPtr> LineMatch::Impl_::run_at(Cell cell, int kind, bool vertical) const
{
    const Cell step = vertical ? Cell{0, 1} : Cell{1, 0};
    std::vector<ElementPtr> run;
    for (Cell c{cell.x - step.x, cell.y - step.y}; on_board(c) && at(c) && at(c)->kind() == kind;
         c = {c.x - step.x, c.y - step.y})
        run.push_back(at(c));
    for (Cell c{cell.x + step.x, cell.y + step.y}; on_board(c) && at(c) && at(c)->kind() == kind;
         c = {c.x + step.x, c.y + step.y})
        run.push_back(at(c));
    if (run.size() + 1 < settings->m_run_length)
        run.clear();
    return run;
}

bool LineMatch::Impl_::can_match(Cell cell, int kind, bool vertical) const
{
    return !run_at(cell, kind, vertical).empty();
}

bool LineMatch::Impl_::board_has_run() const
{
    const BoardKinds grid(*this);
    const int needed = static_cast<int>(settings->m_run_length) - 1;
    for (int r = 0; r < rows(); ++r)
        for (int c = 0; c < columns(); ++c) {
            const int kind = grid.at(c, r);
            if (kind >= 0
                && (grid.neighbours({c, r}, kind, false) >= needed || grid.neighbours({c, r}, kind, true) >= needed))
                return true;
        }
    return false;
}

void LineMatch::Impl_::generate_board()
{
    const int kinds = static_cast<int>(settings->m_element_kinds.size());
    const int run = static_cast<int>(settings->m_run_length);
    std::vector<int> allowed;
    allowed.reserve(static_cast<size_t>(kinds));
    for (int attempt = 0; attempt < kGenerationAttempts; ++attempt) {
        cells.assign(static_cast<size_t>(rows() * columns()), nullptr);
        bool dead_end = false;
        for (int r = 0; r < rows() && !dead_end; ++r)
            for (int c = 0; c < columns(); ++c) {
                // A kind that would complete a run with the cells above, or with those to the left,
                // is left out.
                int above = -1, left = -1;
                if (r > 0) {
                    const int k = at({c, r - 1})->kind();
                    int n = 0;
                    for (int y = r - 1; y >= 0 && at({c, y})->kind() == k; --y)
                        ++n;
                    if (n + 1 >= run)
                        above = k;
                }
                if (c > 0) {
                    const int k = at({c - 1, r})->kind();
                    int n = 0;
                    for (int x = c - 1; x >= 0 && at({x, r})->kind() == k; --x)
                        ++n;
                    if (n + 1 >= run)
                        left = k;
                }
                allowed.clear();
                for (int k = 0; k < kinds; ++k)
                    if (k != above && k != left)
                        allowed.push_back(k);
                if (allowed.empty()) {
                    dead_end = true;
                    break;
                }
                const int kind = allowed[static_cast<size_t>(Engine::RuntimeRand()) % allowed.size()];
                at({c, r}) = std::make_shared<LineMatchElement>(*owner, Cell{c, r}, kind);
            }
        if (dead_end)
            continue;
        const Engine::Image& normal = *kind_images[static_cast<size_t>(cells.front()->kind())][normal0];
        cell_width = normal.GetCelWidth();
        cell_height = normal.GetCelHeight();
        if (!owner->needs_shuffle())
            return;
    }
    cells.clear();
    minigames::raise_board_error(settings->m_node,
        "no board without a run that allows a move came out of " + std::to_string(kGenerationAttempts) + " attempts");
}

bool LineMatch::needs_shuffle() const
{
    const Impl_& d = *m_impl;
    if (!d.lines.empty() || !d.settings || d.cells.empty())
        return false;
    return !first_move(d, [](const PossibleMove&) { return true; });
}

void LineMatch::shuffle()
{
    if (m_impl->settings)
        m_impl->generate_board();
}

void LineMatch::Impl_::show_hint()
{
    if (!lines.empty())
        return;
    // The run the element would join; an empty cell has none.
    std::vector<ElementPtr> found;
    Cell cell;
    const bool taken = first_move(*this, [&](const PossibleMove& move) {
        found = run_at(move.landing, move.kind, move.vertical);
        cell = move.cell;
        return !found.empty();
    });
    if (!taken)
        return;
    found.push_back(at(cell));
    for (const ElementPtr& element : found) {
        element->set_hint(true);
        hint.push_back(element);
    }
}

void LineMatch::Impl_::clear_hint()
{
    for (const auto& weak : hint)
        if (const ElementPtr element = weak.lock())
            element->set_hint(false);
    hint.clear();
}

} // namespace tovak::linematch
