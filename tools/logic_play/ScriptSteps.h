#pragma once
// The click scripts of the headless players: one step a line, "#" starting a comment, a step's
// name first and its values after it.
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

namespace logicplay {

// Hands each step of the script to `step` (its name, then the stream of its values), which answers
// whether it could read it. False, with a message naming the tool, the file and the line, when the
// file does not open or at the first step that could not be read.
inline bool play_script_steps(const std::string& tool, const std::string& path,
    const std::function<bool(const std::string& name, std::istringstream& values)>& step)
{
    std::ifstream in(path);
    if (!in) {
        std::cerr << tool << ": cannot open the script " << path << "\n";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.erase(comment);
        std::istringstream words(line);
        std::string name;
        if (!(words >> name))
            continue;
        if (!step(name, words)) {
            std::cerr << tool << ": " << path << " line " << number << ": cannot read \"" << line << "\"\n";
            return false;
        }
    }
    return true;
}

} // namespace logicplay
