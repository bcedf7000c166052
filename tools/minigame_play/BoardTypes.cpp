/*
 * Holds the list of board kinds, chosen when the tool is built, and the helpers that make gestures
 * and turn gestures and states to and from text.
 */
#include "BoardType.h"

#include <sstream>

namespace minigameplay {

// Each defined in <Game>Board.cpp, built when the game's library is.
extern const BoardType kLineMatchBoard;
extern const BoardType kPipeBoard;
extern const BoardType kPuzzleBoard;
extern const BoardType kGearsBoard;

const std::vector<BoardType>& board_types()
{
    // Filled at the first call. A kind whose macro is not defined is never referred to, so its
    // board need not be linked; with none defined the list is empty.
    static const std::vector<BoardType> types = {
#ifdef MINIGAME_PLAY_LINEMATCH
        kLineMatchBoard,
#endif
#ifdef MINIGAME_PLAY_PIPE
        kPipeBoard,
#endif
#ifdef MINIGAME_PLAY_PUZZLE
        kPuzzleBoard,
#endif
#ifdef MINIGAME_PLAY_GEARS
        kGearsBoard,
#endif
    };
    return types;
}

Gesture click_at(tovak::math::Point2<int> point, bool context)
{
    if (context)
        return {{GestureStep::jump, point}, {GestureStep::context_press, point}, {GestureStep::context_release, point}};
    // The jump has a step of its own, so the game updates with the hand in place before the press
    // comes.
    return {{GestureStep::jump, point}, {GestureStep::select_press, point}, {GestureStep::select_release, point}};
}

Gesture drag(tovak::math::Point2<int> from, tovak::math::Point2<int> to)
{
    return {{GestureStep::jump, from}, {GestureStep::select_press, from}, {GestureStep::move, to},
        {GestureStep::select_release, to}};
}

std::string gesture_text(const Gesture& gesture)
{
    // Indexed by the action's value, so the order must match GestureStep::Action.
    static const char* const kNames[]
        = {"jump", "move", "select_press", "select_release", "context_press", "context_release"};
    std::string text;
    for (const GestureStep& step : gesture)
        text += (text.empty() ? "" : " ") + std::string(kNames[step.action]) + " " + std::to_string(step.at.x) + " "
            + std::to_string(step.at.y);
    return text;
}

std::optional<std::vector<int>> state_numbers(const std::string& text)
{
    std::string spaced = text;
    for (char& c : spaced)
        if (c == ',')
            c = ' ';
    std::istringstream in(spaced);
    std::vector<int> numbers;
    int number = 0;
    while (in >> number)
        numbers.push_back(number);
    // The loop ends on a failed read; stopping short of the end means something else stood there.
    // "3,4 5" gives 3, 4, 5 and "3,x" gives none, while an empty text gives an empty list.
    if (!in.eof())
        return std::nullopt;
    return numbers;
}

} // namespace minigameplay
