#include "BoardType.h"

namespace minigameplay {

// Each defined in <Game>Board.cpp, built when the game's library is.
extern const BoardType kLineMatchBoard;
extern const BoardType kPipeBoard;
extern const BoardType kPuzzleBoard;
extern const BoardType kGearsBoard;

const std::vector<BoardType>& board_types()
{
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
    return {{GestureStep::jump, point}, {GestureStep::select_press, point}, {GestureStep::select_release, point}};
}

Gesture drag(tovak::math::Point2<int> from, tovak::math::Point2<int> to)
{
    return {{GestureStep::jump, from}, {GestureStep::select_press, from}, {GestureStep::move, to},
        {GestureStep::select_release, to}};
}

} // namespace minigameplay
