#pragma once
// One playing copy of a loaded sound effect. The manager that made it deletes it: callers give
// it up with Release (or let an auto-release instance go once it has finished).

namespace Engine {

class SoundInstance {
public:
    virtual ~SoundInstance() = default;
    virtual void Release() = 0;
    virtual void SetBaseVolume(double volume) = 0;
    virtual void SetBasePan(int pan) = 0;
    // Semitones up (or down, when negative) from the sound's own frequency.
    virtual void AdjustPitch(double semitones) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual void SetPan(int pan) = 0;
    virtual bool Play(bool looping, bool autoRelease) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsReleased() = 0;
    virtual double GetVolume() = 0;
};

// Called with every instance a sound manager deletes (collected, ReleaseChannels, the manager's
// end), so that whoever still holds its pointer forgets it. One hook; nullptr removes it.
using SoundInstanceDeletedHook = void (*)(SoundInstance* instance);
void SetSoundInstanceDeletedHook(SoundInstanceDeletedHook hook);
void NotifySoundInstanceDeleted(SoundInstance* instance);

} // namespace Engine
