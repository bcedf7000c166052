// Click scripts: one step a line ("#" starts a comment):
//   click X Y        a click at that field point
//   update [N]       N frames (1 when left out)
//   finish won|lost  the kept continuations run: unlocks end, mini-games end so
#include "ScriptSteps.h"
#include "Session.h"

namespace logicplay {

bool play_script(Session& session, const std::string& path)
{
    return play_script_steps("logic_play", path, [&session](const std::string& step, std::istringstream& words) {
        if (step == "click") {
            float x = 0.0f;
            float y = 0.0f;
            if (!(words >> x >> y))
                return false;
            session.click(x, y);
            return true;
        }
        if (step == "update") {
            int count = 1;
            if (!(words >> count))
                count = 1;
            for (int i = 0; i < count; ++i)
                session.update();
            return true;
        }
        if (step == "finish") {
            std::string result;
            if (!(words >> result) || (result != "won" && result != "lost"))
                return false;
            session.finish(result == "won");
            return true;
        }
        return false;
    });
}

} // namespace logicplay
