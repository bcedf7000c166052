// The line-matching game from step to step: catching, dragging and letting go of a line, the
// preview of the runs it would make, the landing, the vanishing runs, the falling refill and its
// cascades, the cursor and the hint timer.
#include "engine/toolbox/RuntimeRandom.h"
#include "library/ProfileTimeMeasure.h"
#include "library/ui/ConfigValue.h"
#include "linematch/LineMatchElement.h"
#include "linematch/LineMatchImpl.h"
#include "linematch/LineMatchLine.h"
#include "minigames/HostServices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tovak::linematch {

namespace {

ui::ConfigValueReadOnly<float> g_time_for_hint("linematch/@time_for_hint", 30.0f);

const std::string kCatchSound = "data//sound//game//linematch//user_catch_line";
const std::string kReleaseSound = "data//sound//game//linematch//user_release_line";
const std::string kFallenSound = "data//sound//game//linematch//line_falled";
const std::string kAttachingSound = "data//sound//game//linematch//line_attaching";
const std::string kDisappearingSound = "data//sound//game//linematch//elements_disappearing";

} // namespace

// Only records the press; drag() takes the line off the board once the mouse has moved, so a plain
// click moves no element. A press is refused while a line is in motion or elements are vanishing,
// since cells are then empty or about to be.
void LineMatch::on_select_press()
{
    Impl_& d = *m_impl;
    if (!d.settings)
        return;
    const math::Point2<int> mouse = d.settings->m_mouse_position();
    if (!d.board_contains(mouse) || !d.lines.empty() || d.disappearing)
        return;
    d.holding = true;
    d.press_point = mouse;
    d.drag_axis = {0, 0};
    minigames::play_sound(kCatchSound);
}

// Starts the glide of the caught line. `lines` still owns the line until move_lines() lands it, so
// dropping `caught` does not destroy it.
void LineMatch::on_select_release()
{
    Impl_& d = *m_impl;
    d.holding = false;
    if (!d.caught)
        return;
    LineMatchLine& line = *d.caught;
    if (d.preview.empty()) {
        // Back where it was caught, by the way it came, however far that was.
        line.start_attach(0);
    } else {
        d.match_pending = true;
        // A long drag can carry the offset past the board by whole lengths. With a board from 100
        // to 400, an offset of 745 becomes 145, so the glide covers only what is left.
        line.set_offset(wrap_into(line.offset(), static_cast<float>(line.near()), static_cast<float>(line.far())));
        line.start_attach(d.preview.aligned_offset);
    }
    d.preview.clear();
    d.caught.reset();
    minigames::play_sound(kReleaseSound);
}

// Gives up when the line lies too far from a cell boundary, then counts equal neighbours of each
// element across the line. Runs along the line are not looked for here.
MatchPreview LineMatch::Impl_::preview_match(int threshold) const
{
    MatchPreview result;
    if (!caught)
        return result;
    const LineMatchLine& line = *caught;
    const int near = line.near(), far = line.far(), extent = line.cell_extent();
    if (extent <= 0)
        return result;
    const int aligned = wrap_into(static_cast<int>(line.offset()), near, far);
    const int past = (aligned - near) % extent;
    // The boundary ahead counts as well as the one behind. With near at 100 and 50-pixel cells, an
    // offset of 345 gives past 45 and to_next 5, which a threshold of 10 accepts.
    const int to_next = std::abs(past - extent);
    if (std::min(past, to_next) > threshold)
        return result;
    const BoardRect rect = board_rect();
    const Cell across = line.vertical() ? Cell{1, 0} : Cell{0, 1};
    const int needed = static_cast<int>(settings->m_run_length);
    const auto& elements = line.elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        const math::Point2<float> position = line.element_position(static_cast<int>(i));
        // Taking the cell under the centre rounds to the nearest one: a first element at 345 has
        // its centre at 370, inside the cell from 350 to 400.
        const math::Point2<int> centre = wrap_point_into(
            {static_cast<int>(position.x) + cell_width / 2, static_cast<int>(position.y) + cell_height / 2}, rect);
        const Cell cell = cell_at(centre);
        if (i == 0)
            result.aligned_offset = line.vertical() ? cell.y : cell.x;
        const int kind = elements[i]->kind();
        const auto same = [&](Cell c) { return on_board(c) && at(c) && at(c)->kind() == kind; };
        Cell back{cell.x - across.x, cell.y - across.y};
        while (same(back))
            back = {back.x - across.x, back.y - across.y};
        Cell ahead{cell.x + across.x, cell.y + across.y};
        while (same(ahead))
            ahead = {ahead.x + across.x, ahead.y + across.y};
        // Both ends have stopped one cell beyond the run. With the line in column 3, back at 1 and
        // ahead at 5, the length is 5 - 1 - 1 = 3, the line's own element included.
        const int length = line.vertical() ? ahead.x - back.x - 1 : ahead.y - back.y - 1;
        if (length < needed)
            continue;
        for (Cell c{back.x + across.x, back.y + across.y}; c.x != ahead.x || c.y != ahead.y;
             c = {c.x + across.x, c.y + across.y})
            if (c.x != cell.x || c.y != cell.y)
                result.board_cells.push_back(c);
        result.line_elements.push_back(static_cast<int32_t>(i));
    }
    return result;
}

