#pragma once
// The field's own sounds (its event sounds, the level's start and its ambience) go through here to
// the interface layer's sound helper, or, while a recorder is set, to the recorder instead, so
// that what the field plays can be checked without a sound device.
#include <string>

namespace tovak::brakken::gui {

class FieldSoundSink {
public:
    virtual ~FieldSoundSink() = default;
    // A play id (never 0 for a sound that plays), as the sound helper's.
    virtual int play(const std::string& path, bool looped) = 0;
    virtual void stop(int play_id) = 0;
};

// Null: the sound helper plays.
void set_field_sound_sink(FieldSoundSink* sink);
int play_field_sound(const std::string& path, bool looped);
void stop_field_sound(int play_id);

} // namespace tovak::brakken::gui
