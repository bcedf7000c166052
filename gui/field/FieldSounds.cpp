/*
 * Sends the field's sounds through one sink pointer read again on each call, so a play id must be
 * stopped while the same sink is set.
 */
#include "gui/field/FieldSounds.h"

#include "library/ui/SoundHelper.h"

namespace tovak::brakken::gui {

namespace {
FieldSoundSink* g_sink = nullptr;
}

void set_field_sound_sink(FieldSoundSink* sink) { g_sink = sink; }

int play_field_sound(const std::string& path, bool looped)
{
    return g_sink ? g_sink->play(path, looped) : ui::play_sound(path, looped);
}

void stop_field_sound(int play_id)
{
    if (g_sink)
        g_sink->stop(play_id);
    else
        ui::stop_sound(play_id);
}

} // namespace tovak::brakken::gui
