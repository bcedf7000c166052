#pragma once
// What the mini-games ask of the program around them besides their settings: sounds by path and
// whether the display draws through 3-D hardware. The program's own services answer unless a test
// or a tool puts others in their place. Pictures come through the game data's image loader
// (Core/ImageLoader.h), which tests serve in the same way.
#include <functional>
#include <string>

namespace tovak::minigames {

class SoundSink {
public:
    virtual ~SoundSink() = default;
    // A play id, 0 when nothing plays.
    virtual int play(const std::string& path, bool looped) = 0;
    virtual void stop(int play_id) = 0;
};

// Null gives the sounds back to the interface layer's sound helper.
void set_sound_sink(SoundSink* sink);
int play_sound(const std::string& path, bool looped = false);
void stop_sound(int play_id);

// An empty query gives the answer back to the running application (false without one).
void set_hardware_3d_query(std::function<bool()> query);
bool uses_hardware_3d();

} // namespace tovak::minigames