// Hands the elements back to the board from the target cell on, wrapping at the edge: in six
// columns, a row with target 4 fills columns 4, 5, 0, 1, 2, 3.
void LineMatch::Impl_::land_line(LineMatchLine& line)
{
    Cell cell = line.start_cell(line.target());
    const math::Point2<int> step = line.step_vector();
    for (const ElementPtr& element : line.elements()) {
        cell = {wrap_into(cell.x, 0, columns()), wrap_into(cell.y, 0, rows())};
        at(cell) = element;
        element->place_on_board(cell);
        cell = {cell.x + step.x, cell.y + step.y};
    }
    line.elements().clear();
}

void LineMatch::on_update(float dt)
{
    ProfileTimeMeasure profile("LineMatch::on_update()");
    Impl_& d = *m_impl;
    if (!d.settings || d.cells.empty())
        return;
    // The order matters: a line landing in this step is searched for runs at once, the preview
    // marks are set before the elements are animated, and consume() runs after the animation that
    // may have ended the vanishing.
    d.drag();
    d.move_lines(dt);
    d.find_matches();
    d.show_preview();
    d.animate(dt);
    if (d.disappearing)
        d.consume();
    if (d.holding)
        set_cursor_kind(2);
    else if (d.lines.empty() && !d.disappearing && d.board_contains(d.settings->m_mouse_position()))
        set_cursor_kind(1);
    if (play_time() - d.last_progress_time >= g_time_for_hint.value() && d.hint.empty())
        d.show_hint();
}

void LineMatch::Impl_::drag()
{
    if (!holding)
        return;
    const math::Point2<int> mouse = settings->m_mouse_position();
    // The first movement fixes the axis until the next press. A tie gives a row: 3 right and 3
    // down catches the row, 3 right and 4 down the column.
    if (drag_axis == math::Point2<int>{0, 0} && !(mouse.x == press_point.x && mouse.y == press_point.y))
        drag_axis = std::abs(mouse.x - press_point.x) < std::abs(mouse.y - press_point.y) ? math::Point2<int>{0, 1}
                                                                                          : math::Point2<int>{1, 0};
    if (drag_axis != math::Point2<int>{0, 0} && lines.empty()) {
        auto line = std::make_shared<LineMatchLine>(*owner, true);
        line->set_vertical(drag_axis.y != 0);
        const Cell pressed = cell_at(press_point);
        line->set_index(line->vertical() ? pressed.x : pressed.y);
        const int length = line->vertical() ? rows() : columns();
        // The elements pass from the board to the line, and their cells stay null until it lands;
        // loops over the cells during a drag must expect that.
        for (int t = 0; t < length; ++t) {
            ElementPtr& slot = at(line->start_cell(t));
            line->elements().push_back(slot);
            slot->place_in_line(*line, t);
            slot.reset();
        }
        lines.push_back(line);
        caught = line;
    }
    if (caught) {
        // Movement across the axis is ignored, and the offset is left unwrapped: 30 pixels left of
        // the press on a row gives near() - 30.
        const int along = drag_axis.x * (mouse.x - press_point.x) + drag_axis.y * (mouse.y - press_point.y);
        caught->set_offset(static_cast<float>(along + caught->near()));
    }
}

void LineMatch::Impl_::move_lines(float dt)
{
    for (size_t i = 0; i < lines.size();) {
        // This own reference keeps the line alive past the erase, because its caught() still
        // chooses the sound.
        const std::shared_ptr<LineMatchLine> line = lines[i];
        if (!line->attach_step(dt)) {
            ++i;
            continue;
        }
        land_line(*line);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        // A landing that leads to a vanishing run leaves the sound to the run.
        if (match_pending && lines.empty() && board_has_run())
            continue;
        minigames::play_sound(line->caught() ? kAttachingSound : kFallenSound);
    }
}

