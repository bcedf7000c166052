#pragma once
// Sound effects: loaded once into numbered slots (sound ids 0 to 255) and played through
// short-lived instances.
#include "platform/audio/DirectSound.h"

#include <string>

namespace Engine {

class SoundInstance;
using SoundWindow = platform::ds::WindowHandle;

class SoundManager {
public:
    virtual ~SoundManager() = default;
    virtual bool Initialized() = 0;
    // The slot that holds that name already, else the highest free slot loaded now; -1 when no
    // slot is free or the load fails.
    virtual int LoadSoundByName(const std::string& fileName) = 0;
    // `fileName` comes without extension.
    virtual bool LoadSound(int soundId, const std::string& fileName) = 0;
    virtual void ReleaseSound(int soundId) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual bool SetBaseVolume(int soundId, double volume) = 0;
    virtual bool SetBasePan(int soundId, int pan) = 0;
    // A new instance, owned by the manager (callers give it up with Release); null when none.
    virtual SoundInstance* GetSoundInstance(int soundId) = 0;
    virtual void ReleaseSounds() = 0;
    virtual void ReleaseChannels() = 0;
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;
    virtual void Flush() = 0;
    virtual void SetCooperativeWindow(SoundWindow window, bool windowed) = 0;
    virtual void StopAllSounds() = 0;
    virtual int GetFreeSoundId() = 0;
    virtual int GetNumSounds() = 0;
};

} // namespace Engine
