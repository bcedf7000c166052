#pragma once
// The sounds a test's code asks for, by path, in order, while it lives.
#include "library/ui/SoundHelper.h"

#include <string>
#include <vector>

namespace TestSupport {

class SoundLog {
public:
    SoundLog()
    {
        tovak::ui::set_sound_play_observer([this](const std::string& path, bool) { played.push_back(path); });
    }
    ~SoundLog() { tovak::ui::set_sound_play_observer({}); }
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;

    // How many times the path was asked for.
    int count(const std::string& path) const
    {
        int n = 0;
        for (const std::string& p : played)
            n += p == path;
        return n;
    }

    std::vector<std::string> played;
};

} // namespace TestSupport
