#pragma once
// The plain 800 x 600 screen the play tool shows a board on: a dark background and the game,
// with the mouse buttons passed to the game as the mini-game screen passes them, the game's
// step run each fixed step, and, when asked, the solver's hand playing one move a second.
#include "BoardType.h"
#include "library/ui/gui/BasicScreen.h"

#include <cstdint>
#include <memory>

namespace Engine {
class MemoryImage;
}

namespace minigameplay {

class BoardScreen : public tovak::ui::BasicScreen {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    BoardScreen(tovak::ui::ScreenSystem& system, uint64_t step_ms, bool solve);
    ~BoardScreen() override;

    // The mouse and event functions for the board's settings.
    PlayHost host();
    void set_board(std::unique_ptr<PlayedBoard> board);
    PlayedBoard& board() { return *m_board; }
    // Prints each move of the solver as it begins: "move STEP " and the gesture's text.
    void set_print_moves(bool print) { m_print_moves = print; }

    void on_calculate() override;
    void on_screen_control_draw(Engine::Graphics& graphics) override;

    // Complete, and shown as complete for a moment.
    bool finished() const { return m_finished; }
    bool complete() const;
    int events() const { return m_events; }
    long steps() const { return m_steps; }
    // The screen as drawn now, into an 800 x 600 picture.
    void snapshot(Engine::MemoryImage& picture);

private:
    class InputControl;
    void solver_step();
    tovak::math::Point2<int> screen_mouse() const;

    std::unique_ptr<PlayedBoard> m_board;
    std::unique_ptr<InputControl> m_input;
    float m_dt;
    bool m_solve;
    bool m_print_moves = false;
    // The solver's hand: where it is, what it is doing, when the last move began.
    tovak::math::Point2<int> m_hand;
    bool m_hand_active = false;
    Gesture m_gesture;
    size_t m_gesture_step = 0;
    int m_glide = 0;
    tovak::math::Point2<int> m_glide_from;
    float m_since_move = 1.0f;
    float m_complete_for = 0.0f;
    bool m_finished = false;
    int m_events = 0;
    long m_steps = 0;
};

} // namespace minigameplay
