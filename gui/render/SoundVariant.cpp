/*
 * Plays one of a sound's numbered files, probing the disk for them on each call.
 */
#include "gui/render/SoundVariant.h"

#include "engine/toolbox/RuntimeRandom.h"
#include "library/FileExists.h"
#include "library/ui/SoundHelper.h"

namespace tovak::brakken {

namespace {

std::string variant(const std::string& name, int index) { return name + "_" + std::to_string(index); }

} // namespace

void play_sound_variant(const std::string& name)
{
    int count = 0;
    // Counting stops at the first gap: with x_0, x_1 and x_3 the count is 2 and x_3 is not played.
    while (file_exists(variant(name, count)))
        ++count;
    // The remainder below needs a count above zero.
    if (count > 0) {
        ui::play_sound(variant(name, Engine::RuntimeRand() % count), false);
        return;
    }
    ui::play_sound(variant(name, 0), false);
    if (file_exists(name))
        ui::play_sound(name, false);
}

} // namespace tovak::brakken
