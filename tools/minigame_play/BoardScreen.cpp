/*
 * Shows one mini-game board on a fixed-size screen, played with the mouse or by a solver's hand.
 * Each step on_calculate() lets the solver act before the game updates, so the game sees the hand
 * where that step put it. The hand and the real pointer reach the game through the one mouse
 * function that host() gives out. Until set_board() is called the steps are only counted. Once the
 * board is complete the solver stops, and a short wait leads to finished().
 */
#include "BoardScreen.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/types/Color.h"
#include "library/ui/gui/Control.h"
#include "library/ui/gui/Events.h"
#include "library/ui/gui/Input.h"
#include "library/ui/gui/MiniGameBase.h"
#include "library/ui/gui/ScreenControl.h"
#include "library/ui/gui/ScreenSystem.h"

#include <cstdio>

namespace minigameplay {

namespace {

// Steps of a solver's glide, and how long a complete board stays on the screen.
constexpr int kGlideSteps = 12;
constexpr float kMoveInterval = 1.0f;
constexpr float kShowComplete = 1.0f;

} // namespace

// Takes every mouse and key event and passes the buttons to the game, unless another control
// took the event first.
class BoardScreen::InputControl : public tovak::ui::Control {
public:
    explicit InputControl(BoardScreen& screen) : m_screen(screen) { }

    tovak::ui::EventResult accept_event(tovak::ui::events::Event& event) override
    {
        if (dynamic_cast<tovak::ui::events::CursorEvent*>(&event) != nullptr
            || dynamic_cast<tovak::ui::events::KeyboardEvent*>(&event) != nullptr)
            return tovak::ui::EventResult::handled();
        return {};
    }

    tovak::ui::EventResult on_event(tovak::ui::events::Event& event) override
    {
        // Buttons are dropped while the solver's hand is in a gesture, so a player's click cannot
        // fall between its press and release. Between gestures they still get through.
        if (event.handler() != nullptr || !m_screen.m_board || m_screen.complete() || m_screen.m_hand_active)
            return {};
        tovak::ui::MiniGameBase& game = m_screen.m_board->game();
        if (dynamic_cast<tovak::ui::SelectPressEvent*>(&event) != nullptr)
            game.on_select_press();
        else if (dynamic_cast<tovak::ui::SelectReleaseEvent*>(&event) != nullptr)
            game.on_select_release();
        else if (dynamic_cast<tovak::ui::ContextPressEvent*>(&event) != nullptr)
            game.on_context_press();
        else if (dynamic_cast<tovak::ui::ContextReleaseEvent*>(&event) != nullptr)
            game.on_context_release();
        return {};
    }

private:
    BoardScreen& m_screen;
};

BoardScreen::BoardScreen(tovak::ui::ScreenSystem& system, uint64_t step_ms, bool solve)
    : BasicScreen(system, ""), m_input(std::make_unique<InputControl>(*this)),
      m_dt(static_cast<float>(step_ms) * 0.001f), m_solve(solve)
{
    control().set_dimensions(tovak::ui::Size(kWidth, kHeight));
    control().add_child(*m_input);
    m_input->set_dimensions(tovak::ui::Size(kWidth, kHeight));
}

BoardScreen::~BoardScreen()
{
    // The board goes first, while the screen its host functions point back to is still whole. Left
    // to member order, it would outlive the input control.
    m_board.reset();
    m_input->remove_from_parent();
}

PlayHost BoardScreen::host()
{
    PlayHost host;
    // Hand or pointer is chosen at each call, so the game follows the switch without being told.
    // Both functions capture this screen and must not be called after it is gone.
    host.mouse = [this] { return m_hand_active ? m_hand : screen_mouse(); };
    host.game_event = [this] { ++m_events; };
    return host;
}

void BoardScreen::set_board(std::unique_ptr<PlayedBoard> board) { m_board = std::move(board); }

tovak::math::Point2<int> BoardScreen::screen_mouse() const
{
    const tovak::math::Point2<int> mouse = ui_system().input().position();
    // The pointer is made relative to the screen's own corner: pointer (500, 300) with the corner
    // at (100, 50) gives (400, 250).
    const tovak::ui::Point origin = control().position();
    return {mouse.x - origin.x, mouse.y - origin.y};
}

bool BoardScreen::complete() const { return m_board && m_board->game().is_complete(); }

void BoardScreen::on_calculate()
{
    BasicScreen::on_calculate();
    control().mark_dirty();
    ++m_steps;
    if (!m_board)
        return;
    if (complete()) {
        // With 16 ms steps the wait ends at the 63rd complete step. The game is still updated
        // meanwhile.
        m_complete_for += m_dt;
        m_finished = m_complete_for >= kShowComplete;
    } else {
        m_board->host_step();
        if (m_solve)
            solver_step();
    }
    m_board->game().update(m_dt);
}

void BoardScreen::solver_step()
{
    // Time runs from the start of a move, so a gesture longer than the interval is followed by the
    // next at once. When the solver has no move the count is kept, and it is asked again on the
    // next step.
    m_since_move += m_dt;
    if (m_gesture_step >= m_gesture.size()) {
        m_hand_active = false;
        if (m_since_move < kMoveInterval)
            return;
        std::optional<Gesture> next = m_board->next_move();
        if (!next)
            return;
        // The first step is read right below, so a move must hold at least one.
        m_gesture = std::move(*next);
        if (m_print_moves) {
            std::printf("move %ld %s\n", m_steps, gesture_text(m_gesture).c_str());
            std::fflush(stdout);
        }
        m_gesture_step = 0;
        m_glide = 0;
        m_since_move = 0.0f;
    }
    m_hand_active = true;
    tovak::ui::MiniGameBase& game = m_board->game();
    const GestureStep& step = m_gesture[m_gesture_step];
    switch (step.action) {
    case GestureStep::jump:
        m_hand = step.at;
        break;
    case GestureStep::move:
        if (m_glide == 0)
            m_glide_from = m_hand;
        ++m_glide;
        // Multiplying before dividing keeps the whole-number glide exact at its end: from 100 to
        // 130 the first step gives 102, the twelfth 130. Until then the return below stays on this
        // gesture step.
        m_hand = {m_glide_from.x + (step.at.x - m_glide_from.x) * m_glide / kGlideSteps,
            m_glide_from.y + (step.at.y - m_glide_from.y) * m_glide / kGlideSteps};
        if (m_glide < kGlideSteps)
            return;
        m_glide = 0;
        break;
    case GestureStep::select_press:
        game.on_select_press();
        break;
    case GestureStep::select_release:
        game.on_select_release();
        break;
    case GestureStep::context_press:
        game.on_context_press();
        break;
    case GestureStep::context_release:
        game.on_context_release();
        break;
    }
    ++m_gesture_step;
}

void BoardScreen::on_screen_control_draw(Engine::Graphics& graphics)
{
    graphics.SetColor(Engine::Color(24, 28, 40));
    graphics.FillRect(0, 0, kWidth, kHeight);
    if (m_board)
        m_board->game().draw(graphics);
}

void BoardScreen::snapshot(Engine::MemoryImage& picture)
{
    picture.Create(kWidth, kHeight);
    Engine::Graphics graphics(&picture);
    on_screen_control_draw(graphics);
}

} // namespace minigameplay