// Searches once after the last moving line has landed. The cells are full again by then, so
// elements are used without a null test. If no run is found, `disappearing` stays false and the
// cascade ends.
void LineMatch::Impl_::find_matches()
{
    if (!match_pending || !lines.empty())
        return;
    for (int c = 0; c < columns(); ++c)
        for (int r = rows() - 1; r >= 0; --r) {
            const ElementPtr& element = at({c, r});
            if (can_match({c, r}, element->kind(), false) || can_match({c, r}, element->kind(), true)) {
                element->set_state(disappear);
                disappearing = true;
            }
        }
    match_pending = false;
    if (disappearing)
        minigames::play_sound(kDisappearingSound);
}

void LineMatch::Impl_::show_preview()
{
    for (const ElementPtr& element : cells)
        if (element)
            element->set_active(false);
    for (const auto& line : lines)
        for (const ElementPtr& element : line->elements())
            element->set_active(false);
    if (!caught) {
        preview.clear();
        return;
    }
    preview = preview_match(static_cast<int>(preview.empty() ? settings->m_preview_start : settings->m_preview_end));
    for (const Cell& cell : preview.board_cells)
        if (const ElementPtr& element = at(cell))
            element->set_active(true);
    for (const int32_t i : preview.line_elements)
        caught->elements()[static_cast<size_t>(i)]->set_active(true);
}

void LineMatch::Impl_::animate(float dt)
{
    for (const ElementPtr& element : cells)
        if (element)
            element->update(dt);
    for (const auto& line : lines)
        for (const ElementPtr& element : line->elements())
            element->update(dt);
}

// Removes the elements whose vanishing has ended and starts the falls that refill their columns.
// The marks are taken before any cell is emptied, because the scan still asks about cells above
// after changing those below.
void LineMatch::Impl_::consume()
{
    std::vector<char> marked(cells.size(), 0);
    bool any = false;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] && cells[i]->has_disappeared())
            marked[i] = any = true;
    if (!any)
        return;
    const auto is_marked
        = [&](int column, int row) { return marked[static_cast<size_t>(row * columns() + column)] != 0; };
    disappearing = false;
    if (settings->m_game_event)
        settings->m_game_event();
    const int kinds = static_cast<int>(settings->m_element_kinds.size());
    for (int w = 0; w < columns(); ++w) {
        int lowest_empty = -1;
        int removed = 0;
        for (int r = rows() - 1; r >= 0;) {
            const int k = r;
            if (is_marked(w, k)) {
                at({w, k}).reset();
                ++consumed;
                ++removed;
                last_progress_time = owner->play_time();
                clear_hint();
            }
            if (lowest_empty == -1 && !at({w, k}))
                lowest_empty = k;
            // A fall starts only from the top cell of a vanished stretch: filled cells are passed
            // over, and so is a gap that goes on upwards.
            if (at({w, k}) || (k - 1 >= 0 && is_marked(w, k - 1))) {
                --r;
                continue;
            }
            // The elements above the gap, up to the next vanished one, fall together; the top-most
            // group brings the new elements for the whole column with it.
            auto line = std::make_shared<LineMatchLine>(*owner, false);
            line->set_vertical(true);
            line->set_index(w);
            int above = k - 1;
            for (; above >= 0 && !is_marked(w, above); --above) {
                line->elements().push_back(at({w, above}));
                at({w, above}).reset();
            }
            const bool reached_top = above < 0;
            if (reached_top)
                for (int n = 0; n < removed; ++n)
                    line->elements().push_back(std::make_shared<LineMatchElement>(
                        *owner, *line, static_cast<int>(line->elements().size()), Engine::RuntimeRand() % kinds));
            std::reverse(line->elements().begin(), line->elements().end());
            line->renumber();
            const int n = static_cast<int>(line->elements().size());
            // Suppose rows 5 and 2 of six vanish. Rows 3 and 4 form the first group, with k = 5
            // and n = 2: it starts at row 3, its target is 5 - 2 + 1 = 4, and lowest_empty drops
            // to 3. The second has rows 0 and 1 plus two new elements, so k = 2 and n = 4: it
            // starts at row -2, above the board, and its target is 3 - 4 + 1 = 0.
            line->set_offset(static_cast<float>(board_rect().top + cell_height * (k - n)));
            lines.push_back(line);
            line->start_attach(lowest_empty - n + 1);
            lowest_empty -= n;
            if (reached_top)
                break;
            r = above;
        }
    }
    // The refill can form new runs, so another search is requested; it waits until the falling
    // columns have landed.
    match_pending = !lines.empty();
}

} // namespace tovak::linematch
