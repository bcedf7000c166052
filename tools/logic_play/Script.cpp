// Click scripts: one step a line ("#" starts a comment):
//   click X Y        a click at that field point
//   update [N]       N frames (1 when left out)
//   finish won|lost  the kept continuations run: unlocks end, mini-games end so
#include "Session.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace logicplay {

bool play_script(Session& session, const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        std::cerr << "logic_play: cannot open the script " << path << "\n";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.erase(comment);
        std::istringstream words(line);
        std::string step;
        if (!(words >> step))
            continue;
        bool ok = true;
        if (step == "click") {
            float x = 0.0f;
            float y = 0.0f;
            ok = static_cast<bool>(words >> x >> y);
            if (ok)
                session.click(x, y);
        } else if (step == "update") {
            int count = 1;
            if (!(words >> count))
                count = 1;
            for (int i = 0; i < count; ++i)
                session.update();
        } else if (step == "finish") {
            std::string result;
            ok = (words >> result) && (result == "won" || result == "lost");
            if (ok)
                session.finish(result == "won");
        } else {
            ok = false;
        }
        if (!ok) {
            std::cerr << "logic_play: " << path << " line " << number << ": cannot read \"" << line << "\"\n";
            return false;
        }
    }
    return true;
}

} // namespace logicplay
