// The level played by itself: a round of clicks on the next targets every frame, every mini-game
// won and every opening effect let end.
#include "Session.h"
#include "Targets.h"
#include "logic/Mission.h"
#include "logic/TasksList.h"

namespace logicplay {

using namespace tovak::brakken::logic;

void play_by_itself(Session& session, int frames)
{
    Game& game = *session.game;
    while (session.frame < frames) {
        session.update();
        if (!game.mission() || game.mission()->state() != Mission::running)
            return;
        session.finish(true);
        // The panel shows the next tasks once those it showed are done; without a panel the
        // player asks for them as it does.
        if (TasksList* tasks = game.tasks_list().get()) {
            tasks->request_refill();
            tasks->shown_tasks();
        }
        // One round of clicks a frame; a taken object leaves at the next update.
        for (MaterialObj* obj : next_targets(game)) {
            float x = 0.0f;
            float y = 0.0f;
            if (reach_point(game, *obj, x, y))
                session.click(x, y);
        }
    }
}

} // namespace logicplay
