/*
 * Keeps the deletion hook in an atomic; the notifier loads it once, so the pointer tested is the
 * one called.
 */
#include "engine/sound/SoundInstance.h"

#include <atomic>

namespace Engine {
namespace {
std::atomic<SoundInstanceDeletedHook> gHook{nullptr};
} // namespace

void SetSoundInstanceDeletedHook(SoundInstanceDeletedHook hook) { gHook = hook; }

void NotifySoundInstanceDeleted(SoundInstance* instance)
{
    if (SoundInstanceDeletedHook hook = gHook)
        hook(instance);
}

} // namespace Engine
