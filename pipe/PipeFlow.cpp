/*
 * Finds which cells the flow reaches and which pairs it joins. For each pair, compute() has
 * search() follow the pipes from the source and note the sides by which flow arrived at each cell,
 * then turns these notes into lit cells and a joined flag. The results are kept until the game
 * invalidates them, and the first question after that computes them all again.
 */
#include "pipe/PipeFlow.h"

#include "pipe/PipeConnection.h"
#include "pipe/PipeElement.h"
#include "pipe/PipeSettings.h"

namespace tovak::pipe {

void PipeFlow::search(PipeConnection& game, const NeedConnect& pair, std::vector<uint8_t>& arrivals)
{
    const PipeSettings& s = game.settings();
    const size_t cells = static_cast<size_t>(s.m_rows) * static_cast<size_t>(s.m_cols);
    arrivals.assign(cells, 0);
    // One bit for each side a cell has already poured out of. Each exit is followed only once, so
    // the search ends on pipes that form a loop.
    m_pushed.assign(cells, 0);
    m_stack.clear();
    const auto index = [&s](Cell c) { return static_cast<size_t>(c.x + s.m_cols * c.y); };
    const Cell source{pair.m_source_col, pair.m_source_row};
    // The source pours out of its outlets whatever its state.
    if (const PipeElement* start = game.element(source))
        for (const int32_t outlet : start->kind().m_outlets) {
            const int32_t side = rotate_side(outlet, start->rotation());
            m_pushed[index(source)] |= static_cast<uint8_t>(1u << side);
            m_stack.push_back({source, side});
        }
    while (!m_stack.empty()) {
        const Entry entry = m_stack.back();
        m_stack.pop_back();
        const Cell next = neighbour_cell(entry.cell, entry.side);
        const PipeElement* element = game.element(next);
        // Off the board, or blocked by an element that is rising, turning or lowering.
        if (element == nullptr || element->state() != PipeElement::idle)
            continue;
        const int32_t entry_side = opposite_side(entry.side);
        // Noted even if the element has no opening there; compute() tests that. Flow leaving by
        // side 1 arrives at side 3 of the neighbour, which sets bit 1 << 3 = 8.
        arrivals[index(next)] |= static_cast<uint8_t>(1u << entry_side);
        // Outlets give no exits, so flow that arrives at one goes no further.
        for (const int32_t exit : element->exits(entry_side)) {
            uint8_t& pushed = m_pushed[index(next)];
            if ((pushed & (1u << exit)) == 0) {
                pushed |= static_cast<uint8_t>(1u << exit);
                m_stack.push_back({next, exit});
            }
        }
    }
}

void PipeFlow::compute(PipeConnection& game)
{
    const PipeSettings& s = game.settings();
    const size_t cells = static_cast<size_t>(s.m_rows) * static_cast<size_t>(s.m_cols);
    m_joined.assign(s.m_need_connect.size(), false);
    m_lit.assign(cells, false);
    for (size_t p = 0; p < s.m_need_connect.size(); ++p) {
        const NeedConnect& pair = s.m_need_connect[p];
        search(game, pair, m_arrivals);
        for (size_t i = 0; i < cells; ++i) {
            // m_lit gathers over all pairs, while m_arrivals is refilled for each; a cell lit by
            // an earlier pair needs no second look.
            if (m_arrivals[i] == 0 || m_lit[i])
                continue;
            // Undoes the row-by-row index: with 5 columns, 7 is column 7 % 5 = 2 and row 7 / 5 =
            // 1.
            const PipeElement* element = game.element({static_cast<int>(i % static_cast<size_t>(s.m_cols)),
                static_cast<int>(i / static_cast<size_t>(s.m_cols))});
            for (int32_t side = 0; side < 4 && !m_lit[i]; ++side)
                if ((m_arrivals[i] & (1u << side)) != 0 && element->has_opening(side))
                    m_lit[i] = true;
        }
        const Cell target{pair.m_target_col, pair.m_target_row};
        if (const PipeElement* element = game.element(target)) {
            const uint8_t at_target = m_arrivals[static_cast<size_t>(target.x + s.m_cols * target.y)];
            for (int32_t side = 0; side < 4; ++side)
                if ((at_target & (1u << side)) != 0 && element->has_outlet(side))
                    m_joined[p] = true;
        }
    }
    m_valid = true;
}

bool PipeFlow::pair_joined(PipeConnection& game, size_t pair)
{
    if (!m_valid)
        compute(game);
    // The index is not checked: it must be below the number of pairs in the settings.
    return m_joined[pair];
}

bool PipeFlow::all_joined(PipeConnection& game)
{
    if (!m_valid)
        compute(game);
    for (const bool joined : m_joined)
        if (!joined)
            return false;
    // Also the answer when there are no pairs.
    return true;
}

bool PipeFlow::lit(PipeConnection& game, Cell cell)
{
    if (!m_valid)
        compute(game);
    const PipeSettings& s = game.settings();
    if (cell.x < 0 || cell.y < 0 || cell.x >= s.m_cols || cell.y >= s.m_rows)
        return false;
    return m_lit[static_cast<size_t>(cell.x + s.m_cols * cell.y)];
}

} // namespace tovak::pipe
