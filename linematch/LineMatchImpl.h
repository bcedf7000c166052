#pragma once
// The private part of the line-matching game, shared by its source files (rules, moves, drawing)
// and by the elements and lines, which work on their game's board.
#include "linematch/LineMatch.h"
#include "linematch/LineMatchSettings.h"
#include "linematch/MatchPreview.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tovak::linematch {

class LineMatchElement;
class LineMatchLine;

using ElementPtr = std::shared_ptr<LineMatchElement>;
using SharedImage = boost::shared_ptr<Engine::Image>;

struct LineMatch::Impl_ {
    explicit Impl_(LineMatch* game) : owner(game) { }

    LineMatch* owner;
    std::shared_ptr<const LineMatchSettings> settings;
    uint32_t consumed = 0;
    bool holding = false;
    math::Point2<int> press_point;
    math::Point2<int> drag_axis;
    std::vector<std::shared_ptr<LineMatchLine>> lines;
    // The line the player holds, null after the release.
    std::shared_ptr<LineMatchLine> caught;
    int cell_width = 0;
    int cell_height = 0;
    bool match_pending = false;
    MatchPreview preview;
    bool disappearing = false;
    std::vector<std::weak_ptr<LineMatchElement>> hint;
    float last_progress_time = 0.0f;
    std::map<std::string, SharedImage> image_cache;
    // The five state pictures of every kind, in the settings' order.
    std::vector<std::array<SharedImage, kElementStates>> kind_images;
    // The board, row by row; an entry is empty while its element travels in a line.
    std::vector<ElementPtr> cells;

    int columns() const { return static_cast<int>(settings->m_columns); }
    int rows() const { return static_cast<int>(settings->m_rows); }
    bool on_board(Cell cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < columns() && cell.y < rows(); }
    ElementPtr& at(Cell cell) { return cells[static_cast<size_t>(cell.y * columns() + cell.x)]; }
    const ElementPtr& at(Cell cell) const { return cells[static_cast<size_t>(cell.y * columns() + cell.x)]; }

    // Geometry.
    BoardRect board_rect() const;
    math::Point2<int> cell_position(Cell cell) const;
    Cell cell_at(math::Point2<int> point) const;
    bool board_contains(math::Point2<int> point) const;

    // Rules (the board must be full where they look).
    std::vector<ElementPtr> run_at(Cell cell, int kind, bool vertical) const;
    bool can_match(Cell cell, int kind, bool vertical) const;
    bool board_has_run() const;
    void generate_board();
    void show_hint();
    void clear_hint();

    // Moves.
    MatchPreview preview_match(int threshold) const;
    void land_line(LineMatchLine& line);
    void drag();
    void move_lines(float dt);
    void find_matches();
    void show_preview();
    void animate(float dt);
    void consume();
};

} // namespace tovak::linematch
