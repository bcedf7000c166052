#pragma once
// While it lives, the mini-games' sounds are noted instead of played: each request by its path.
#include "minigames/HostServices.h"

#include <string>
#include <vector>

namespace minigametest {

class SoundRecorder : public tovak::minigames::SoundSink {
public:
    SoundRecorder();
    ~SoundRecorder() override;
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    int play(const std::string& path, bool looped) override;
    void stop(int play_id) override;

    // Paths in the order they were asked for.
    const std::vector<std::string>& played() const { return m_played; }
    // How often a path was asked for; a path without "/" matches the last part of a path.
    int count(const std::string& name) const;
    // The play ids stopped, in order.
    const std::vector<int>& stopped() const { return m_stopped; }
    const std::vector<bool>& looped() const { return m_looped; }
    void clear();

private:
    std::vector<std::string> m_played;
    std::vector<bool> m_looped;
    std::vector<int> m_stopped;
};

} // namespace minigametest
