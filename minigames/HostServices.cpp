/*
 * Sends each sound or display request to a replacement when one is set, and to the program's own
 * service otherwise.
 */
#include "minigames/HostServices.h"

#include "engine/app/AppBase.h"
#include "library/ui/SoundHelper.h"

#include <utility>

namespace tovak::minigames {

namespace {

// Held without ownership: whoever sets a sink must keep it alive until another or null is set.
SoundSink* g_sound_sink = nullptr;
std::function<bool()> g_hardware_3d_query;

} // namespace

void set_sound_sink(SoundSink* sink) { g_sound_sink = sink; }

int play_sound(const std::string& path, bool looped)
{
    if (g_sound_sink != nullptr)
        return g_sound_sink->play(path, looped);
    return ui::play_sound(path, looped);
}

void stop_sound(int play_id)
{
    // The id goes to whichever service is in place now, not the one that issued it.
    if (g_sound_sink != nullptr)
        g_sound_sink->stop(play_id);
    else
        ui::stop_sound(play_id);
}

void set_hardware_3d_query(std::function<bool()> query) { g_hardware_3d_query = std::move(query); }

bool uses_hardware_3d()
{
    if (g_hardware_3d_query)
        return g_hardware_3d_query();
    return Engine::gApplication != nullptr && Engine::gApplication->UsesHardware3D();
}

} // namespace tovak::minigames
