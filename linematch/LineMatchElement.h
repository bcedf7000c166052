#pragma once
// One element of the line-matching board: its kind, its place (a board cell, or a position in a
// moving line) and five animations it switches between: an idle loop, a flourish now and then, an
// "active" loop while it takes part in a previewed run, the vanishing, and a hint drawn over it.
#include "library/ui/gui/AnimationSpot.h"
#include "linematch/BoardGeometry.h"
#include "linematch/LineMatchSettings.h"

#include <array>
#include <boost/shared_ptr.hpp>

namespace Engine {
class Graphics;
class Image;
} // namespace Engine

namespace tovak::linematch {

class LineMatch;
class LineMatchLine;

class LineMatchElement {
public:
    // An element on the board.
    LineMatchElement(LineMatch& game, Cell cell, int kind);
    // A new element made in a falling line.
    LineMatchElement(LineMatch& game, LineMatchLine& line, int position, int kind);
    LineMatchElement(const LineMatchElement&) = delete;
    LineMatchElement& operator=(const LineMatchElement&) = delete;

    void place_on_board(Cell cell);
    void place_in_line(LineMatchLine& line, int position);

    // Plays the state's animation from its start.
    void set_state(int state);
    void set_active(bool active) { m_active = active; }
    void set_hint(bool hint) { m_hint = hint; }
    // The vanishing has played to its end.
    bool has_disappeared() const;

    void update(float dt);
    void draw(Engine::Graphics& graphics);

    int kind() const { return m_kind; }
    int state() const { return m_state; }
    bool in_line() const { return m_in_line; }
    Cell cell() const { return m_cell; }
    LineMatchLine* line() const { return m_line; }
    int position_in_line() const { return m_position_in_line; }
    bool is_active() const { return m_active; }
    bool is_hinted() const { return m_hint; }
    float flourish_timer() const { return m_flourish_timer; }
    const ui::AnimationSpot& spot(int state) const { return m_spots[static_cast<size_t>(state)]; }

private:
    void start();
    void load_images();
    void new_flourish_timer();
    void draw_state(Engine::Graphics& graphics, int state, bool additive);

    LineMatch* m_game;
    int m_kind;
    bool m_in_line = false;
    Cell m_cell;
    LineMatchLine* m_line = nullptr;
    int m_position_in_line = 0;
    int m_state = normal0;
    std::array<boost::shared_ptr<Engine::Image>, kElementStates> m_images;
    std::array<ui::AnimationSpot, kElementStates> m_spots;
    bool m_active = false;
    float m_flourish_timer = 0.0f;
    bool m_hint = false;
};

} // namespace tovak::linematch
