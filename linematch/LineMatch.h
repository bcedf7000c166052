#pragma once
// The line-matching mini-game: elements of several kinds fill a board; the player slides a whole
// row or column along its axis (it wraps round the board's edges); when the slid line makes runs
// of one kind across it, those elements vanish, the elements above fall and new ones come in from
// the top, and the falls may make further runs. Every element that vanishes counts towards the
// goal. When no move is possible the host offers a shuffle; after a while without progress the
// game shows a hint. The host feeds it steps and button presses; the mouse is read through the
// settings' function.
#include "library/ui/gui/MiniGameBase.h"
#include "linematch/BoardGeometry.h"

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Image;
}

namespace tovak::linematch {

class LineMatchSettings;

class LineMatch : public ui::MiniGameBase {
public:
    LineMatch();
    ~LineMatch() override;

    // Keeps a copy of the settings and makes the first board. Raises, naming the board, when the
    // settings can give no playable board or a picture of an element kind does not load.
    void create(const ui::MiniGameSettingsBase& settings) override;
    void clear() override;
    void draw(Engine::Graphics& graphics) override;
    void on_select_press() override;
    void on_select_release() override;
    void on_context_press() override { }
    void on_context_release() override { }
    bool is_complete() override;
    void on_update(float dt) override;

    // True when no line moves and no slide of a row or column would make a run across it.
    bool needs_shuffle() const;
    // New random boards until one allows a move; the consumed count stays.
    void shuffle();
    uint32_t consumed_count() const;
    const LineMatchSettings& settings() const;

    BoardRect board_rect() const;
    math::Dimensions2<int> cell_size() const;

    // What the board shows: the kind of the element in the cell, -1 while its element travels in a
    // line (or off the board).
    int kind_at(Cell cell) const;
    // No line moves, no run is pending or vanishing: a press on the board would be taken.
    bool is_idle() const;
    bool is_holding() const;
    size_t moving_lines() const;
    // The board cells of the hinted elements, empty while no hint shows.
    std::vector<Cell> hinted_cells() const;

    // The picture of a file path, loaded once through the game data's image loader and kept.
    boost::shared_ptr<Engine::Image> image(const std::string& path);

    // The private part (linematch/LineMatchImpl.h), the game's own and its elements': tests see
    // it only through their seam.
    struct Impl_;

private:
    friend class LineMatchElement;
    friend struct LineMatchSeam;
    Impl_& impl() const { return *m_impl; }

    std::unique_ptr<Impl_> m_impl;
};

} // namespace tovak::linematch
